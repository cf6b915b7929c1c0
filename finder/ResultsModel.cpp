/*
 * Shows the candidate names as a table and writes them out as separated text. SetCandidates takes
 * the names with an optional recommended order and settles order_, the order the rows are shown
 * in; sort records the column and goes through SetCandidates again. Cells are not stored: data
 * builds a row's fields anew from its candidate whenever a view asks. The first column's star is
 * looked up in the shortlist, which the model watches for changes. Text and WriteRows share one
 * row writer, so copied and exported rows have the same form.
 */
#include "ResultsModel.h"

#include <algorithm>
#include <climits>

#include "NameColumns.h"
#include "NameFields.h"
#include "Shortlist.h"

namespace {

// A candidate's fields: a 單姓雙名 one's from its analysis as decided, one of
// another shape counted from its characters, the surname of its size, as the
// shortlist counts it.
analysis::NameRow RowOf(const analysis::Candidate &candidate, analysis::StrokeStandard standard) {
    if (candidate.shape == analysis::NameShape::SingleDouble) return name_columns::RowOf(candidate);
    return name_columns::RowOf(QString::fromStdU32String(candidate.Name()), standard,
                               analysis::SurnameSizeOf(candidate.shape));
}

// Appends to text without clearing it, so a caller can gather many rows in one buffer. The line
// and the romanization are set on the row first, as the text is made from it.
void AppendRow(std::string &text, const analysis::Candidate &candidate, analysis::StrokeStandard standard,
               const analysis::FromLine *line, analysis::RomanizationSystem romanization, char separator) {
    analysis::NameRow row = RowOf(candidate, standard);
    row.SetFromLine(line);
    row.SetRomanization(romanization);
    analysis::AppendRow(text, row, separator);
}

}  // namespace

ResultsModel::ResultsModel(const Shortlist *shortlist, QObject *parent)
    : QAbstractTableModel(parent), shortlist_(shortlist) {
    // A name marked or unmarked, here or in another window, changes its star.
    connect(shortlist_, &Shortlist::Changed, this, [this] {
        // An empty model is skipped, since its last row would be -1. No roles are named, so the
        // star, its spoken text and its tooltip are all refreshed.
        if (rowCount() > 0) emit dataChanged(index(0, kMarkColumn), index(rowCount() - 1, kMarkColumn));
    });
}

// The chosen sort outlives a change of candidates: sortColumn_ and sortOrder_ are applied to the
// new ones. Null candidates leave the order null too, and the table empty.
void ResultsModel::SetCandidates(std::shared_ptr<const analysis::Candidates> candidates,
                                 std::shared_ptr<const analysis::CandidateOrder> recommended) {
    beginResetModel();
    candidates_ = std::move(candidates);
    recommended_ = std::move(recommended);
    order_.reset();
    if (candidates_) {
        const name_columns::ColumnMap &columns = name_columns::ResultsColumns();
        // With no sortable column chosen, the recommended order stands, or else the list's own;
        // the sort direction plays no part here.
        if (sortColumn_ < 0 || sortColumn_ >= columns.Count() || columns.At(sortColumn_).own)
            order_ = recommended_ ? recommended_ : candidates_->ListOrder();
        else
            order_ = candidates_->Ordered(analysis::InfoOf(columns.At(sortColumn_).field).sort,
                                          sortOrder_ == Qt::DescendingOrder);
    }
    endResetModel();
}

int ResultsModel::rowCount(const QModelIndex &parent) const {
    if (parent.isValid() || !candidates_) return 0;
    // A view counts its rows in an int; more names than that are not shown.
    return static_cast<int>(std::min<std::size_t>(candidates_->Size(), INT_MAX));
}

int ResultsModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : name_columns::ResultsColumns().Count();
}

QVariant ResultsModel::data(const QModelIndex &index, int role) const {
    if (!candidates_ || !index.isValid()) return {};
    // A cell's tooltip, heard as its description too: its whole text, which
    // a narrow column cuts short, then what more it says.
    const auto told = [](const QString &text, const QString &more) {
        // The line break is put in only between two texts that both say something. If both are
        // empty the result is a null QVariant, so no empty tooltip is shown.
        const QString said = text.isEmpty() || more.isEmpty() ? text + more : text + '\n' + more;
        return said.isEmpty() ? QVariant() : QVariant(said);
    };
    const bool tip = role == Qt::ToolTipRole || role == Qt::AccessibleDescriptionRole;
    if (index.column() == kMarkColumn) {
        // The shortlist is asked by name, stroke standard and surname size together; a negative
        // index means the name is not in it.
        const bool marked = shortlist_->IndexOf(Name(index.row()), candidates_->Standard(), SurnameSize()) >= 0;
        const QString said = marked ? "已列入候選" : "未列入候選";
        if (tip) return told(said, "按一下、空白鍵或 Ctrl+D：列入或移出候選名單");
        switch (role) {
            case Qt::DisplayRole: return marked ? "★" : "☆";
            case Qt::AccessibleTextRole: return said;
            case Qt::TextAlignmentRole: return Qt::AlignCenter;
            default: return {};
        }
    }
    // Views ask for many roles per cell, such as fonts and colours; these leave before the row's
    // fields are worked out.
    if (role != Qt::DisplayRole && role != Qt::TextAlignmentRole && !tip) return {};
    const analysis::Candidate candidate = At(index.row());
    analysis::NameRow row = RowOf(candidate, candidates_->Standard());
    row.SetFromLine(candidates_->TakenFrom());  // its source in the line it was taken from
    row.SetRomanization(name_columns::Romanization());
    const name_columns::ColumnMap &columns = name_columns::ResultsColumns();
    if (tip)  // the columns' description is what their tooltip adds to the text
        return told(columns.Data(row, index.column(), Qt::DisplayRole).toString(),
                    columns.Data(row, index.column(), Qt::AccessibleDescriptionRole).toString());
    return columns.Data(row, index.column(), role);
}

QVariant ResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    return name_columns::ResultsColumns().HeaderData(section, role);
}

void ResultsModel::sort(int column, Qt::SortOrder order) {
    sortColumn_ = column;
    sortOrder_ = order;
    // The same candidates are handed back to be ordered anew, within a model reset, so a view's
    // selection does not survive a sort.
    SetCandidates(std::move(candidates_), std::move(recommended_));
}

QString ResultsModel::Name(int row) const {
    return candidates_ ? name_columns::NameOf(At(row)) : QString();
}

int ResultsModel::SurnameSize() const {
    return candidates_ ? static_cast<int>(analysis::SurnameSizeOf(candidates_->Shape())) : 1;
}

// Rows come out in the order given, after the header. Without candidates the list must be empty,
// and the header alone is returned.
QByteArray ResultsModel::Text(const QList<int> &rows, char separator) const {
    std::string text = analysis::RowHeader(separator, name_columns::Naming());
    for (const int row : rows)
        AppendRow(text, At(row), candidates_->Standard(), candidates_->TakenFrom(), name_columns::Romanization(), separator);
    return QByteArray::fromStdString(text);
}

// Naming and romanization are passed in, not read from the current settings, so one export keeps
// to one choice throughout. False means either cancelled or a failed write; whatever was already
// written stays in the device.
bool WriteRows(const analysis::Candidates &candidates, const analysis::CandidateOrder &order, QIODevice &device,
               char separator, analysis::GridNaming naming, analysis::RomanizationSystem romanization,
               const std::atomic<bool> &cancelled, const std::function<void(std::size_t rows)> &progress) {
    std::string text = analysis::RowHeader(separator, naming);
    const auto write = [&] {
        // A short write counts as a failure. The buffer is emptied either way, ready for the next
        // rows.
        const bool written = device.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
        text.clear();
        return written;
    };
    const std::size_t rows = std::min<std::size_t>(order.Size(), INT_MAX);
    for (std::size_t row = 0; row < rows; ++row) {
        AppendRow(text, candidates.At(order, row), candidates.Standard(), candidates.TakenFrom(), romanization, separator);
        // Rows are gathered to at least 65536 bytes before a write. Cancelling is noticed only at
        // these points and at the end, and progress is told the rows written so far: row 999
        // filling the buffer reports 1000.
        if (text.size() >= (1 << 16)) {
            if (cancelled || !write()) return false;
            progress(row + 1);
        }
    }
    // Writes what is left below the threshold, without a call to progress. With no rows this is
    // the header alone.
    return !cancelled && write();
}
