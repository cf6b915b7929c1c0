#pragma once
// The fields of a name: every value that anything writes or shows of a name
// (norvessa-names' TSV, JSON Lines and table, the finder's results and
// shortlist, the printed page, the export), each defined once here: its key,
// its heading, its tooltip, how a first sort orders it, whether it follows
// from the stroke counts alone, how wide it is and where each view shows it;
// and one function giving its text. A field added later is a row in the
// table of NameFields.cpp and a case in its text.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Candidates.h"
#include "Classics.h"
#include "CompoundSurnames.h"
#include "Grids.h"
#include "Readings.h"
#include "Romanization.h"
#include "Strokes.h"
#include "TaigiPuns.h"
#include "TextBuffer.h"

namespace analysis {

struct NameCharacter;
struct UnfitCharacter;

// In the order of norvessa-names' TSV columns.
enum class Field : std::uint8_t {
    Name,
    SurnameStrokes, Given1Strokes, Given2Strokes,
    HeavenGrid, GroundGrid, PersonGrid, TotalGrid, OuterGrid,
    HeavenDigit, GroundDigit, PersonDigit, TotalDigit, OuterDigit,
    HeavenElement, GroundElement, PersonElement, TotalElement, OuterElement,
    HeavenGrade, GroundGrade, PersonGrade, TotalGrade, OuterGrade,
    SanCai, SanCaiGrade, LuckyGrids,
    Zhuyin, Tones, Levels, Polyphonic, UnfortunateWord,
    Meanings, Sex, Unfit,
    Popular, Source,
    Surname2Strokes, Shape,  // of names of every shape, after the columns of three-character names
    Romanization,
    Taigi,
    TaigiUnfortunateWord,  // heard in 台語 (TaigiPuns.h)
    Sources, SourceCount,  // in JSON alone
};
inline constexpr std::size_t kFieldCount = static_cast<std::size_t>(Field::SourceCount) + 1;

constexpr std::size_t Index(Field field) { return static_cast<std::size_t>(field); }
// A grid's own fields, by GridKind.
constexpr Field GridField(GridKind grid) { return static_cast<Field>(Index(Field::HeavenGrid) + Index(grid)); }
constexpr Field ElementField(GridKind grid) { return static_cast<Field>(Index(Field::HeavenElement) + Index(grid)); }

// How the two grids of the given characters are named. This system's window
// names the surname + the first given character 地格 and the two given
// characters 人格 (Window, its own naming); Taiwan's 姓名學, its masters and
// parents name them the other way (Common: 人格 = 姓 + 名一, 主運; 地格 =
// 名一 + 名二). The grids are the same either way, and so is 三才; only their
// names, keys and headings change.
enum class GridNaming { Window, Common };
// The field whose names (key, heading, JSON key) a field goes by in that
// naming: under Common, each field of GridKind::Ground goes by its Person
// twin's and the other way round; every other field by its own.
Field NamedAs(Field field, GridNaming naming);
// A grid's heading in that naming: "人格" for GridKind::Ground under Common.
std::string_view GridHeading(GridKind grid, GridNaming naming);
// What a grid sums, as a tooltip says it: "人格：姓＋名一，主運".
std::string_view GridSum(GridKind grid, GridNaming naming);

// A name's luck in one line, as the printed page tells a family: how many of
// the five grids are 吉, 半吉 and 凶, the 凶 ones named with their numbers
// (天格 follows from the surname alone, so it says so), then 三才:
// "五格 4 吉 1 凶（凶：天格 12，由姓氏決定），三才 木土木 吉".
std::string LuckVerdict(const NameAnalysis &analysis, GridNaming naming);

// The views that show fields in columns: norvessa-names' aligned table, and
// the finder's tables (the results, the shortlist and the printed page).
enum class View { Table, Finder };

// Where a view shows a field: in a column of its own, after the text of
// another field's column (a space between), or not at all.
struct Shown {
    enum How : std::uint8_t { Own, After, Nowhere } how = Own;
    Field column = Field::Name;  // for After
};

// How a field is written in JSON: a number (null where it is empty, as a
// single given name's second count is), a string, a string that is null
// where it is empty, or its text as it stands, which is JSON itself (an array).
enum class JsonType : std::uint8_t { Number, String, StringOrNull, Json };

// In the order its table reads, a row a field: a few dozen rows, whose padding costs nothing.
struct FieldInfo {  // NOLINT(clang-analyzer-optin.performance.Padding)
    Field field;
    std::string_view key;             // its TSV column
    std::string_view jsonGroup = {};  // the JSON object that holds it, "" for the row itself
    std::string_view jsonKey;
    JsonType jsonType;
    std::string_view heading;         // as a table heads its column
    std::string_view tooltip = {};    // a finder column's, "" for none
    bool bestFirst = false;           // a first sort ranks the best first, ascending
    bool strokesOnly = false;         // follows from the three stroke counts alone
    CandidateColumn sort;             // the engine's order that sorts by it
    int cells = 0;                    // a terminal table's column width, in cells
    std::string_view widest = {};     // a finder column as wide as this text
    Shown table = {}, finder = {};    // a column of its own unless the row says otherwise
    bool jsonOnly = false;            // in JSON alone: no TSV column (such fields stand last), no view's
};

// Every field, in the order of the enum.
std::span<const FieldInfo, kFieldCount> Fields();
inline const FieldInfo &InfoOf(Field field) { return Fields()[Index(field)]; }

// A view's columns: each named by the field it shows first, with the fields
// shown after it.
struct ViewColumn {
    Field field;
    std::vector<Field> parts;  // field first
};
const std::vector<ViewColumn> &ColumnsOf(View view);
// Where a field's own column stands in a view, or -1.
int ColumnOf(View view, Field field);

// What the fields of a name read of one of its characters at its place (0
// the surname, which may read otherwise), looked up once: a run over many
// names meets a few thousand characters and keeps these for each, so that a
// row finds all it needs of a character in one place.
struct CharacterParts {
    CharacterSound sound;
    const NameCharacter *known = nullptr;   // its row among the name characters
    const UnfitCharacter *unfit = nullptr;  // why it is unfit, where it is
    bool beginsPopular = false;             // the first of some popular given name
    const RomanizedSyllable *spelt = nullptr;  // its syllable's passport spellings, null for none
    TaigiPunSyllable taigiSyllable = 0;        // its 台語 syllable as a pun hears it, 0 for none

    // Its share of the name's texts, made once: its reading, tone and 平仄
    // (Readings.h), a given character's after the separator that stands
    // before it; and its notes after the character (CharacterNotes.h): its
    // other readings, its gloss and why it is unfit, empty for none; its
    // 台語 syllable as a name writes it within and at the head of its part
    // of the name ("tân", "Tân"), both empty where it has none (Taigi.h);
    // its syllable's passport spellings, one a system in RomanizationSystem's
    // order (Romanization.h); then TextBuffer::kPadding bytes, so that a
    // writer may copy any piece with TextBuffer::PutPadded.
    enum Piece : std::uint8_t { Reading, Tone, Level, OtherReadings, Gloss, WhyUnfit, Taigi, TaigiHead, Spelling };
    static constexpr std::size_t kPieces = Spelling + kRomanizationSystems;
    std::string_view PieceOf(Piece piece) const {
        return {text.data() + ends[piece], static_cast<std::size_t>(ends[piece + 1] - ends[piece])};
    }
    std::string_view SpellingIn(RomanizationSystem system) const {
        return PieceOf(static_cast<Piece>(Spelling + static_cast<std::size_t>(system)));
    }
    std::string text;
    std::array<std::uint16_t, kPieces + 1> ends{};  // where each piece begins in text, then where the last ends
};
CharacterParts PartsOf(char32_t character, std::size_t at);
// A character of a two-character surname, at 0 or 1: read as a surname, as
// the table of compound surnames reads it where it is one of the table's.
CharacterParts PartsOfSurname(char32_t character, std::size_t at, const CompoundSurname *compound);

// A name in one stroke standard, as its fields are made from: its two to
// four characters as analysed, its shape, its analysis and how it sounds,
// looked up once.
class NameRow {
public:
    using Parts = std::array<const CharacterParts *, 4>;
    // Of an analysis that outlives the row, a single surname's; utf8, where
    // given, is the name as UTF-8, the characters' own; parts, where given,
    // its characters' parts at their places, which outlive it too.
    NameRow(std::u32string_view characters, const NameAnalysis &analysis, std::string_view utf8 = {},
            const Parts &parts = {});
    // The same of a name of any shape, whose characters are its shape's.
    NameRow(std::u32string_view characters, const ShapedAnalysis &analysis, std::string_view utf8 = {},
            const Parts &parts = {});
    // Counted in that standard, the surname of its first surnameSize characters.
    NameRow(std::u32string_view characters, StrokeStandard standard, std::size_t surnameSize = 1);
    NameRow(const NameRow &) = delete;
    NameRow &operator=(const NameRow &) = delete;

    std::u32string_view Characters() const { return {characters_.data(), size_}; }
    std::string_view Utf8() const { return utf8_; }
    const NameAnalysis &Analysis() const { return *analysis_; }
    NameShape Shape() const { return shape_; }
    std::size_t SurnameSize() const { return SurnameSizeOf(shape_); }
    std::u32string_view Given() const { return Characters().substr(std::min(SurnameSize(), size_)); }
    // The second surname character's count, 0 for a single surname.
    std::int32_t Surname2Strokes() const { return surname2Strokes_; }
    // A character's parts, looked up at the first call where not given.
    const CharacterParts &PartAt(std::size_t at) const {
        if (!parts_[at]) Parted();
        return *parts_[at];
    }
    // Its readings and unfortunate word, found at the first call.
    const NameSound &Sound() const { return sound_ ? *sound_ : Sounded(); }
    // The unfortunate word it sounds like, "" for none.
    std::string_view UnfortunateWord() const;
    // The 台語 word it is heard as, null for none.
    const TaigiUnfortunateWord *TaigiPun() const;
    // A name taken from a line (取自詩句) has its source in that line.
    void SetFromLine(const FromLine *line) { fromLine_ = line; }
    const FromLine *TakenFrom() const { return fromLine_; }
    // The system its passport spelling is written in, 漢語拼音 unless set:
    // each writer and view sets its own, so that none changes another's.
    void SetRomanization(RomanizationSystem system) { romanization_ = system; }
    RomanizationSystem Romanization() const { return romanization_; }

private:
    std::array<char32_t, 4> characters_{};
    std::size_t size_ = 0;
    NameShape shape_ = NameShape::SingleDouble;
    std::int32_t surname2Strokes_ = 0;
    std::optional<NameAnalysis> own_;  // counted here; a row of a table borrows its analysis
    const NameAnalysis *analysis_ = nullptr;
    std::string_view utf8_;
    const FromLine *fromLine_ = nullptr;
    RomanizationSystem romanization_ = RomanizationSystem::Pinyin;
    void Parted() const;
    const NameSound &Sounded() const;
    mutable Parts parts_{};
    mutable std::unique_ptr<std::array<CharacterParts, 4>> ownParts_;  // where not given
    mutable std::optional<NameSound> sound_;
};

// A field's text for a name, in UTF-8: numbers in decimal, a grade or the
// unfortunate word empty for none; to a std::string or a TextBuffer. The
// source is empty where the index of the classics cannot be read: a writer
// that shows it asks Classics::Shared() first.
template <typename Text>
void AppendText(Text &out, Field field, const NameRow &row);
std::string TextOf(Field field, const NameRow &row);
// Its 注音 as the finder shows it, each 多音字 marked: "ㄔㄣˊ* ㄓˋ ㄏㄠˊ".
std::string MarkedReadingsText(const NameRow &row);

// A name's sources: how many phrases of the classics hold its two given
// characters in its order, and the first of them, as many as asked for, in
// the order of Classics::LinesOf (those that honour the name first); of a
// name taken from a line, that line's source alone, never judged. None where
// the index of the classics cannot be read.
struct ClassicSource {
    std::string text;      // as the 出處 field says it: 《詩經·邶風·靜女》「靜女其姝」
    std::string sentence;  // its phrase within its sentence (SentenceText), as a tooltip and the page show it
    std::string work, parts, phrase;  // of a typed line that the index does not know, its phrase alone
    bool honours = true;
};
struct NameSources {
    std::size_t count = 0;
    std::vector<ClassicSource> first;
};
// How many a tooltip and JSON list.
inline constexpr std::size_t kSourcesListed = 10;
NameSources SourcesOf(const NameRow &row, std::size_t most);
// The texts of a run of fields, each after the separator: a row's fields
// are written a run at a time.
template <typename Text>
void AppendTexts(Text &out, std::span<const FieldInfo> fields, const NameRow &row, char separator);
// A view column's text: its fields' texts, the empty ones left out, a space between.
void AppendText(std::string &out, const ViewColumn &column, const NameRow &row);

// The TSV or CSV header, with its line end, and a name's line.
std::string RowHeader(char separator, GridNaming naming = GridNaming::Window);
void AppendRow(std::string &out, const NameRow &row, char separator);

}  // namespace analysis
