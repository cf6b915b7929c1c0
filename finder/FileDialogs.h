#pragma once
// The finder's dialogs for a file to save or open: each opens in the folder
// last chosen in one of them, else in the user's documents folder, and
// remembers the folder of the file chosen.

#include <QString>

class QWidget;

namespace file_dialogs {

// A file to write, suggested by name; empty where the user cancelled.
QString SaveFileName(QWidget *parent, const QString &title, const QString &suggested, const QString &filters,
                     QString *chosenFilter = nullptr);
// A file to read; empty where the user cancelled.
QString OpenFileName(QWidget *parent, const QString &title, const QString &filters);
// Where the next dialog opens.
QString StartingFolder();

}  // namespace file_dialogs
