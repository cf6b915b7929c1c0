#include "FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace file_dialogs {
namespace {

constexpr const char *kFolderKey = "dialogs/folder";

QSettings Settings() { return {QSettings::NativeFormat, QSettings::UserScope, "norvessa", "norvessa-finder"}; }

QString Remembered(const QString &path) {
    if (!path.isEmpty()) Settings().setValue(kFolderKey, QFileInfo(path).absolutePath());
    return path;
}

}  // namespace

QString StartingFolder() {
    const QString last = Settings().value(kFolderKey).toString();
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
