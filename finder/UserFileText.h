#pragma once
// What the finder says of a file it keeps for the user (the shortlist, its
// settings), read and written through UserFiles.h: the file's path as the
// system takes it, and why it was not read or not written, in the user's words.

#include <QString>
#include <filesystem>

#include "UserFiles.h"

std::filesystem::path PathOf(const QString &path);
// Empty for None and Missing; tooLarge says what a larger file cannot be.
QString WhyRefused(analysis::user_files::Refusal refusal, int error, const QString &path, const QString &tooLarge);
