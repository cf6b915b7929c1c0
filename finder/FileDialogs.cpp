/*
 * Wraps Qt's file dialogs so that they share one remembered folder, kept in the finder's settings.
 * Both dialogs open in StartingFolder and pass their answer through Remembered, which stores the
 * folder for the next one.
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
    // A cancelled dialog gives an empty path, which must not replace the folder remembered before.
    if (!path.isEmpty()) FinderSettings().setValue(kFolderKey, QFileInfo(path).absolutePath());
    return path;
}

}  // namespace

QString StartingFolder() {
    QString last = FinderSettings().value(kFolderKey).toString();
    // The remembered folder may have been deleted or unmounted since, so it is checked each time.
    if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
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
