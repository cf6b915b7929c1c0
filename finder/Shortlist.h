#pragma once
// The shortlist as a table: the names a user keeps to compare, read aloud and
// print, in the order added, each in the stroke standard it was found in and
// with a note of the user's own, shown with the name's columns. It is saved
// at every change by its store (ShortlistStore.h), and shows what another
// finder window changes.

#include <QAbstractTableModel>
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "NameColumns.h"
#include "NameFields.h"
#include "ShortlistStore.h"
#include "Strokes.h"

class Shortlist : public QAbstractTableModel {
    Q_OBJECT
public:
    // The columns: the name, the note, the standard, then the rest of the
    // name's columns, as name_columns::ShortlistColumns says.
    static inline const int kNameColumn = name_columns::ShortlistColumns().Of(analysis::Field::Name),
                            kNoteColumn = name_columns::ShortlistColumns().Of(name_columns::Own::Note),
                            kStandardColumn = name_columns::ShortlistColumns().Of(name_columns::Own::Standard);

    // Kept in that file, created at the first change.
    explicit Shortlist(QString path, QObject *parent = nullptr);
    // The user's own list, in their data folder.
    static QString DefaultPath();
    QString Path() const { return store_->Path(); }

    // Reads the file again. One that cannot be read is never overwritten: it
    // is renamed aside with the date (told by SetAside) and the list starts anew.
    void Load();
    // The same, the file read and parsed beside the interface: told by Loaded.
    void StartLoading();
    bool Loading() const;

    const ShortlistEntries &Entries() const { return entries_; }
    // Where a name in a standard, of a surname of so many characters, is on the list, or -1.
    int IndexOf(const QString &name, analysis::StrokeStandard standard, int surnameSize = 1) const;
    // Why a name cannot be opened in the analysis window, which takes 單姓雙名 alone; empty where it can.
    static QString WhyNotOpened(const ShortlistEntry &entry);

    // Each change is saved at once; false when it could not be (told by SaveFailed).
    bool Toggle(const QString &name, analysis::StrokeStandard standard, int surnameSize = 1);
    bool Remove(int row);
    bool Move(int row, int to);
    bool SetNote(int row, const QString &note);
    // Whether a change is not saved yet, whether it waits for another
    // window's lock (and is saved when it is free), and an attempt to save it now.
    bool Unsaved() const { return store_->Unsaved(); }
    bool Waiting() const { return store_->Waiting(); }
    bool SaveNow(QString *why);
    // A list whose file can be neither read nor set aside is kept in another
    // file the user chooses: whether it was saved there.
    bool Blocked() const { return store_->Blocked(); }
    bool MoveTo(const QString &path, QString *why);
    // The store, for the tests' look at a save under way.
    ShortlistStore &Store() { return *store_; }
    // Adds the names of a shortlist file not on the list yet, after the others;
    // how many, or nothing with why not.
    std::optional<int> Import(const QString &path, QString *why);
    // The same of a list already read; nothing where the change could not be saved (told by SaveFailed).
    std::optional<int> Import(const ShortlistEntries &imported);
    bool Export(const QString &path, QString *why) const;

    // The file's text, and a text read back: nothing, with why, where it is not a list of ours.
    static QByteArray Encode(const ShortlistEntries &entries) { return shortlist_codec::Encode(entries); }
    static std::optional<ShortlistEntries> Decode(const QByteArray &text, QString *why) {
        return shortlist_codec::Decode(text, why);
    }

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
    void Saved();  // what waited for the lock
    void Loaded();

private:
    // Makes a change through the store and shows the list it leaves.
    bool Change(const ShortlistStore::Change &change);
    void Show(const ShortlistEntries &entries);

    ShortlistStore *store_;
    ShortlistEntries entries_;   // as shown: the file's, with the changes not yet in it
    shortlist_codec::Index index_;  // their places
};
