#pragma once
// Where the shortlist is kept: one file of the user's data folder, which
// another finder window may change too. Each change starts from what the file
// holds, under its lock, so that neither window loses the other's names; a
// change that cannot be saved is kept and made again, on the file as it is
// then, as soon as it can be: the lock freed, room made on the disk. A file
// that cannot be read is never written over: it is renamed aside with the
// date and the list starts anew. Another user's file or folder is never
// written, nor a lock made in it (UserFiles.h).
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
// Each name of version 1 is of three characters, a single surname and two
// given ones (單姓雙名). A list that holds a name of another shape (王傑,
// 歐陽修, 張簡志明) or a compound surname is of version 2, each of its names
// with its surname ("surname": "歐陽"), so that 歐陽修 and 歐 + 陽修 are told
// apart; a list of 單姓雙名 alone is still written as version 1, which an
// older finder reads.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QHash>
#include <QList>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Strokes.h"

struct ShortlistEntry {
    QString name;  // two to four characters, surname first
    analysis::StrokeStandard standard = analysis::StrokeStandard::Big5;
    QString note;
    int surnameSize = 1;  // the surname's characters: 2 of 歐陽修

    bool operator==(const ShortlistEntry &) const = default;
};
using ShortlistEntries = QList<ShortlistEntry>;

// The file's text, and a text read back: nothing, with why, where it is not a list of ours.
namespace shortlist_codec {
// The newest version it reads; a list of 單姓雙名 alone is written as version 1.
inline constexpr int kVersion = 2;
QByteArray Encode(const ShortlistEntries &entries);
std::optional<ShortlistEntries> Decode(const QByteArray &text, QString *why);
// Where a name in a standard, of a surname of so many characters, is in the entries, or -1.
int Find(const ShortlistEntries &entries, const QString &name, analysis::StrokeStandard standard, int surnameSize = 1);
// Every entry's place by its name, surname and standard, for lists too long to search one by one.
// A name of three characters of a single surname is its own key, packed in a
// number: nothing to allocate or hash but that, for a list of 100,000 read at
// every start; a name of another shape is keyed by its text.
class Index {
public:
    Index() = default;
    explicit Index(const ShortlistEntries &entries);
    // Where a name in a standard is, or -1.
    int Of(const QString &name, analysis::StrokeStandard standard, int surnameSize = 1) const;
    void Reserve(qsizetype names) { places_.reserve(names); }
    // Records a name's place; false where the name in that standard has one already.
    bool Add(const QString &name, analysis::StrokeStandard standard, int row, int surnameSize = 1);

private:
    static std::optional<quint64> Key(const QString &name, analysis::StrokeStandard standard);
    static QString OtherKey(const QString &name, analysis::StrokeStandard standard, int surnameSize);
    QHash<quint64, int> places_;
    QHash<QString, int> others_;  // names of other shapes
};
// The same, with the places of the names read, found as each is checked to be there once.
std::optional<ShortlistEntries> Decode(const QByteArray &text, QString *why, Index *places);
}  // namespace shortlist_codec

class ShortlistStore : public QObject {
    Q_OBJECT
public:
    using Change = std::function<void(ShortlistEntries &)>;

    explicit ShortlistStore(QString path, QObject *parent = nullptr);
    QString Path() const { return path_; }

    // The list as the file holds it now, with the changes not yet in it; it is
    // watched from then on, and told by Reread as another window changes it.
    ShortlistEntries Load();
    // The same, read and parsed on another thread: told by Loaded.
    void StartLoading();
    bool Loading() const { return loading_; }
    // Applies a change to the list as the file holds it, and saves it: the
    // list then, saved or not; why not, where it was not. While another
    // window holds the file's lock, the change is shown and saved as soon as
    // the lock is free (told by Saved), never waited for here: Waiting says
    // so, and after a few seconds the wait is told as a failure (RetryFailed).
    // A change that could not be written is tried again every few seconds,
    // and told by Saved once it is; a new reason for failing, by RetryFailed.
    ShortlistEntries Apply(const Change &change, QString *whyNotSaved);
    // Whether a change shown is not in the file yet, and whether it waits for the lock.
    bool Unsaved() const { return !pending_.empty() || (blocked_ && !file_.isEmpty()); }
    bool Waiting() const { return retry_.isActive() || savingBeside_; }
    // Whether a long list is being written beside the window (told by Saved).
    bool SavingBeside() const { return savingBeside_; }
    // Saves the changes not yet in the file, as Apply does.
    ShortlistEntries Save(QString *whyNotSaved);
    // The places of the names of a list it gave: those found as the file was
    // read, where it is that list, else found anew.
    shortlist_codec::Index IndexOf(const ShortlistEntries &entries);
    // Whether the file can be neither read nor moved aside, and is never written over.
    bool Blocked() const { return blocked_; }
    // Keeps the list shown in another file from now on, written over where the
    // user chose one that is there: as Apply, the list then, and why not saved.
    ShortlistEntries MoveTo(const QString &path, QString *whyNotSaved);
    // Called with the lock held, just before the file is replaced: the tests' way in.
    std::function<void()> whileWriting;

    // A shortlist file of another's, read whole: nothing, with why, where it cannot be.
    static std::optional<ShortlistEntries> Read(const QString &path, QString *why);
    // Entries written whole to a file: false, with why, where they cannot be.
    static bool Write(const QString &path, const ShortlistEntries &entries, QString *why);

signals:
    void Reread(const ShortlistEntries &entries);
    void SetAside(const QString &path, const QString &asidePath, const QString &why);
    // A change that waited for the lock is saved, or could not be.
    void Saved(const ShortlistEntries &entries);
    void Loaded(const ShortlistEntries &entries);
    void RetryFailed(const QString &why);

private:
    // The file's list with the changes not yet in it.
    ShortlistEntries Shown() const;
    // A file read, and parsed where it is not what was saved: on any thread.
    struct FileRead {
        std::optional<QByteArray> text;  // nothing: no file
        QString why;                     // why it is not a list, or cannot be read
        bool untouchable = false;        // no regular file of the user's to read: left as it is
        std::optional<ShortlistEntries> entries;
        shortlist_codec::Index places;  // of those entries
    };
    static FileRead ReadAndDecode(const QString &path, const QByteArray &saved);
    void ReadFile();
    void Take(FileRead read);
    void RemoveLeftovers() const;
    void SaveBeside(const std::shared_ptr<QLockFile> &lock, const ShortlistEntries &entries);
    void Watch();
    void Retry();

    QString path_;
    ShortlistEntries file_;        // as the file held them when last read or written here
    QByteArray saved_;             // its text then
    // The list last read, and the places of its names till they are asked
    // for: never changed in place, so that a list shared with it is it.
    ShortlistEntries read_;
    shortlist_codec::Index readPlaces_;
    std::vector<Change> pending_;  // changes not yet in the file
    bool blocked_ = false;         // the file could be neither read nor moved aside, or is not ours to write
    QString refused_;              // why it is not ours to write, where it is not
    QFileSystemWatcher watcher_;
    QTimer retry_;           // while the lock is held by another
    QTimer roomRetry_;       // while a save fails, for want of room or of a writable folder
    QString lastFailure_;    // why the last save failed, told already
    QElapsedTimer waiting_;  // since when
    bool toldWaiting_ = false;
    bool loading_ = false;
    bool savingBeside_ = false;
    int reads_ = 0;  // files taken, for a load on another thread to know it is late
};
