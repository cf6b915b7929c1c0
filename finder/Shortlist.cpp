/*
 * Presents the store's list as an editable table, holding a copy of the entries and an index of
 * their places. An edit becomes a function over a list of entries: Change hands it to the store,
 * and the list that comes back goes to Show if it differs from the one shown. Lists that arrive
 * later by the store's signals end in Show too. The functions find a name again by its text,
 * standard and surname size instead of by row number, because the list they are given may differ
 * from the one on screen.
 */
#include "Shortlist.h"

#include <QStandardPaths>
#include <algorithm>

#include "Controls.h"
#include "NameColumns.h"

Shortlist::Shortlist(QString path, QObject *parent)
    : QAbstractTableModel(parent), store_(new ShortlistStore(std::move(path), this)) {
    connect(store_, &ShortlistStore::Reread, this, &Shortlist::Show);
    connect(store_, &ShortlistStore::SetAside, this, &Shortlist::SetAside);
    // An equal list is not shown again, which would raise Changed for nothing, but Saved is passed
    // on either way.
    connect(store_, &ShortlistStore::Saved, this, [this](const ShortlistEntries &entries) {
        if (entries != entries_) Show(entries);
        emit Saved();
    });
    // Listeners hear of a failed later attempt by the same signal that Change emits for an
    // immediate one.
    connect(store_, &ShortlistStore::RetryFailed, this, &Shortlist::SaveFailed);
    connect(store_, &ShortlistStore::Loaded, this, [this](const ShortlistEntries &entries) {
        if (entries != entries_) Show(entries);
        emit Loaded();
    });
}

QString Shortlist::DefaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/shortlist.json";
}

int Shortlist::IndexOf(const QString &name, analysis::StrokeStandard standard, int surnameSize) const {
    return index_.Of(name, standard, surnameSize);
}

void Shortlist::Load() {
    if (const ShortlistEntries entries = store_->Load(); entries != entries_) Show(entries);
}

void Shortlist::StartLoading() { store_->StartLoading(); }
bool Shortlist::Loading() const { return store_->Loading(); }

// Success rests on the reason staying empty, so a change that found nothing to do also returns
// true. The list is shown before SaveFailed is emitted, so whoever handles the failure already
// sees the list the store returned.
bool Shortlist::Change(const ShortlistStore::Change &change) {
    QString why;
    if (const ShortlistEntries entries = store_->Apply(change, &why); entries != entries_) Show(entries);
    if (why.isEmpty()) return true;
    emit SaveFailed(why);
    return false;
}

void Shortlist::Show(const ShortlistEntries &entries) {
    // Order counts: A, B against B, A differs at row 0 and so resets the model.
    const auto sameNames = [&] {
        if (entries.size() != entries_.size()) return false;
        for (qsizetype row = 0; row < entries.size(); ++row) {
            if (entries[row].name != entries_[row].name || entries[row].standard != entries_[row].standard ||
                entries[row].surnameSize != entries_[row].surnameSize)
                return false;
        }
        return true;
    };
    // Only a note changed: the rows stay, and a view keeps its place among them.
    if (sameNames()) {
        // The index is left as it is: the names it is asked for, and their rows, have not changed.
        entries_ = entries;
        // Which notes differ is not tracked, so the whole column is announced: rows 0 to 2 for
        // three entries. With no entries the last row would be -1, hence the check.
        if (!entries_.isEmpty()) emit dataChanged(index(0, kNoteColumn), index(rowCount() - 1, kNoteColumn));
    } else {
        // Entries and index are replaced inside one reset, so that a view asking again when it
        // ends finds the two in agreement.
        beginResetModel();
        entries_ = entries;
        index_ = store_->IndexOf(entries_);
        endResetModel();
    }
    emit Changed();
}

// The reason must not be null, and should come in empty: its being empty afterwards is what counts
// as success.
bool Shortlist::SaveNow(QString *why) {
    if (const ShortlistEntries entries = store_->Save(why); entries != entries_) Show(entries);
    return why->isEmpty();
}

bool Shortlist::MoveTo(const QString &path, QString *why) {
    if (const ShortlistEntries entries = store_->MoveTo(path, why); entries != entries_) Show(entries);
    return why->isEmpty();
}

bool Shortlist::Toggle(const QString &name, analysis::StrokeStandard standard, int surnameSize) {
    // Marked or unmarked as the user sees it, whatever another window did meanwhile.
    const bool mark = IndexOf(name, standard, surnameSize) < 0;
    return Change([mark, name, standard, surnameSize](ShortlistEntries &entries) {
        const int row = shortlist_codec::Find(entries, name, standard, surnameSize);
        // A name already there is not added twice; a new one goes last, with an empty note.
        if (mark && row < 0) entries.append({name, standard, {}, surnameSize});
        if (!mark && row >= 0) entries.removeAt(row);
    });
}

bool Shortlist::Remove(int row) {
    // A row out of range is refused without SaveFailed, as nothing was tried.
    if (row < 0 || row >= entries_.size()) return false;
    // The entry is captured by copy, as Show may replace the list it came from.
    return Change([key = entries_[row]](ShortlistEntries &entries) {
        if (const int at = shortlist_codec::Find(entries, key.name, key.standard, key.surnameSize); at >= 0) entries.removeAt(at);
    });
}

bool Shortlist::Move(int row, int to) {
    if (row < 0 || row >= entries_.size() || to < 0 || to >= entries_.size() || row == to) return false;
    // The name goes to where the one now at that row is, in the list as the file holds it.
    return Change([key = entries_[row], there = entries_[to]](ShortlistEntries &entries) {
        const int from = shortlist_codec::Find(entries, key.name, key.standard, key.surnameSize),
                  at = shortlist_codec::Find(entries, there.name, there.standard, there.surnameSize);
        // With A, B, C, D shown, moving row 0 to 2 captures A and C. If the list given is X, A, B,
        // C, D, they are found at 1 and 3, and it becomes X, B, C, A, D. If either is gone,
        // nothing moves.
        if (from >= 0 && at >= 0) entries.move(from, at);
    });
}

bool Shortlist::SetNote(int row, const QString &note) {
    if (row < 0 || row >= entries_.size()) return false;
    return Change([key = entries_[row], note](ShortlistEntries &entries) {
        if (const int at = shortlist_codec::Find(entries, key.name, key.standard, key.surnameSize); at >= 0)
            entries[at].note = note;
    });
}

std::optional<int> Shortlist::Import(const QString &path, QString *why) {
    const std::optional<ShortlistEntries> imported = ShortlistStore::Read(path, why);
    if (!imported) return std::nullopt;
    return Import(*imported);
}

std::optional<int> Shortlist::Import(const ShortlistEntries &imported) {
    const qsizetype before = entries_.size();
    const bool saved = Change([imported](ShortlistEntries &entries) {
        // Built once, before the loop: names are only appended, so the places it gives stay right.
        const shortlist_codec::Index index(entries);
        for (const ShortlistEntry &entry : imported) {
            if (const int at = index.Of(entry.name, entry.standard, entry.surnameSize); at < 0)
                entries.append(entry);  // the imported list holds each name once
            else if (entries[at].note.isEmpty())
                entries[at].note = entry.note;  // a note from the other computer, where this one has none
        }
    });
    if (!saved) return std::nullopt;
    // Five shown and three imported, one of them already there, gives 7 - 5 = 2; a note filled in
    // adds nothing to the count.
    return static_cast<int>(entries_.size() - before);
}

QString Shortlist::WhyNotOpened(const ShortlistEntry &entry) {
    // Counted in code points, since a rare character can take two UTF-16 units in a QString.
    const auto surname = static_cast<std::size_t>(entry.surnameSize), size = static_cast<std::size_t>(entry.name.toUcs4().size());
    // Both sizes matter: 歐陽修 has three characters, but its surname takes two, so it is refused.
    if (surname == 1 && size == 3) return {};
    // The sizes are unsigned: for a name of one character with a surname size of two, min makes
    // this 1 - 1 = 0 instead of wrapping round.
    const std::string_view shape = analysis::Utf8NameOf(analysis::ShapeOf(surname, size - std::min(size, surname)));
    return QString("%1是%2：分析視窗只收單姓雙名（一字姓、兩字名），無法開啟")
        .arg(entry.name, QString::fromUtf8(shape.data(), static_cast<qsizetype>(shape.size())));
}

// Writes the list as shown, with changes the store has not saved yet.
bool Shortlist::Export(const QString &path, QString *why) const { return ShortlistStore::Write(path, entries_, why); }

int Shortlist::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : static_cast<int>(entries_.size()); }

int Shortlist::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : name_columns::ShortlistColumns().Count();
}

QVariant Shortlist::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= entries_.size()) return {};
    const ShortlistEntry &entry = entries_[index.row()];
    const name_columns::Column &column = name_columns::ShortlistColumns().At(index.column());
    if (column.own == name_columns::Own::Note) {
        if (role == Qt::DisplayRole || role == Qt::EditRole) return entry.note;
        // The note whole, however narrow its column.
        if (role == Qt::ToolTipRole) return entry.note.isEmpty() ? "附註：按兩下或 F2 編輯" : entry.note + "\n（按兩下或 F2 編輯）";
        return {};
    }
    if (column.own == name_columns::Own::Standard) {
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return name_columns::StandardText(entry.standard);
        if (role == Qt::TextAlignmentRole) return Qt::AlignCenter;
        return {};
    }
    if (index.column() == kNameColumn && role == Qt::FontRole) return KaiFont(20);  // as the name is printed
    // Worked out anew for each cell asked for; the romanization system is also read each time, not
    // kept with the entry.
    analysis::NameRow row = name_columns::RowOf(entry.name, entry.standard, static_cast<std::size_t>(entry.surnameSize));
    row.SetRomanization(name_columns::Romanization());
    // A name of another shape is not opened in the analysis window, which takes three characters: its cell says so.
    if (index.column() == kNameColumn && (role == Qt::ToolTipRole || role == Qt::AccessibleDescriptionRole)) {
        if (const QString why = WhyNotOpened(entry); !why.isEmpty()) {
            // The column's own text goes above the reason, unless it is empty or merely repeats
            // the name.
            const QString said = name_columns::ShortlistColumns().Data(row, index.column(), role).toString();
            return (said.isEmpty() || said == entry.name ? QString() : said + '\n') + why;
        }
    }
    return name_columns::ShortlistColumns().Data(row, index.column(), role);
}

bool Shortlist::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (!index.isValid() || index.column() != kNoteColumn || role != Qt::EditRole) return false;
    // Line breaks and runs of spaces become single spaces, and the ends are trimmed. The
    // dataChanged signal comes from Show, by way of Change.
    return SetNote(index.row(), value.toString().simplified());
}

Qt::ItemFlags Shortlist::flags(const QModelIndex &index) const {
    // An invalid index stands for the space outside the cells, which would otherwise take no drop.
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = QAbstractTableModel::flags(index) | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (index.column() == kNoteColumn) flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant Shortlist::headerData(int section, Qt::Orientation orientation, int role) const {
    // The list keeps the order the user gave it: no column sorts it.
    if (orientation != Qt::Horizontal || role == Qt::InitialSortOrderRole) return {};
    return name_columns::ShortlistColumns().HeaderData(section, role);
}
