#pragma once
// The shortlist: the names a user keeps to compare, read aloud and print, in
// the order added, each in the stroke standard it was found in and with a
// note of the user's own. It is saved at every change in one file of the
// user's data folder, which another finder window may change too: each change
// starts from what the file holds, under a lock, so that neither loses the
// other's names.
//
// The file is JSON, in UTF-8:
//   {
//       "format": "norvessa-shortlist",
//       "names": [
//           {
//               "name": "陳志豪",
//               "note": "奶奶喜歡",
//               "standard": "big5"
//           }
//       ],
//       "version": 1
//   }
// "standard" is "big5" or "kangxi", as norvessa-names' --strokes names them.

#include <QAbstractTableModel>
#include <QByteArray>
#include <QFileSystemWatcher>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "Strokes.h"

struct ShortlistEntry {
    QString name;  // three characters, surname first
    analysis::StrokeStandard standard = analysis::StrokeStandard::Big5;
    QString note;

    bool operator==(const ShortlistEntry &) const = default;
};

class Shortlist : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kVersion = 1;
    // The columns: the name, the note, the standard, then the rest of the name's columns.
    static constexpr int kNameColumn = 0, kNoteColumn = 1, kStandardColumn = 2;

    // Kept in that file, created at the first change.
    explicit Shortlist(QString path, QObject *parent = nullptr);
    // The user's own list, in their data folder.
    static QString DefaultPath();
    QString Path() const { return path_; }

    // Reads the file again. One that cannot be read is never overwritten: it
    // is renamed aside with the date (told by SetAside) and the list starts anew.
    void Load();

    const QList<ShortlistEntry> &Entries() const { return entries_; }
    // Where a name in a standard is on the list, or -1.
    int IndexOf(const QString &name, analysis::StrokeStandard standard) const;
    // The standards' names as the finder shows them: "Big5 筆畫", "康熙筆畫".
    static QString StandardText(analysis::StrokeStandard standard);

    // Each change is saved at once; false when it could not be (told by SaveFailed).
    bool Toggle(const QString &name, analysis::StrokeStandard standard);
    bool Remove(int row);
    bool Move(int row, int to);
    bool SetNote(int row, const QString &note);
    // Adds the names of a shortlist file not on the list yet, after the others;
    // how many, or nothing with why not.
    std::optional<int> Import(const QString &path, QString *why);
    bool Export(const QString &path, QString *why) const;

    // The file's text, and a text read back: nothing, with why, where it is not a list of ours.
    static QByteArray Encode(const QList<ShortlistEntry> &entries);
    static std::optional<QList<ShortlistEntry>> Decode(const QByteArray &text, QString *why);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }

signals:
    void Changed();
    void SetAside(const QString &path, const QString &asidePath, const QString &why);
    void SaveFailed(const QString &why);

private:
    struct Key {
        QString name;
        analysis::StrokeStandard standard;
    };
    static int Find(const QList<ShortlistEntry> &entries, const Key &key);
    Key KeyOf(int row) const { return {entries_[row].name, entries_[row].standard}; }
    // Brings the list up to the file, where the file changed since it was last read or written.
    void Reread();
    void ReadFile();
    // Applies a change to the list as the file holds it, and saves it.
    bool Change(const std::function<void(QList<ShortlistEntry> &)> &change);
    void Show(const QList<ShortlistEntry> &entries);
    void Watch();

    QString path_;
    QList<ShortlistEntry> entries_;  // as shown: the file's, with the changes not yet in it
    QList<ShortlistEntry> file_;     // as the file held them when last read or written here
    QByteArray saved_;               // its text then
    std::vector<std::function<void(QList<ShortlistEntry> &)>> pending_;  // changes not yet in the file
    bool blocked_ = false;           // the file could be neither read nor moved aside
    QFileSystemWatcher watcher_;
};
