/*
 * Puts a file's refusal into words for the user. The kind of refusal is looked at first; just
 * Unreadable and NotWritten go on to the system's error number, which the others leave unused.
 */
#include "UserFileText.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

std::filesystem::path PathOf(const QString &path) { return QFile::encodeName(path).toStdString(); }

QString WhyRefused(analysis::user_files::Refusal refusal, int error, const QString &path, const QString &tooLarge) {
    using analysis::user_files::Refusal;
    const QString folder = QFileInfo(path).absolutePath();
    switch (refusal) {
    case Refusal::None:
    case Refusal::Missing: return {};
    case Refusal::DanglingLink: return "它是連結，指向不存在的檔案";
    case Refusal::Folder: return "它是資料夾，不是檔案";
    case Refusal::NotRegular: return "它不是一般檔案（是裝置、FIFO 或 socket）";
    case Refusal::OthersFile: return "它是別人的檔案（或指向別人的檔案）";
    case Refusal::OthersFolder: return QString("資料夾 %1 是別人的，不在其中寫入").arg(folder);
    case Refusal::TooLarge: return tooLarge;
    case Refusal::Unreadable:
    case Refusal::NotWritten: break;
    }
    switch (error) {
    case ENOSPC: return "磁碟已滿";
    case EDQUOT: return "已超過磁碟配額";
    case EROFS: return QString("資料夾 %1 在唯讀的磁碟上").arg(folder);
    // The same error speaks of different things: with Unreadable, EACCES is about the file itself;
    // with NotWritten, about its folder, as /a for /a/b.json.
    case EACCES:
    case EPERM: return refusal == Refusal::Unreadable ? QString("沒有讀取它的權限") : QString("資料夾 %1 無法寫入").arg(folder);
    default: return QString::fromLocal8Bit(std::strerror(error));
    }
}
