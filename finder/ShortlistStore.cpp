#include "ShortlistStore.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QtConcurrent>
#include <algorithm>
#include <cerrno>
#include <nlohmann/json.hpp>

#include "UserFileText.h"
#include "UserFiles.h"

namespace {

const QString kFormat = "norvessa-shortlist";

namespace user_files = analysis::user_files;

// Far above any real list: a file larger is none of ours.
constexpr std::size_t kLargest = std::size_t{256} << 20;

// A list this long takes a moment to encode and write: saved beside the window.
constexpr qsizetype kSavedBeside = 5000;

// Why a file was not read or is not written, as the user is told: another
// user's is said to be left as it is, as it is.
QString Why(user_files::Refusal refusal, int error, const QString &path) {
    const QString why = WhyRefused(refusal, error, path, "它大於 256 MiB，不是候選名單");
    return refusal == user_files::Refusal::OthersFile ? why + "，保持原樣" : why;
}

// A file's text, or nothing where there is no file. A file that cannot be a
// list of ours, or cannot be read, says why, and is to be left as it is:
// only a regular file of the user's own is read, so that no read blocks on a
// FIFO or runs on through an endless device.
std::optional<QByteArray> ReadAll(const QString &path, QString *why) {
    const user_files::ReadResult read = user_files::ReadOwn(PathOf(path), kLargest);
    if (read.refusal == user_files::Refusal::Missing) return std::nullopt;
    *why = Why(read.refusal, read.error, path);
    return read.text ? QByteArray::fromStdString(*read.text) : QByteArray();
}

// Written whole or not at all: a crash or a full disk leaves the old file,
// and another user's file or folder is never written.
// Why the lock beside a file could not be made: QLockFile does not say.
QString WhyNoLock(const QString &path) {
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    if (::faccessat(AT_FDCWD, folder.constData(), W_OK, AT_EACCESS) != 0) return Why(user_files::Refusal::NotWritten, errno, path);
    struct statvfs disk {};
    if (::statvfs(folder.constData(), &disk) == 0 && disk.f_bavail == 0) return Why(user_files::Refusal::NotWritten, ENOSPC, path);
    return "無法建立鎖定檔";
}

bool WriteWhole(const QString &path, const QByteArray &text, QString *why) {
    const user_files::WriteResult written = user_files::WriteWhole(PathOf(path), std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    if (written) return true;
    *why = Why(written.refusal, written.error, path);
    return false;
}

}  // namespace

namespace shortlist_codec {
namespace {

// A standard by the name the file gives it, as norvessa-names' --strokes names it.
std::optional<analysis::StrokeStandard> StandardNamed(const QString &name) {
    const QByteArray utf8 = name.toUtf8();
    return analysis::StandardNamed(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

qsizetype CodePoints(const QString &text) {
    return std::count_if(text.begin(), text.end(), [](QChar c) { return !c.isLowSurrogate(); });
}

// What version 1 holds alone: three characters, the first the surname.
bool SingleDouble(const ShortlistEntry &entry) { return entry.surnameSize == 1 && CodePoints(entry.name) == 3; }

// A name of two to four characters, a surname of one or two and a given name of one or two.
bool OfAShape(const ShortlistEntry &entry) {
    const qsizetype size = CodePoints(entry.name);
    return (entry.surnameSize == 1 || entry.surnameSize == 2) && size - entry.surnameSize >= 1 && size - entry.surnameSize <= 2;
}

// The characters of a surname at the head of a name, in the code units they take.
qsizetype SurnameUnits(const QString &name, int surnameSize) {
    qsizetype units = 0;
    for (int character = 0; character < surnameSize && units < name.size(); ++character)
        units += name[units].isHighSurrogate() && units + 1 < name.size() ? 2 : 1;
    return units;
}

// Whether an entry is a name of a shape its file's version holds, its
// surname's size set: of version 2, its surname (nothing where the file gives
// none) at its head says its shape; of version 1, 單姓雙名.
bool Shaped(ShortlistEntry &entry, int version, const std::optional<QString> &surname) {
    if (version == 1) return SingleDouble(entry);
    if (!surname || !entry.name.startsWith(*surname)) return false;
    entry.surnameSize = static_cast<int>(CodePoints(*surname));
    return OfAShape(entry);
}

// A list read by nlohmann-json's SAX parser, its entries made as the text is
// parsed: a document of as many objects as names, made and thrown away, took
// longer than parsing the text. Its keys in any order, a key given twice read
// by its last (as QJsonDocument reads it), keys of its own passed over.
// Anything it refuses, and anything wrong, is left to QJsonDocument, which
// reads what JSON has not but Qt takes (a raw tab, \q) and says what.
class ListReader {
public:
    using json = nlohmann::json;

    // The names of a list and their places in seen, or nothing.
    static std::optional<ShortlistEntries> Read(const QByteArray &text, Index &seen) {
        ListReader list;
        if (!json::sax_parse(text.cbegin(), text.cend(), &list) || !list.format_ || !list.listed_)
            return std::nullopt;
        const double version = list.version_.value_or(0);
        if (version != 1 && version != kVersion) return std::nullopt;
        // Each name's shape is judged once the version is read, which the finder writes after the names.
        ShortlistEntries &entries = list.entries_;
        seen.Reserve(entries.size());
        for (qsizetype row = 0; row < entries.size(); ++row) {
            ShortlistEntry &entry = entries[row];
            if (!Shaped(entry, static_cast<int>(version), list.surnames_[static_cast<std::size_t>(row)]) ||
                !seen.Add(entry.name, entry.standard, static_cast<int>(row), entry.surnameSize))
                return std::nullopt;
        }
        return std::move(entries);
    }

    bool null() { return Value(nullptr); }
    bool boolean(bool /*value*/) { return Value(nullptr); }
    bool number_integer(json::number_integer_t number) { return Value(nullptr, static_cast<double>(number)); }
    bool number_unsigned(json::number_unsigned_t number) {
        return Value(nullptr, static_cast<double>(number));
    }
    bool number_float(json::number_float_t number, const json::string_t & /*written*/) {
        return Value(nullptr, number);
    }
    bool string(json::string_t &text) { return Value(&text); }
    bool binary(json::binary_t & /*bytes*/) { return false; }  // none in JSON
    bool parse_error(std::size_t /*at*/, const std::string & /*token*/,
                     const nlohmann::detail::exception & /*error*/) {
        return false;
    }

    bool key(json::string_t &key) {
        if (skipped_ != 0) return true;
        if (depth_ == 1)
            slot_ = key == "format"    ? Slot::Format
                    : key == "version" ? Slot::Version
                    : key == "names"   ? Slot::Names
                                       : Slot::Other;
        if (depth_ == 3)
            slot_ = key == "name"       ? Slot::Name
                    : key == "note"     ? Slot::Note
                    : key == "standard" ? Slot::Standard
                    : key == "surname"  ? Slot::Surname
                                        : Slot::Other;
        return true;
    }
    bool start_object(std::size_t /*members*/) {
        if (skipped_ == 0 && depth_ == 2) {  // a name of the list
            entries_.emplace_back();
            surnames_.emplace_back();
            standard_.reset();
        } else if (skipped_ == 0 && depth_ != 0 && !PassOver()) {
            return false;
        }
        return ++depth_ <= kDeepest;
    }
    bool end_object() {
        if (--depth_ == 2 && skipped_ == 0) {  // a name read, its standard known now
            if (!standard_) return false;
            entries_.back().standard = *standard_;
        }
        if (depth_ < skipped_) skipped_ = 0;
        return true;
    }
    bool start_array(std::size_t /*values*/) {
        if (skipped_ == 0 && depth_ == 1 && slot_ == Slot::Names) {
            entries_.clear();  // the names given last count
            surnames_.clear();
            listed_ = true;
        } else if (skipped_ == 0 && !PassOver()) {
            return false;
        }
        return ++depth_ <= kDeepest;
    }
    bool end_array() {
        if (--depth_ < skipped_) skipped_ = 0;
        return true;
    }

private:
    // Far deeper than a list: what is nested deeper still is left to
    // QJsonDocument, which refuses what is past its own limit.
    static constexpr int kDeepest = 64;
    enum class Slot { Other, Format, Version, Names, Name, Note, Standard, Surname };

    static QString Utf8(const std::string &text) {
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    // A value of the list's or of a name's, as QJsonDocument's toString and
    // isDouble read it: a text, a number, or nothing of either.
    bool Value(const std::string *text, std::optional<double> number = std::nullopt) {
        if (skipped_ != 0) return true;
        if (depth_ != 1 && depth_ != 3) return false;  // no list, or a name that is no object
        switch (slot_) {
            case Slot::Format:
                format_ =
                    text && QLatin1StringView(text->data(), static_cast<qsizetype>(text->size())) == kFormat;
                break;
            case Slot::Version: version_ = number; break;
            case Slot::Names: listed_ = false; break;
            case Slot::Name: entries_.back().name = text ? Utf8(*text) : QString(); break;
            case Slot::Note: entries_.back().note = text ? Utf8(*text) : QString(); break;
            case Slot::Standard:
                standard_ = text ? analysis::StandardNamed(*text) : std::nullopt;
                break;
            case Slot::Surname: surnames_.back() = text ? std::optional(Utf8(*text)) : std::nullopt; break;
            case Slot::Other: break;
        }
        return true;
    }
    // An object or an array that is a member's value: it is none of the
    // values read, and what is in it is passed over.
    bool PassOver() {
        if (depth_ != 1 && depth_ != 3) return false;
        skipped_ = depth_ + 1;
        return Value(nullptr);
    }

    int depth_ = 0;    // 1 in the list, 2 in its names, 3 in a name
    int skipped_ = 0;  // the depth of a value passed over, where one is
    Slot slot_ = Slot::Other;
    bool format_ = false, listed_ = false;
    std::optional<double> version_;
    ShortlistEntries entries_;
    std::vector<std::optional<QString>> surnames_;      // of each entry, where the file gives one
    std::optional<analysis::StrokeStandard> standard_;  // of the name being read
};

}  // namespace

Index::Index(const ShortlistEntries &entries) {
    Reserve(entries.size());
    for (qsizetype row = 0; row < entries.size(); ++row)
        Add(entries[row].name, entries[row].standard, static_cast<int>(row), entries[row].surnameSize);
}

QString Index::OtherKey(const QString &name, analysis::StrokeStandard standard, int surnameSize) {
    return QString::number(static_cast<int>(standard)) + QString::number(surnameSize) + name;
}

std::optional<quint64> Index::Key(const QString &name, analysis::StrokeStandard standard) {
    quint64 key = static_cast<quint64>(standard);  // 21 bits a code point, 3 × 21 + 1 = 64
    int characters = 0;
    for (auto c = name.cbegin(); c != name.cend(); ++c, ++characters) {
        char32_t code = c->unicode();
        if (c->isHighSurrogate() && c + 1 != name.cend() && (c + 1)->isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c[0], c[1]);
            ++c;
        }
        if (characters == 3) return std::nullopt;
        key = key << 21 | code;
    }
    if (characters != 3) return std::nullopt;
    return key;
}

int Index::Of(const QString &name, analysis::StrokeStandard standard, int surnameSize) const {
    if (const std::optional<quint64> key = Key(name, standard); key && surnameSize == 1) return places_.value(*key, -1);
    return others_.value(OtherKey(name, standard, surnameSize), -1);
}

bool Index::Add(const QString &name, analysis::StrokeStandard standard, int row, int surnameSize) {
    if (const std::optional<quint64> key = Key(name, standard); key && surnameSize == 1) {
        if (places_.contains(*key)) return false;
        places_.insert(*key, row);
        return true;
    }
    const QString other = OtherKey(name, standard, surnameSize);
    if (others_.contains(other)) return false;
    others_.insert(other, row);
    return true;
}

QByteArray Encode(const ShortlistEntries &entries) {
    // Version 1 where it holds 單姓雙名 alone, for an older finder to read.
    const bool shaped = !std::all_of(entries.begin(), entries.end(), SingleDouble);
    QJsonArray names;
    for (const ShortlistEntry &entry : entries) {
        QJsonObject name{{"name", entry.name},
                         {"standard", QString::fromUtf8(analysis::NameOf(entry.standard).data())},
                         {"note", entry.note}};
        if (shaped) name.insert("surname", entry.name.left(SurnameUnits(entry.name, entry.surnameSize)));
        names.append(name);
    }
    return QJsonDocument(QJsonObject{{"format", kFormat}, {"version", shaped ? kVersion : 1}, {"names", names}}).toJson();
}

std::optional<ShortlistEntries> Decode(const QByteArray &text, QString *why) {
    return Decode(text, why, nullptr);
}

std::optional<ShortlistEntries> Decode(const QByteArray &text, QString *whyNot, Index *places) {
    Index seen;  // each name in its standard once, found in linear time
    if (std::optional<ShortlistEntries> read = ListReader::Read(text, seen)) {
        if (places) *places = std::move(seen);
        return read;
    }
    seen = {};
    QString ignored;
    QString *why = whyNot ? whyNot : &ignored;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError) {
        *why = QString("不是完整的 JSON（第 %1 位元組：%2）").arg(error.offset).arg(error.errorString());
        return std::nullopt;
    }
    const QJsonObject list = document.object();
    if (list.value("format").toString() != kFormat || !list.value("version").isDouble() || !list.value("names").isArray()) {
        *why = "不是 Norvessa 的候選名單";
        return std::nullopt;
    }
    const double version = list.value("version").toDouble();
    if (version != 1 && version != kVersion) {
        *why = version > kVersion ? QString("第 %1 版的候選名單，較本程式所知（第 %2 版）新").arg(version).arg(kVersion)
                                  : QString("不明的版本 %1").arg(version);
        return std::nullopt;
    }
    const QJsonArray names = list.value("names").toArray();
    ShortlistEntries entries;
    entries.reserve(names.size());
    seen.Reserve(names.size());
    for (const QJsonValue value : names) {
        const QJsonObject name = value.toObject();
        const std::optional<analysis::StrokeStandard> standard =
            StandardNamed(name.value(QLatin1StringView("standard")).toString());
        ShortlistEntry entry{name.value(QLatin1StringView("name")).toString(),
                             standard.value_or(analysis::StrokeStandard::Big5),
                             name.value(QLatin1StringView("note")).toString()};
        const QJsonValue surname = name.value(QLatin1StringView("surname"));
        if (!standard ||
            !Shaped(entry, static_cast<int>(version),
                    surname.isString() ? std::optional(surname.toString()) : std::nullopt) ||
            !seen.Add(entry.name, entry.standard, static_cast<int>(entries.size()), entry.surnameSize)) {
            *why = QString("第 %1 個名字有誤").arg(entries.size() + 1);
            return std::nullopt;
        }
        entries << std::move(entry);
    }
    if (places) *places = std::move(seen);
    return entries;
}

int Find(const ShortlistEntries &entries, const QString &name, analysis::StrokeStandard standard, int surnameSize) {
    for (qsizetype row = 0; row < entries.size(); ++row) {
        if (entries[row].name == name && entries[row].standard == standard && entries[row].surnameSize == surnameSize)
            return static_cast<int>(row);
    }
    return -1;
}

}  // namespace shortlist_codec

ShortlistStore::ShortlistStore(QString path, QObject *parent) : QObject(parent), path_(std::move(path)) {
    retry_.setSingleShot(true);
    retry_.setInterval(100);
    connect(&retry_, &QTimer::timeout, this, &ShortlistStore::Retry);
    roomRetry_.setSingleShot(true);
    roomRetry_.setInterval(2000);
    connect(&roomRetry_, &QTimer::timeout, this, &ShortlistStore::Retry);
    // The file is replaced whole at each save, here or in another window: its folder changes.
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] {
        if (savingBeside_) return;  // our own save, under our lock: read once it is done
        const ShortlistEntries before = Shown();
        ReadFile();
        if (const ShortlistEntries now = Shown(); now != before) emit Reread(now);
    });
}

ShortlistEntries ShortlistStore::Shown() const {
    ShortlistEntries entries = file_;
    for (const Change &change : pending_) change(entries);
    return entries;
}

shortlist_codec::Index ShortlistStore::IndexOf(const ShortlistEntries &entries) {
    shortlist_codec::Index places =
        entries.isSharedWith(read_) ? std::move(readPlaces_) : shortlist_codec::Index(entries);
    read_ = {};  // not clear(), which would allocate as long a list anew
    readPlaces_ = {};
    return places;
}

ShortlistEntries ShortlistStore::Load() {
    saved_.clear();
    pending_.clear();
    RemoveLeftovers();
    ReadFile();
    Watch();
    return Shown();
}

void ShortlistStore::StartLoading() {
    saved_.clear();
    pending_.clear();
    RemoveLeftovers();
    // A long list is read and parsed beside the window, which shows at once.
    // A change made meanwhile reads the file itself, and what was read here
    // is then older than what it read: it is dropped.
    const int readsBefore = reads_;
    auto *watcher = new QFutureWatcher<FileRead>(this);
    connect(watcher, &QFutureWatcher<FileRead>::finished, this, [this, watcher, readsBefore] {
        watcher->deleteLater();
        loading_ = false;
        if (reads_ == readsBefore) Take(watcher->result());
        Watch();
        emit Loaded(Shown());
    });
    loading_ = true;
    watcher->setFuture(QtConcurrent::run(&ShortlistStore::ReadAndDecode, path_, QByteArray()));
}

ShortlistStore::FileRead ShortlistStore::ReadAndDecode(const QString &path, const QByteArray &saved) {
    FileRead read;
    read.text = ReadAll(path, &read.why);
    read.untouchable = !read.why.isEmpty();
    if (read.text && !read.untouchable && *read.text != saved)
        read.entries = shortlist_codec::Decode(*read.text, &read.why, &read.places);
    return read;
}

void ShortlistStore::ReadFile() { Take(ReadAndDecode(path_, saved_)); }

void ShortlistStore::Take(FileRead read) {
    ++reads_;
    const std::optional<QByteArray> &text = read.text;
    QString why = read.why;
    if (!text) {
        if (!saved_.isEmpty()) file_.clear();  // removed by hand
        saved_.clear();
        return;
    }
    if (!read.untouchable && *text == saved_) return;
    // What cannot be read as a file at all is left exactly as it is, and told once.
    const bool untouchable = read.untouchable;
    if (untouchable && blocked_) return;
    if (read.entries) {
        saved_ = *text;
        file_ = read_ = std::move(*read.entries);
        readPlaces_ = std::move(read.places);
        return;
    }
    // Kept aside, never overwritten; the list shown stands in its place.
    const QFileInfo file(path_);
    const QString stamp = QDateTime::currentDateTime().toString("yyyy-MM-dd-HHmmss");
    QString aside;
    for (int copy = 1; aside.isEmpty() || QFileInfo::exists(aside); ++copy) {
        aside = file.dir().filePath(QString("%1-unreadable-%2%3.%4")
                                        .arg(file.completeBaseName(), stamp, copy > 1 ? QString("-%1").arg(copy) : "",
                                             file.suffix()));
    }
    if (untouchable || !QFile::rename(path_, aside)) {
        aside.clear();
        blocked_ = true;  // where it cannot be moved, it is never written over
    }
    saved_.clear();
    file_ = Shown();  // written in its place at the next change
    pending_.clear();
    emit SetAside(path_, aside, why);
}

void ShortlistStore::RemoveLeftovers() const {
    // What a save cut short by a crash left beside the file, by the name our
    // saves give it alone; one younger than a minute may be another window's
    // save under way. A user's copies beside it are never touched.
    user_files::RemoveLeftovers(PathOf(path_), std::chrono::seconds(60));
}

void ShortlistStore::Watch() {
    const QString folder = QFileInfo(path_).absolutePath();
    if (QFileInfo::exists(folder) && !watcher_.directories().contains(folder)) watcher_.addPath(folder);
}

ShortlistEntries ShortlistStore::Apply(const Change &change, QString *whyNotSaved) {
    // Kept until written: a change that cannot be saved now is made again, on
    // the file as it is then, at the next change that can.
    pending_.push_back(change);
    return Save(whyNotSaved);
}

ShortlistEntries ShortlistStore::Save(QString *whyNotSaved) {
    whyNotSaved->clear();
    // One save at a time, in order: what is changed meanwhile is saved when it ends.
    if (savingBeside_) return Shown();
    // Another user's folder or file is left as it is: no list and no lock made in it.
    if (const user_files::Refusal refusal = user_files::MayWrite(PathOf(path_ + ".lock"));
        refusal != user_files::Refusal::None && !blocked_) {
        blocked_ = true;
        refused_ = Why(refusal, 0, path_ + ".lock");
    } else if (const user_files::Refusal list = user_files::MayWrite(PathOf(path_)); list != user_files::Refusal::None && !blocked_) {
        blocked_ = true;
        refused_ = Why(list, 0, path_);
    }
    if (!blocked_) QDir().mkpath(QFileInfo(path_).absolutePath());
    const auto lock = std::make_shared<QLockFile>(path_ + ".lock");
    // A holder that is gone is known at once; a lock file with no holder
    // written in it yet is given a second, the moment between its making and
    // its first write, not half a minute. A save holds it for milliseconds,
    // and is never waited for: the change is saved when the lock is free.
    lock->setStaleLockTime(1000);
    const bool locked = !blocked_ && lock->tryLock(0);
    if (locked) ReadFile();  // another window's changes first
    ShortlistEntries entries = Shown();
    if (!locked && lock->error() == QLockFile::LockFailedError && !blocked_) {
        if (!retry_.isActive()) {
            if (!waiting_.isValid()) waiting_.start();
            retry_.start();
        }
        return entries;
    }
    retry_.stop();
    waiting_.invalidate();
    toldWaiting_ = false;
    QString why;
    // Not to be made at all: the folder cannot be written, the disk is full.
    if (!locked) why = WhyNoLock(path_);
    if (blocked_) why = refused_.isEmpty() ? QString("它無法讀取，也無法移到一旁，不寫入以免覆蓋") : refused_;
    if (why.isEmpty() && entries == file_ && !saved_.isEmpty()) {
        pending_.clear();
        roomRetry_.stop();
        lastFailure_.clear();
        return entries;
    }
    if (why.isEmpty() && entries.size() >= kSavedBeside) {
        SaveBeside(lock, entries);
        return entries;
    }
    const QByteArray text = shortlist_codec::Encode(entries);
    if (why.isEmpty() && whileWriting) whileWriting();
    if (why.isEmpty() && WriteWhole(path_, text, &why)) {
        lastFailure_.clear();
        saved_ = text;
        file_ = entries;
        pending_.clear();
        roomRetry_.stop();
        Watch();
        return entries;
    }
    *whyNotSaved = lastFailure_ = why.isEmpty() ? QString("無法寫入") : why;
    // What waits for room on the disk or a folder made writable is saved by
    // itself once it can be; what is never to be written waits for the user.
    if (!blocked_ && !roomRetry_.isActive()) roomRetry_.start();
    return entries;
}

void ShortlistStore::SaveBeside(const std::shared_ptr<QLockFile> &lock, const ShortlistEntries &entries) {
    // A long list is encoded and written on another thread, the lock held
    // until it is written, while the window goes on answering.
    struct Written {
        QByteArray text;
        QString why;
    };
    savingBeside_ = true;
    const std::size_t applied = pending_.size();
    auto *watcher = new QFutureWatcher<Written>(this);
    connect(watcher, &QFutureWatcher<Written>::finished, this, [this, watcher, entries, applied] {
        watcher->deleteLater();
        savingBeside_ = false;
        const Written written = watcher->result();
        if (!written.why.isEmpty()) {
            if (written.why != std::exchange(lastFailure_, written.why)) emit RetryFailed(written.why);
            if (!blocked_ && !roomRetry_.isActive()) roomRetry_.start();
            return;
        }
        lastFailure_.clear();
        roomRetry_.stop();
        saved_ = written.text;
        file_ = entries;
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(std::min(applied, pending_.size())));
        Watch();
        if (!pending_.empty()) {
            QString why;
            Save(&why);
            if (!why.isEmpty()) emit RetryFailed(why);
            return;
        }
        emit Saved(Shown());
    });
    const QString path = path_;
    watcher->setFuture(QtConcurrent::run([lock, path, entries] {
        Written written;
        written.text = shortlist_codec::Encode(entries);
        if (!WriteWhole(path, written.text, &written.why) && written.why.isEmpty()) written.why = "無法寫入";
        lock->unlock();
        return written;
    }));
}

ShortlistEntries ShortlistStore::MoveTo(const QString &path, QString *whyNotSaved) {
    const ShortlistEntries shown = Shown();
    if (const QString folder = QFileInfo(path_).absolutePath(); watcher_.directories().contains(folder))
        watcher_.removePath(folder);
    path_ = path;
    blocked_ = false;
    refused_.clear();
    roomRetry_.stop();
    saved_.clear();
    file_.clear();
    pending_.clear();
    return Apply([shown](ShortlistEntries &entries) { entries = shown; }, whyNotSaved);
}

void ShortlistStore::Retry() {
    // Another window holds the lock for milliseconds; one that holds it for
    // seconds is told once, and waited for still.
    constexpr qint64 kTellAfter = 5000;
    const qint64 waited = waiting_.isValid() ? waiting_.elapsed() : 0;
    // A save that fails again for the same reason was told already.
    const QString toldBefore = lastFailure_;
    QString why;
    const ShortlistEntries entries = Save(&why);
    if (!why.isEmpty()) {
        if (why != toldBefore) emit RetryFailed(why);
        return;
    }
    if (Waiting()) {
        if (waited >= kTellAfter && !std::exchange(toldWaiting_, true))
            emit RetryFailed("另一個 Norvessa 選名視窗正在寫入它，仍在等候");
        return;
    }
    emit Saved(entries);
}

std::optional<ShortlistEntries> ShortlistStore::Read(const QString &path, QString *why) {
    const std::optional<QByteArray> text = ReadAll(path, why);
    if (!text) *why = "沒有這個檔案";
    if (!why->isEmpty()) return std::nullopt;
    return shortlist_codec::Decode(*text, why);
}

bool ShortlistStore::Write(const QString &path, const ShortlistEntries &entries, QString *why) {
    return WriteWhole(path, shortlist_codec::Encode(entries), why);
}
