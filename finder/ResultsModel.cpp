#include "ResultsModel.h"

#include "Controls.h"
#include "Luck.h"
#include "Readings.h"
#include "Rows.h"

namespace {

// The columns as norvessa-names' table heads them, each grid with its grade;
// then 三才 and 吉數, in the order of the engine's columns.
// then how the name sounds: 注音, tones and 平仄, and the unfortunate word it sounds like.
const QString kHeaders[] = {"姓名", "姓", "名一", "名二", "天格", "地格", "人格", "總格", "外格", "三才", "吉數",
                            "注音", "聲調", "諧音"};
constexpr int kColumns = std::size(kHeaders);
constexpr int kFirstGrid = 4, kSanCai = 9, kLuckyGrids = 10, kReadings = 11, kTones = 12, kPun = 13;
static_assert(kSanCai == static_cast<int>(analysis::CandidateColumn::SanCai) &&
              kLuckyGrids == static_cast<int>(analysis::CandidateColumn::LuckyGrids) &&
              kReadings == static_cast<int>(analysis::CandidateColumn::Reading) &&
              kPun == static_cast<int>(analysis::CandidateColumn::UnfortunateWord));

QString GradeText(std::optional<analysis::Grade> grade) {
    return grade ? ' ' + QString::fromUtf8(analysis::Utf8NameOf(*grade)) : QString();
}

QString Characters(const analysis::Candidate &candidate) {
    return QString::fromUcs4(candidate.characters.data(), static_cast<qsizetype>(candidate.characters.size()));
}

std::u32string_view Spoken(const analysis::Candidate &candidate) {
    return {candidate.characters.data(), candidate.characters.size()};
}

// The readings, each 多音字 marked *
QString MarkedReadings(const analysis::Candidate &candidate) {
    QStringList readings;
    for (std::size_t at = 0; at < candidate.characters.size(); ++at) {
        const analysis::CharacterReading *reading = analysis::Readings::Shared().OfNamePart(candidate.characters[at], at);
        if (!reading) {
            readings << "？";
            continue;
        }
        readings << QString::fromStdString(reading->reading.Text()) + (reading->others.empty() ? "" : "*");
    }
    return readings.join(' ');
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
    if (role != Qt::DisplayRole && !(role == Qt::ToolTipRole && index.column() == kReadings)) return {};
    const analysis::Candidate candidate = candidates_->At(static_cast<std::size_t>(index.row()));
    if (role == Qt::ToolTipRole) {
        const std::string others = analysis::PolyphonicText(Spoken(candidate));
        return others.empty() ? QVariant() : QVariant("多音字　" + QString::fromStdString(others));
    }
    const analysis::NameAnalysis &analysis = candidate.analysis;
    switch (index.column()) {
        case 0: return Characters(candidate);
        case 1: return analysis.SurnameStrokes;
        case 2: return analysis.Given1Strokes;
        case 3: return analysis.Given2Strokes;
        case kSanCai: return QString::fromStdString(analysis::Utf8TextOf(analysis::SanCaiOf(analysis)));
        case kLuckyGrids: return analysis::LuckyGridCount(analysis);
        case kReadings: return MarkedReadings(candidate);
        case kTones:
            return QString::fromStdString(analysis::TonesText(Spoken(candidate)) + ' ' + analysis::LevelsText(Spoken(candidate)));
        case kPun: return QString::fromUtf8(analysis::Readings::Shared().UnfortunateWord(Spoken(candidate)));
        default: {
            const auto grid = static_cast<std::size_t>(index.column() - kFirstGrid);
            return QString::number(analysis.Grids[grid]) + ' ' +
                   QString::fromUtf8(analysis::Utf8ElementOfDigit(analysis.Digits[grid])) +
                   GradeText(analysis::GradeOfNumber(analysis.Grids[grid]));
        }
    }
}

QVariant ResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumns) return {};
    switch (role) {
        case Qt::DisplayRole: return kHeaders[section];
        // A first click on 三才, 吉數 or 諧音 ranks the best first, whatever the
        // style's habit: 吉 before 凶, the most lucky grids first, no unfortunate word first.
        case Qt::InitialSortOrderRole:
            return section == kSanCai || section == kLuckyGrids || section == kPun ? QVariant(Qt::AscendingOrder)
                                                                                 : QVariant();
        case Qt::ToolTipRole:
            if (section == kSanCai) return "三才：天格、地格、人格之五行（天、人、地）與其吉凶";
            if (section == kLuckyGrids) return "五格中吉數（81 數理為吉）之個數";
            if (section == kReadings) return "注音（台灣讀音）；* 為多音字，其他讀音見提示";
            if (section == kTones) return "各字聲調與平仄（一、二聲為平，三、四聲與輕聲為仄）";
            if (section == kPun) return "名字讀來像的不雅詞語（不計聲調）";
            if (section >= kFirstGrid) return "數、五行與 81 數理之吉凶";
            return {};
        default: return {};
    }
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
    analysis::AppendSoundColumns(text, Spoken(candidate), separator);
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
