/*
 * Wraps Qt's file dialogs so that saving and opening share one remembered folder. StartingFolder
 * reads it from the settings before a dialog opens, and Remembered stores it again once a file is
 * chosen.
 */
#include "FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include "FinderSettings.h"

namespace file_dialogs {
namespace {

constexpr const char *kFolderKey = "dialogs/folder";

QString Remembered(const QString &path) {
    // A cancelled dialog gives an empty path and leaves the stored folder as it was;
    // "/home/a/x.tsv" stores "/home/a".
    if (!path.isEmpty()) finder_settings::Write({"dialogs"}, {{kFolderKey, QFileInfo(path).absolutePath()}});
    return path;
}

}  // namespace

QString StartingFolder() {
    // Only a folder that is there, named in full.
    QString last = finder_settings::Read().values.value(kFolderKey);
    // An empty string is not an absolute path, so with no folder stored the documents folder is
    // tried next.
    if (QDir::isAbsolutePath(last) && QFileInfo(last).isDir()) return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString SaveFileName(QWidget *parent, const QString &title, const QString &suggested, const QString &filters,
                     QString *chosenFilter) {
    return Remembered(
        QFileDialog::getSaveFileName(parent, title, QDir(StartingFolder()).filePath(suggested), filters, chosenFilter));
}

QString OpenFileName(QWidget *parent, const QString &title, const QString &filters) {
    return Remembered(QFileDialog::getOpenFileName(parent, title, StartingFolder(), filters));
}

}  // namespace file_dialogs
