#include "NameFields.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "CharacterNotes.h"
#include "Cp950.h"
#include "Luck.h"
#include "NameCharacters.h"
#include "PopularNames.h"

namespace analysis {
namespace {

constexpr Shown kOwn{Shown::Own}, kNowhere{Shown::Nowhere};
constexpr Shown After(Field column) { return {Shown::After, column}; }

using F = Field;
using C = CandidateColumn;
using J = JsonType;

// clang-format off
// field, TSV key, JSON group and key and type, heading, tooltip, best first, strokes only, sort,
// terminal cells, the finder's widest text, where the table and the finder show it.
constexpr FieldInfo kFields[] = {
    {F::Name, "name", "", "name", J::String, "姓名", "", false, false, C::Name, 6, "歐陽大", kOwn, kOwn},
    {F::SurnameStrokes, "surname_strokes", "strokes", "surname", J::Number, "姓", "", false, true, C::SurnameStrokes, 4, "名一", kOwn, kOwn},
    {F::Given1Strokes, "given1_strokes", "strokes", "given1", J::Number, "名一", "", false, true, C::Given1Strokes, 4, "名一", kOwn, kOwn},
    {F::Given2Strokes, "given2_strokes", "strokes", "given2", J::Number, "名二", "", false, true, C::Given2Strokes, 4, "名一", kOwn, kOwn},

    {F::HeavenGrid, "heaven", "grids", "heaven", J::Number, "天格", "數、五行與 81 數理之吉凶", false, true, C::Heaven, 6, "99 水 半吉", kOwn, kOwn},
    {F::GroundGrid, "ground", "grids", "ground", J::Number, "地格", "數、五行與 81 數理之吉凶", false, true, C::Ground, 6, "99 水 半吉", kOwn, kOwn},
    {F::PersonGrid, "person", "grids", "person", J::Number, "人格", "數、五行與 81 數理之吉凶", false, true, C::Person, 6, "99 水 半吉", kOwn, kOwn},
    {F::TotalGrid, "total", "grids", "total", J::Number, "總格", "數、五行與 81 數理之吉凶", false, true, C::Total, 6, "99 水 半吉", kOwn, kOwn},
    {F::OuterGrid, "outer", "grids", "outer", J::Number, "外格", "數、五行與 81 數理之吉凶", false, true, C::Outer, 6, "99 水 半吉", kOwn, kOwn},

    {F::HeavenDigit, "heaven_digit", "digits", "heaven", J::Number, "天格個位", "", false, true, C::Heaven, 0, "", kNowhere, kNowhere},
    {F::GroundDigit, "ground_digit", "digits", "ground", J::Number, "地格個位", "", false, true, C::Ground, 0, "", kNowhere, kNowhere},
    {F::PersonDigit, "person_digit", "digits", "person", J::Number, "人格個位", "", false, true, C::Person, 0, "", kNowhere, kNowhere},
    {F::TotalDigit, "total_digit", "digits", "total", J::Number, "總格個位", "", false, true, C::Total, 0, "", kNowhere, kNowhere},
    {F::OuterDigit, "outer_digit", "digits", "outer", J::Number, "外格個位", "", false, true, C::Outer, 0, "", kNowhere, kNowhere},

    {F::HeavenElement, "heaven_element", "elements", "heaven", J::String, "天格五行", "", false, true, C::Heaven, 0, "", After(F::HeavenGrid), After(F::HeavenGrid)},
    {F::GroundElement, "ground_element", "elements", "ground", J::String, "地格五行", "", false, true, C::Ground, 0, "", After(F::GroundGrid), After(F::GroundGrid)},
    {F::PersonElement, "person_element", "elements", "person", J::String, "人格五行", "", false, true, C::Person, 0, "", After(F::PersonGrid), After(F::PersonGrid)},
    {F::TotalElement, "total_element", "elements", "total", J::String, "總格五行", "", false, true, C::Total, 0, "", After(F::TotalGrid), After(F::TotalGrid)},
    {F::OuterElement, "outer_element", "elements", "outer", J::String, "外格五行", "", false, true, C::Outer, 0, "", After(F::OuterGrid), After(F::OuterGrid)},

    {F::HeavenGrade, "heaven_grade", "grades", "heaven", J::StringOrNull, "天格吉凶", "", false, true, C::Heaven, 8, "", kOwn, After(F::HeavenGrid)},
    {F::GroundGrade, "ground_grade", "grades", "ground", J::StringOrNull, "地格吉凶", "", false, true, C::Ground, 8, "", kOwn, After(F::GroundGrid)},
    {F::PersonGrade, "person_grade", "grades", "person", J::StringOrNull, "人格吉凶", "", false, true, C::Person, 8, "", kOwn, After(F::PersonGrid)},
    {F::TotalGrade, "total_grade", "grades", "total", J::StringOrNull, "總格吉凶", "", false, true, C::Total, 8, "", kOwn, After(F::TotalGrid)},
    {F::OuterGrade, "outer_grade", "grades", "outer", J::StringOrNull, "外格吉凶", "", false, true, C::Outer, 8, "", kOwn, After(F::OuterGrid)},

    {F::SanCai, "sancai", "sancai", "elements", J::String, "三才", "三才：天格、地格、人格之五行（天、人、地）與其吉凶", true, true, C::SanCai, 11, "水水水 半吉", kOwn, kOwn},
    {F::SanCaiGrade, "sancai_grade", "sancai", "grade", J::StringOrNull, "三才吉凶", "", true, true, C::SanCai, 0, "", After(F::SanCai), After(F::SanCai)},
    {F::LuckyGrids, "lucky_grids", "", "lucky_grids", J::Number, "吉數", "五格中吉數（81 數理為吉）之個數", true, true, C::LuckyGrids, 4, "名一", kOwn, kOwn},

    {F::Zhuyin, "zhuyin", "", "zhuyin", J::String, "注音", "注音（台灣讀音）；* 為多音字，其他讀音見提示", false, false, C::Reading, 20, "ㄓㄨㄤˋ* ㄒㄧㄠˇ ㄩㄥˇ*", kOwn, kOwn},
    {F::Tones, "tones", "", "tones", J::String, "聲調", "各字聲調與平仄（一、二聲為平，三、四聲與輕聲為仄）", false, false, C::Tones, 12, "2-4-2 平仄平", kOwn, kOwn},
    {F::Levels, "levels", "", "levels", J::String, "平仄", "", false, false, C::Tones, 0, "", After(F::Tones), After(F::Tones)},
    // The finder tells a name's 多音字 in its 注音's tooltip.
    {F::Polyphonic, "polyphonic", "", "polyphonic", J::String, "多音", "", false, false, C::Reading, 16, "", kOwn, kNowhere},
    {F::UnfortunateWord, "unfortunate_word", "", "unfortunate_word", J::StringOrNull, "諧音", "名字讀來像的不雅詞語（不計聲調）", true, false, C::UnfortunateWord, 6, "肚子疼", kOwn, kOwn},

    // What the given characters mean and whom they suit. The finder tells an
    // unfit character in the name's tooltip.
    {F::Meanings, "meanings", "", "meanings", J::String, "字義", "名字二字各自的字義", false, false, C::Meanings, 24, "珂：似玉美石、馬勒飾物；雋：才智出眾、意味深長", kOwn, kOwn},
    {F::Sex, "sex", "", "sex", J::StringOrNull, "性別", "名字二字合起來的性別傾向：男、女、皆可，或男女不一", false, false, C::Sex, 8, "男女不一", kOwn, kOwn},
    {F::Unfit, "unfit", "", "unfit", J::StringOrNull, "不宜", "不宜用於名字之字與其緣由", false, false, C::Unfit, 10, "", kOwn, kNowhere},

    // 菜市場名: how many bear the given name, where it is among the most common.
    {F::Popular, "popular", "", "popular", J::StringOrNull, "菜市場名", "名字是否為某年代最常見的十個名字之一（不計姓氏）與其人數；資料：內政部戶政司《全國姓名統計分析》112年版", false, false, C::Name, 28, "1981–1990 年出生男性第 10 名，9,999 人", kOwn, kOwn},

    // 出處: the first phrase of the classics that holds the two given characters in order.
    {F::Source, "source", "", "source", J::StringOrNull, "出處", "名字二字依序同見於古典詩文的一句：最早的出處，其餘見提示（詩經、楚辭、論語、孟子、大學、中庸、唐詩三百首、宋詞三百首）", false, false, C::Source, 30, "《詩經·小雅·鹿鳴之什》「呦呦鹿鳴」", kOwn, kOwn},
};
// clang-format on

constexpr bool InOrder() {
    for (std::size_t i = 0; i < std::size(kFields); ++i) {
        if (Index(kFields[i].field) != i) return false;
    }
    return std::size(kFields) == kFieldCount;
}
static_assert(InOrder(), "one row a field, in the enum's order");

// The writers copy what follows from the counts alone once for each three
// counts: those fields stand in one run, right after the name.
constexpr bool StrokesOnlyInOneRun() {
    std::size_t runs = 0;
    for (std::size_t i = 0; i < std::size(kFields); ++i) {
        if (kFields[i].strokesOnly && (i == 0 || !kFields[i - 1].strokesOnly)) ++runs;
    }
    return runs == 1 && !kFields[0].strokesOnly && kFields[1].strokesOnly;
}
static_assert(StrokesOnlyInOneRun());

template <typename Text>
void AppendNumber(Text &out, std::int32_t number) {
    char digits[16];
    const char *end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    out.append(digits, static_cast<std::size_t>(end - digits));
}

template <typename Text>
void AppendGrade(Text &out, std::optional<Grade> grade) {
    if (grade) out += Utf8NameOf(*grade);
}

std::vector<ViewColumn> MadeColumns(View view) {
    std::vector<ViewColumn> columns;
    for (const FieldInfo &info : kFields) {
        const Shown shown = view == View::Table ? info.table : info.finder;
        if (shown.how == Shown::Own) columns.push_back({info.field, {info.field}});
    }
    for (const FieldInfo &info : kFields) {
        const Shown shown = view == View::Table ? info.table : info.finder;
        if (shown.how != Shown::After) continue;
        for (ViewColumn &column : columns) {
            if (column.field == shown.column) column.parts.push_back(info.field);
        }
    }
    return columns;
}

}  // namespace

std::span<const FieldInfo, kFieldCount> Fields() { return std::span<const FieldInfo, kFieldCount>(kFields); }

const std::vector<ViewColumn> &ColumnsOf(View view) {
    static const std::vector<ViewColumn> table = MadeColumns(View::Table), finder = MadeColumns(View::Finder);
    return view == View::Table ? table : finder;
}

int ColumnOf(View view, Field field) {
    const std::vector<ViewColumn> &columns = ColumnsOf(view);
    for (std::size_t at = 0; at < columns.size(); ++at) {
        if (columns[at].field == field) return static_cast<int>(at);
    }
    return -1;
}

CharacterParts PartsOf(char32_t character, std::size_t at) {
    CharacterParts parts;
    parts.sound = Readings::Shared().SoundAt(character, at);
    if (at > 0) {
        parts.known = NameCharacterOf(character);
        parts.unfit = UnfitCharacterOf(character);
        parts.beginsPopular = BeginsPopularName(character);
    }
    const SoundKey *key = parts.sound.reading ? &parts.sound.key : nullptr;
    std::string &text = parts.text;
    const auto note = [&](std::string_view note) {
        if (!note.empty()) AppendCharacterNote(text, character, note);
    };
    const auto ended = [&](CharacterParts::Piece piece) { parts.ends[piece + 1] = static_cast<std::uint16_t>(text.size()); };
    // A given character's reading, tone and 平仄 always follow another's: each
    // with what stands between them, so that a row only puts them side by side.
    AppendReadingText(text += at > 0 ? kBetweenReadings : "", key);
    ended(CharacterParts::Reading);
    AppendToneText(text += at > 0 ? kBetweenTones : "", key);
    ended(CharacterParts::Tone);
    AppendLevelText(text += at > 0 ? kBetweenLevels : "", key);
    ended(CharacterParts::Level);
    note(OtherReadingsText(parts.sound.reading, key));
    ended(CharacterParts::OtherReadings);
    note(parts.known ? parts.known->gloss : std::string_view());
    ended(CharacterParts::Gloss);
    note(parts.unfit ? Utf8NameOf(parts.unfit->kind) : std::string_view());
    ended(CharacterParts::WhyUnfit);
    return parts;
}

NameRow::NameRow(std::u32string_view characters, const NameAnalysis &analysis, std::string_view utf8, const Parts &parts)
    : size_(std::min(characters.size(), characters_.size())), analysis_(&analysis), utf8_(utf8), parts_(parts) {
    std::copy_n(characters.begin(), size_, characters_.begin());
}

NameRow::NameRow(std::u32string_view characters, StrokeStandard standard)
    : size_(std::min(characters.size(), characters_.size())) {
    std::copy_n(characters.begin(), size_, characters_.begin());
    const auto count = [&](std::size_t at) { return at < size_ ? CountStrokes(characters_[at], standard).strokes : 0; };
    analysis_ = &own_.emplace(ComputeGrids(count(0), count(1), count(2)));
}

void NameRow::Parted() const {
    if (!ownParts_) ownParts_ = std::make_unique<std::array<CharacterParts, 3>>();
    for (std::size_t at = 0; at < parts_.size(); ++at) {
        if (parts_[at]) continue;
        if (at < size_) (*ownParts_)[at] = PartsOf(characters_[at], at);
        parts_[at] = &(*ownParts_)[at];
    }
}

const NameSound &NameRow::Sounded() const {
    std::array<CharacterSound, 3> sounds;
    for (std::size_t at = 0; at < size_; ++at) sounds[at] = PartAt(at).sound;
    return sound_.emplace(Readings::Shared().SoundOf(Characters(), {sounds.data(), size_}));
}

std::string_view NameRow::UnfortunateWord() const {
    if (sound_) return sound_->unfortunateWord;
    std::array<const CharacterSound *, 3> sounds{};
    for (std::size_t at = 0; at < size_; ++at) sounds[at] = &PartAt(at).sound;
    return Readings::Shared().UnfortunateWordOf({sounds.data(), size_});
}

namespace {

// The pieces of a name's characters from that place on, between each two
// that are there: a note is left out where a character has none, and a
// reading, tone or 平仄 is never empty.
template <typename Text>
[[gnu::always_inline]] inline void AppendPieces(Text &out, const NameRow &row, CharacterParts::Piece piece,
                                                std::size_t from, std::string_view between) {
    bool first = true;
    for (std::size_t at = from; at < row.Characters().size(); ++at) {
        const std::string_view text = row.PartAt(at).PieceOf(piece);
        if (text.empty()) continue;
        if (!std::exchange(first, false) && !between.empty()) out += between;
        out += text;
    }
}

template <typename Text>
[[gnu::always_inline]] inline void AppendFieldText(Text &out, Field field, const NameRow &row) {
    const NameAnalysis &analysis = row.Analysis();
    const std::size_t index = Index(field);
    const auto grid = [&](Field first) { return index - Index(first); };
    switch (field) {
        case F::Name:
            if (!row.Utf8().empty()) {
                out += row.Utf8();
            } else {
                for (const char32_t character : row.Characters()) AppendUtf8(out, character);
            }
            return;
        case F::SurnameStrokes: return AppendNumber(out, analysis.SurnameStrokes);
        case F::Given1Strokes: return AppendNumber(out, analysis.Given1Strokes);
        case F::Given2Strokes: return AppendNumber(out, analysis.Given2Strokes);
        case F::HeavenGrid: case F::GroundGrid: case F::PersonGrid: case F::TotalGrid: case F::OuterGrid:
            return AppendNumber(out, analysis.Grids[grid(F::HeavenGrid)]);
        case F::HeavenDigit: case F::GroundDigit: case F::PersonDigit: case F::TotalDigit: case F::OuterDigit:
            return AppendNumber(out, analysis.Digits[grid(F::HeavenDigit)]);
        case F::HeavenElement: case F::GroundElement: case F::PersonElement: case F::TotalElement: case F::OuterElement:
            out += Utf8NameOf(ElementNumberOfDigit(analysis.Digits[grid(F::HeavenElement)]));
            return;
        case F::HeavenGrade: case F::GroundGrade: case F::PersonGrade: case F::TotalGrade: case F::OuterGrade:
            return AppendGrade(out, GradeOfNumber(analysis.Grids[grid(F::HeavenGrade)]));
        case F::SanCai: out += Utf8NameOf(SanCaiOf(analysis)); return;
        case F::SanCaiGrade: return AppendGrade(out, SanCaiOf(analysis).grade);
        case F::LuckyGrids: return AppendNumber(out, LuckyGridCount(analysis));
        // Each character's share, made once for it.
        case F::Zhuyin: return AppendPieces(out, row, CharacterParts::Reading, 0, {});
        case F::Tones: return AppendPieces(out, row, CharacterParts::Tone, 0, {});
        case F::Levels: return AppendPieces(out, row, CharacterParts::Level, 0, {});
        case F::Polyphonic: return AppendPieces(out, row, CharacterParts::OtherReadings, 0, kBetweenNotes);
        case F::UnfortunateWord:
            if (const std::string_view word = row.UnfortunateWord(); !word.empty()) out += word;
            return;
        // Of the given characters, "志：志向；豪：豪傑".
        case F::Meanings: return AppendPieces(out, row, CharacterParts::Gloss, 1, kBetweenNotes);
        case F::Sex:
            if (row.Characters().size() == 3) out += Utf8NameOf(LeanOfGivenName(row.PartAt(1).known, row.PartAt(2).known));
            return;
        case F::Unfit: return AppendPieces(out, row, CharacterParts::WhyUnfit, 1, kBetweenNotes);
        case F::Popular:
            if (row.Characters().size() == 3 && row.PartAt(1).beginsPopular) {
                bool any = false;
                for (const PopularName &line : PopularLinesOf(row.Characters()[1], row.Characters()[2])) {
                    if (std::exchange(any, true)) out += std::string_view("；");
                    out += std::string_view(PopularLineText(line));
                }
            }
            return;
        case F::Source:
            if (const NameSources sources = SourcesOf(row, 1); !sources.first.empty()) out += std::string_view(sources.first.front());
            return;
    }
}

}  // namespace

template <typename Text>
void AppendText(Text &out, Field field, const NameRow &row) {
    AppendFieldText(out, field, row);
}

template <typename Text>
void AppendTexts(Text &out, std::span<const FieldInfo> fields, const NameRow &row, char separator) {
    for (const FieldInfo &info : fields) AppendFieldText(out += separator, info.field, row);
}

template void AppendText(std::string &, Field, const NameRow &);
template void AppendText(TextBuffer &, Field, const NameRow &);
template void AppendTexts(std::string &, std::span<const FieldInfo>, const NameRow &, char);
template void AppendTexts(TextBuffer &, std::span<const FieldInfo>, const NameRow &, char);

NameSources SourcesOf(const NameRow &row, std::size_t most) {
    NameSources sources;
    if (row.Characters().size() != 3 || most == 0) return sources;
    const char32_t first = row.Characters()[1], second = row.Characters()[2];
    // Read once for the process: a row asks for no more than a look at its bits.
    static const Classics *const classics = Classics::IfReadable();
    if (const FromLine *line = row.TakenFrom()) {
        if (std::string source = line->SourceOf(first, second, classics); !source.empty()) {
            sources.count = 1;
            sources.first.push_back(std::move(source));
        }
    } else if (classics) {
        const std::span<const std::uint32_t> lines = classics->LinesOf(first, second);
        sources.count = lines.size();
        for (std::size_t at = 0; at < std::min(lines.size(), most); ++at) sources.first.push_back(SourceText(classics->Line(lines[at])));
    }
    return sources;
}

std::string TextOf(Field field, const NameRow &row) {
    std::string text;
    AppendText(text, field, row);
    return text;
}

std::string MarkedReadingsText(const NameRow &row) {
    std::string text;
    for (std::size_t at = 0; at < row.Characters().size(); ++at) {
        const CharacterParts &parts = row.PartAt(at);
        text += parts.PieceOf(CharacterParts::Reading);
        if (parts.sound.reading && parts.sound.key.polyphonic) text += '*';
    }
    return text;
}

void AppendText(std::string &out, const ViewColumn &column, const NameRow &row) {
    for (const Field field : column.parts) {
        const std::size_t before = out.size();
        if (field != column.field) out += ' ';
        AppendText(out, field, row);
        if (out.size() == before + (field != column.field ? 1 : 0)) out.resize(before);  // empty: left out
    }
}

Field NamedAs(Field field, GridNaming naming) {
    if (naming == GridNaming::Window) return field;
    // Each grid's fields stand in runs of five in GridKind's order.
    for (const Field first : {F::HeavenGrid, F::HeavenDigit, F::HeavenElement, F::HeavenGrade}) {
        const std::size_t at = Index(field) - Index(first);
        if (Index(field) < Index(first) || at >= kGridCount) continue;
        if (at == Index(GridKind::Ground)) return static_cast<Field>(Index(first) + Index(GridKind::Person));
        if (at == Index(GridKind::Person)) return static_cast<Field>(Index(first) + Index(GridKind::Ground));
    }
    return field;
}

std::string_view GridHeading(GridKind grid, GridNaming naming) { return InfoOf(NamedAs(GridField(grid), naming)).heading; }

std::string_view GridSum(GridKind grid, GridNaming naming) {
    constexpr std::string_view kWindow[] = {"天格：姓＋1", "地格：姓＋名一，一般稱人格", "人格：名一＋名二，一般稱地格",
                                            "總格：三字筆畫之和", "外格：名二＋1"};
    constexpr std::string_view kCommon[] = {"天格：姓＋1（由姓氏決定）", "人格：姓＋名一，主運", "地格：名一＋名二，前運",
                                            "總格：三字筆畫之和，後運", "外格：名二＋1，副運"};
    return (naming == GridNaming::Window ? kWindow : kCommon)[Index(grid)];
}

std::string LuckVerdict(const NameAnalysis &analysis, GridNaming naming) {
    int counts[kGradeCount] = {};
    std::string unlucky;
    for (std::size_t grid = 0; grid < kGridCount; ++grid) {
        const std::optional<Grade> grade = GradeOfNumber(analysis.Grids[grid]);
        if (!grade) continue;
        ++counts[static_cast<std::size_t>(*grade)];
        if (*grade != Grade::Bad) continue;
        if (!unlucky.empty()) unlucky += "、";
        unlucky.append(GridHeading(static_cast<GridKind>(grid), naming)).append(" ").append(std::to_string(analysis.Grids[grid]));
        if (static_cast<GridKind>(grid) == GridKind::Heaven) unlucky += "，由姓氏決定";
    }
    std::string verdict = "五格";
    for (const Grade grade : {Grade::Good, Grade::Fair, Grade::Bad}) {
        if (const int count = counts[static_cast<std::size_t>(grade)])
            verdict.append(" ").append(std::to_string(count)).append(" ").append(Utf8NameOf(grade));
    }
    if (!unlucky.empty()) verdict.append("（凶：").append(unlucky).append("）");
    const SanCai sanCai = SanCaiOf(analysis);
    verdict.append("，三才 ").append(Utf8NameOf(sanCai));
    if (sanCai.grade) verdict.append(" ").append(Utf8NameOf(*sanCai.grade));
    return verdict;
}

std::string RowHeader(char separator, GridNaming naming) {
    std::string header;
    for (const FieldInfo &info : kFields)
        (header += header.empty() ? "" : std::string(1, separator)) += InfoOf(NamedAs(info.field, naming)).key;
    return header += '\n';
}

void AppendRow(std::string &out, const NameRow &row, char separator) {
    for (const FieldInfo &info : kFields) {
        if (info.field != F::Name) out += separator;
        AppendText(out, info.field, row);
    }
    out += '\n';
}

}  // namespace analysis
