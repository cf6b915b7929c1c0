#include "Shortlist.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>

#include "Controls.h"
#include "NameColumns.h"

namespace {

const QString kFormat = "norvessa-shortlist";

// The shortlist's columns after its own three: the name's, but for the name.
const int kNameOfName = name_columns::ColumnOf(analysis::Field::Name);
int NameColumnOf(int column) { return column - Shortlist::kStandardColumn + kNameOfName; }

// A file's text, or nothing where there is no file; an unreadable file says why.
std::optional<QByteArray> ReadAll(const QString &path, QString *why) {
    QFile file(path);
    if (!file.exists()) return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) {
        *why = file.errorString();
        return QByteArray();
    }
    return file.readAll();
}

bool WriteWhole(const QString &path, const QByteArray &text, QString *why) {
    // Written whole or not at all: a crash or a full disk leaves the old file.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit()) return true;
    *why = file.errorString();
    file.cancelWriting();
    return false;
}

}  // namespace

Shortlist::Shortlist(QString path, QObject *parent) : QAbstractTableModel(parent), path_(std::move(path)) {
    // The file is replaced whole at each save, here or in another window: its folder changes.
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &Shortlist::Reread);
}

QString Shortlist::DefaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/shortlist.json";
}

QString Shortlist::StandardText(analysis::StrokeStandard standard) {
    return standard == analysis::StrokeStandard::KangXi ? "康熙筆畫" : "Big5 筆畫";
}

QByteArray Shortlist::Encode(const QList<ShortlistEntry> &entries) {
    QJsonArray names;
    for (const ShortlistEntry &entry : entries) {
        names.append(QJsonObject{{"name", entry.name},
                                 {"standard", QString::fromUtf8(analysis::NameOf(entry.standard).data())},
                                 {"note", entry.note}});
    }
    return QJsonDocument(QJsonObject{{"format", kFormat}, {"version", kVersion}, {"names", names}}).toJson();
}

std::optional<QList<ShortlistEntry>> Shortlist::Decode(const QByteArray &text, QString *whyNot) {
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
    if (const int version = list.value("version").toInt(); version != kVersion) {
        *why = version > kVersion ? QString("第 %1 版的候選名單，較本程式所知（第 %2 版）新").arg(version).arg(kVersion)
                                  : QString("不明的版本 %1").arg(version);
        return std::nullopt;
    }
    QList<ShortlistEntry> entries;
    for (const QJsonValue value : list.value("names").toArray()) {
        const QJsonObject name = value.toObject();
        const std::optional<analysis::StrokeStandard> standard =
            analysis::StandardNamed(name.value("standard").toString().toStdString());
        ShortlistEntry entry{name.value("name").toString(), standard.value_or(analysis::StrokeStandard::Big5),
                             name.value("note").toString()};
        if (!standard || entry.name.toUcs4().size() != 3 || Find(entries, {entry.name, entry.standard}) >= 0) {
            *why = QString("第 %1 個名字有誤").arg(entries.size() + 1);
            return std::nullopt;
        }
        entries << entry;
    }
    return entries;
}

int Shortlist::Find(const QList<ShortlistEntry> &entries, const Key &key) {
    for (qsizetype row = 0; row < entries.size(); ++row) {
        if (entries[row].name == key.name && entries[row].standard == key.standard) return static_cast<int>(row);
    }
    return -1;
}

int Shortlist::IndexOf(const QString &name, analysis::StrokeStandard standard) const {
    return Find(entries_, {name, standard});
}

void Shortlist::Load() {
    saved_.clear();
    pending_.clear();
    Reread();
    Watch();
}

void Shortlist::Reread() {
    ReadFile();
    QList<ShortlistEntry> entries = file_;
    for (const auto &change : pending_) change(entries);
    if (entries != entries_) Show(entries);
}

void Shortlist::ReadFile() {
    QString why;
    const std::optional<QByteArray> text = ReadAll(path_, &why);
    if (!text) {
        if (!saved_.isEmpty()) file_.clear();  // removed by hand
        saved_.clear();
        return;
    }
    if (*text == saved_) return;
    if (const auto entries = why.isEmpty() ? Decode(*text, &why) : std::nullopt) {
        saved_ = *text;
        file_ = *entries;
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
    if (!QFile::rename(path_, aside)) {
        aside.clear();
        blocked_ = true;  // where it cannot be moved, it is never written over
    }
    saved_.clear();
    file_ = entries_;  // written in its place at the next change
    pending_.clear();
    emit SetAside(path_, aside, why);
}

void Shortlist::Watch() {
    const QString folder = QFileInfo(path_).absolutePath();
    if (QFileInfo::exists(folder) && !watcher_.directories().contains(folder)) watcher_.addPath(folder);
}

bool Shortlist::Change(const std::function<void(QList<ShortlistEntry> &)> &change) {
    QDir().mkpath(QFileInfo(path_).absolutePath());
    QLockFile lock(path_ + ".lock");
    const bool locked = lock.tryLock(5000);
    if (locked) ReadFile();  // another window's changes first
    // Kept until written: a change that cannot be saved now is made again, on
    // the file as it is then, at the next change that can.
    pending_.push_back(change);
    QList<ShortlistEntry> entries = file_;
    for (const auto &pending : pending_) pending(entries);
    if (entries != entries_) Show(entries);
    QString why;
    if (!locked) why = "另一個 Norvessa 選名視窗正在寫入它";
    if (blocked_) why = "它無法讀取，也無法移到一旁，不寫入以免覆蓋";
    if (why.isEmpty() && entries == file_ && !saved_.isEmpty()) {
        pending_.clear();
        return true;
    }
    const QByteArray text = Encode(entries);
    if (why.isEmpty() && WriteWhole(path_, text, &why)) {
        saved_ = text;
        file_ = entries;
        pending_.clear();
        Watch();
        return true;
    }
    emit SaveFailed(why);
    return false;
}

void Shortlist::Show(const QList<ShortlistEntry> &entries) {
    const auto sameNames = [&] {
        if (entries.size() != entries_.size()) return false;
        for (qsizetype row = 0; row < entries.size(); ++row) {
            if (entries[row].name != entries_[row].name || entries[row].standard != entries_[row].standard) return false;
        }
        return true;
    };
    // Only a note changed: the rows stay, and a view keeps its place among them.
    if (sameNames()) {
        entries_ = entries;
        if (!entries_.isEmpty()) emit dataChanged(index(0, kNoteColumn), index(rowCount() - 1, kNoteColumn));
    } else {
        beginResetModel();
        entries_ = entries;
        endResetModel();
    }
    emit Changed();
}

bool Shortlist::Toggle(const QString &name, analysis::StrokeStandard standard) {
    // Marked or unmarked as the user sees it, whatever another window did meanwhile.
    const bool mark = IndexOf(name, standard) < 0;
    return Change([mark, key = Key{name, standard}](QList<ShortlistEntry> &entries) {
        const int row = Find(entries, key);
        if (mark && row < 0) entries.append({key.name, key.standard, {}});
        if (!mark && row >= 0) entries.removeAt(row);
    });
}

bool Shortlist::Remove(int row) {
    if (row < 0 || row >= entries_.size()) return false;
    return Change([key = KeyOf(row)](QList<ShortlistEntry> &entries) {
        if (const int at = Find(entries, key); at >= 0) entries.removeAt(at);
    });
}

bool Shortlist::Move(int row, int to) {
    if (row < 0 || row >= entries_.size() || to < 0 || to >= entries_.size() || row == to) return false;
    // The name goes to where the one now at that row is, in the list as the file holds it.
    return Change([key = KeyOf(row), there = KeyOf(to)](QList<ShortlistEntry> &entries) {
        const int from = Find(entries, key), at = Find(entries, there);
        if (from >= 0 && at >= 0) entries.move(from, at);
    });
}

bool Shortlist::SetNote(int row, const QString &note) {
    if (row < 0 || row >= entries_.size()) return false;
    return Change([key = KeyOf(row), note](QList<ShortlistEntry> &entries) {
        if (const int at = Find(entries, key); at >= 0) entries[at].note = note;
    });
}

std::optional<int> Shortlist::Import(const QString &path, QString *why) {
    const std::optional<QByteArray> text = ReadAll(path, why);
    if (!text) *why = "沒有這個檔案";
    if (!why->isEmpty()) return std::nullopt;
    const std::optional<QList<ShortlistEntry>> imported = Decode(*text, why);
    if (!imported) return std::nullopt;
    const qsizetype before = entries_.size();
    const bool saved = Change([imported = *imported](QList<ShortlistEntry> &entries) {
        for (const ShortlistEntry &entry : imported) {
            if (const int at = Find(entries, {entry.name, entry.standard}); at < 0)
                entries.append(entry);
            else if (entries[at].note.isEmpty())
                entries[at].note = entry.note;  // a note from the other computer, where this one has none
        }
    });
    if (!saved) return std::nullopt;
    return static_cast<int>(entries_.size() - before);
}

bool Shortlist::Export(const QString &path, QString *why) const { return WriteWhole(path, Encode(entries_), why); }

int Shortlist::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : static_cast<int>(entries_.size()); }

int Shortlist::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : name_columns::Count() + kStandardColumn;
}

QVariant Shortlist::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= entries_.size()) return {};
    const ShortlistEntry &entry = entries_[index.row()];
    switch (index.column()) {
        case kNoteColumn:
            if (role == Qt::DisplayRole || role == Qt::EditRole) return entry.note;
            if (role == Qt::ToolTipRole) return "附註：按兩下或 F2 編輯";
            return {};
        case kStandardColumn:
            if (role == Qt::DisplayRole) return StandardText(entry.standard);
            if (role == Qt::TextAlignmentRole) return Qt::AlignCenter;
            return {};
        default: {
            if (index.column() == kNameColumn && role == Qt::FontRole) return KaiFont(20);  // as the name is printed
            const int column = index.column() == kNameColumn ? kNameOfName : NameColumnOf(index.column());
            return name_columns::Data(name_columns::RowOf(entry.name, entry.standard), column, role);
        }
    }
}

bool Shortlist::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (!index.isValid() || index.column() != kNoteColumn || role != Qt::EditRole) return false;
    return SetNote(index.row(), value.toString().simplified());
}

Qt::ItemFlags Shortlist::flags(const QModelIndex &index) const {
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = QAbstractTableModel::flags(index) | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (index.column() == kNoteColumn) flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant Shortlist::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    switch (section) {
        case kNameColumn: return name_columns::HeaderData(kNameOfName, role);
        case kNoteColumn: return role == Qt::DisplayRole ? QVariant("附註") : QVariant();
        case kStandardColumn: return role == Qt::DisplayRole ? QVariant("筆畫標準") : QVariant();
        default: return role == Qt::InitialSortOrderRole ? QVariant() : name_columns::HeaderData(NameColumnOf(section), role);
    }
}
