#include "ResultsModel.h"

#include "Controls.h"
#include "Rows.h"

namespace {

// The columns as norvessa-names' table heads them.
const QString kHeaders[] = {"姓名", "姓", "名一", "名二", "天格", "地格", "人格", "總格", "外格"};
constexpr int kColumns = std::size(kHeaders);

QString Characters(const analysis::Candidate &candidate) {
    return QString::fromUcs4(candidate.characters.data(), static_cast<qsizetype>(candidate.characters.size()));
}

}  // namespace

void ResultsModel::SetCandidates(std::shared_ptr<analysis::Candidates> candidates) {
    beginResetModel();
    candidates_ = std::move(candidates);
    if (candidates_) {
        if (sortColumn_ < 0)
            candidates_->Unsort();
        else
            candidates_->Sort(static_cast<analysis::CandidateColumn>(sortColumn_), sortOrder_ == Qt::DescendingOrder);
    }
    endResetModel();
}

int ResultsModel::rowCount(const QModelIndex &parent) const {
    if (parent.isValid() || !candidates_) return 0;
    // A view counts its rows in an int; more names than that are not shown.
    return static_cast<int>(std::min<std::size_t>(candidates_->Size(), INT_MAX));
}

int ResultsModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant ResultsModel::data(const QModelIndex &index, int role) const {
    if (!candidates_ || !index.isValid()) return {};
    if (role == Qt::TextAlignmentRole)
        return index.column() == 0 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter) : QVariant(Qt::AlignCenter);
    if (role != Qt::DisplayRole) return {};
    const analysis::Candidate candidate = candidates_->At(static_cast<std::size_t>(index.row()));
    const analysis::NameAnalysis &analysis = candidate.analysis;
    switch (index.column()) {
        case 0: return Characters(candidate);
        case 1: return analysis.SurnameStrokes;
        case 2: return analysis.Given1Strokes;
        case 3: return analysis.Given2Strokes;
        default: {
            const auto grid = static_cast<std::size_t>(index.column() - 4);
            return QString::number(analysis.Grids[grid]) + ' ' +
                   QString::fromUtf8(analysis::Utf8ElementOfDigit(analysis.Digits[grid]));
        }
    }
}

QVariant ResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns) return {};
    return kHeaders[section];
}

void ResultsModel::sort(int column, Qt::SortOrder order) {
    sortColumn_ = column;
    sortOrder_ = order;
    SetCandidates(std::move(candidates_));
}

QString ResultsModel::Name(int row) const {
    return candidates_ ? Characters(candidates_->At(static_cast<std::size_t>(row))) : QString();
}

void ResultsModel::AppendRow(std::string &text, int row, char separator) const {
    const analysis::Candidate candidate = candidates_->At(static_cast<std::size_t>(row));
    text += Characters(candidate).toStdString();
    analysis::AppendRowTail(text, candidate.analysis, separator);
}

QByteArray ResultsModel::Text(const QList<int> &rows, char separator) const {
    std::string text = analysis::RowHeader(separator);
    for (const int row : rows) AppendRow(text, row, separator);
    return QByteArray::fromStdString(text);
}

bool ResultsModel::WriteAll(QIODevice &device, char separator) const {
    std::string text = analysis::RowHeader(separator);
    const auto write = [&] {
        const bool written = device.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
        text.clear();
        return written;
    };
    for (int row = 0; row < rowCount(); ++row) {
        AppendRow(text, row, separator);
        if (text.size() >= (1 << 16) && !write()) return false;
    }
    return write();
}
