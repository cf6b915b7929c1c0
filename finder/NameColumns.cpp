#include "NameColumns.h"

#include "Grids.h"
#include "Luck.h"
#include "Readings.h"
#include "Rows.h"

namespace name_columns {

namespace {

const QString kHeaders[] = {"姓名", "姓", "名一", "名二", "天格", "地格", "人格", "總格", "外格", "三才", "吉數",
                            "注音", "聲調", "諧音"};
static_assert(std::size(kHeaders) == kCount);
// The engine sorts by the same columns.
static_assert(kSanCai == static_cast<int>(analysis::CandidateColumn::SanCai) &&
              kLuckyGrids == static_cast<int>(analysis::CandidateColumn::LuckyGrids) &&
              kReadings == static_cast<int>(analysis::CandidateColumn::Reading) &&
              kPun == static_cast<int>(analysis::CandidateColumn::UnfortunateWord));

QString GradeText(std::optional<analysis::Grade> grade) {
    return grade ? ' ' + QString::fromUtf8(analysis::Utf8NameOf(*grade)) : QString();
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

QVariant HeaderData(int column, int role) {
    if (column < 0 || column >= kCount) return {};
    switch (role) {
        case Qt::DisplayRole: return kHeaders[column];
        // A first click on 三才, 吉數 or 諧音 ranks the best first, whatever the
        // style's habit: 吉 before 凶, the most lucky grids first, no unfortunate word first.
        case Qt::InitialSortOrderRole:
            return column == kSanCai || column == kLuckyGrids || column == kPun ? QVariant(Qt::AscendingOrder) : QVariant();
        case Qt::ToolTipRole:
            if (column == kSanCai) return "三才：天格、地格、人格之五行（天、人、地）與其吉凶";
            if (column == kLuckyGrids) return "五格中吉數（81 數理為吉）之個數";
            if (column == kReadings) return "注音（台灣讀音）；* 為多音字，其他讀音見提示";
            if (column == kTones) return "各字聲調與平仄（一、二聲為平，三、四聲與輕聲為仄）";
            if (column == kPun) return "名字讀來像的不雅詞語（不計聲調）";
            if (column >= kFirstGrid) return "數、五行與 81 數理之吉凶";
            return {};
        default: return {};
    }
}

QVariant Data(const analysis::Candidate &candidate, int column, int role) {
    if (role == Qt::TextAlignmentRole)
        return column == kName ? QVariant(Qt::AlignLeft | Qt::AlignVCenter) : QVariant(Qt::AlignCenter);
    if (role == Qt::ToolTipRole && column == kReadings) {
        const std::string others = analysis::PolyphonicText(Spoken(candidate));
        return others.empty() ? QVariant() : QVariant("多音字　" + QString::fromStdString(others));
    }
    if (role != Qt::DisplayRole) return {};
    const analysis::NameAnalysis &analysis = candidate.analysis;
    switch (column) {
        case kName: return NameOf(candidate);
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
            if (column < kFirstGrid || column >= kSanCai) return {};
            const auto grid = static_cast<std::size_t>(column - kFirstGrid);
            return QString::number(analysis.Grids[grid]) + ' ' +
                   QString::fromUtf8(analysis::Utf8ElementOfDigit(analysis.Digits[grid])) +
                   GradeText(analysis::GradeOfNumber(analysis.Grids[grid]));
        }
    }
}

QString NameOf(const analysis::Candidate &candidate) {
    return QString::fromUcs4(candidate.characters.data(), static_cast<qsizetype>(candidate.characters.size()));
}

analysis::Candidate CandidateOf(const QString &name, analysis::StrokeStandard standard) {
    analysis::Candidate candidate{};
    const QList<uint> characters = name.toUcs4();
    for (std::size_t at = 0; at < candidate.characters.size() && at < std::size_t(characters.size()); ++at)
        candidate.characters[at] = static_cast<char32_t>(characters[static_cast<qsizetype>(at)]);
    const auto count = [&](std::size_t at) { return analysis::CountStrokes(candidate.characters[at], standard).strokes; };
    candidate.analysis = analysis::ComputeGrids(count(0), count(1), count(2));
    return candidate;
}

}  // namespace name_columns
