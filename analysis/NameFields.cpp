/*
 * Turns a name into the texts of its fields, for the columns of two views, for separated rows and
 * for JSON. One constexpr table, kFields, says of each field its key, heading, type and place in a
 * view; the headers, the columns and the rows are loops over it, and static_asserts hold its
 * order. What depends on a single character is made once as a CharacterParts, a run of ready
 * pieces, and a NameRow puts its characters' pieces side by side. A NameRow makes the parts it was
 * not given when they are first needed, and keeps its sound once that is worked out.
 * AppendFieldText is the one switch from a field to its text, and the other writers go through it.
 */
#include "NameFields.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "CharacterNotes.h"
#include "Cp950.h"
#include "Luck.h"
#include "NameCharacters.h"
#include "PopularNames.h"
#include "Taigi.h"

namespace analysis {
namespace {

// How a view shows a field: not at all, or, with After, as a further part of another field's
// column.
constexpr Shown kNowhere{Shown::Nowhere};
constexpr Shown After(Field column) { return {Shown::After, column}; }

using F = Field;
using C = CandidateColumn;
using J = JsonType;

// clang-format off
// One row a field; what a row leaves out is as FieldInfo's defaults say: no
// JSON group, no tooltip, no best first, not of the counts alone, no width,
// and a column of its own in both views.
constexpr FieldInfo kFields[] = {
    {.field = F::Name, .key = "name", .jsonKey = "name", .jsonType = J::String, .heading = "姓名", .sort = C::Name, .cells = 6, .widest = "歐陽大"},
    {.field = F::SurnameStrokes, .key = "surname_strokes", .jsonGroup = "strokes", .jsonKey = "surname", .jsonType = J::Number, .heading = "姓", .strokesOnly = true, .sort = C::SurnameStrokes, .cells = 4, .widest = "名一"},
    {.field = F::Given1Strokes, .key = "given1_strokes", .jsonGroup = "strokes", .jsonKey = "given1", .jsonType = J::Number, .heading = "名一", .strokesOnly = true, .sort = C::Given1Strokes, .cells = 4, .widest = "名一"},
    {.field = F::Given2Strokes, .key = "given2_strokes", .jsonGroup = "strokes", .jsonKey = "given2", .jsonType = J::Number, .heading = "名二", .strokesOnly = true, .sort = C::Given2Strokes, .cells = 4, .widest = "名一"},

    {.field = F::HeavenGrid, .key = "heaven", .jsonGroup = "grids", .jsonKey = "heaven", .jsonType = J::Number, .heading = "天格", .tooltip = "數、五行與 81 數理之吉凶", .strokesOnly = true, .sort = C::Heaven, .cells = 6, .widest = "99 水 半吉"},
    {.field = F::GroundGrid, .key = "ground", .jsonGroup = "grids", .jsonKey = "ground", .jsonType = J::Number, .heading = "地格", .tooltip = "數、五行與 81 數理之吉凶", .strokesOnly = true, .sort = C::Ground, .cells = 6, .widest = "99 水 半吉"},
    {.field = F::PersonGrid, .key = "person", .jsonGroup = "grids", .jsonKey = "person", .jsonType = J::Number, .heading = "人格", .tooltip = "數、五行與 81 數理之吉凶", .strokesOnly = true, .sort = C::Person, .cells = 6, .widest = "99 水 半吉"},
    {.field = F::TotalGrid, .key = "total", .jsonGroup = "grids", .jsonKey = "total", .jsonType = J::Number, .heading = "總格", .tooltip = "數、五行與 81 數理之吉凶", .strokesOnly = true, .sort = C::Total, .cells = 6, .widest = "99 水 半吉"},
    {.field = F::OuterGrid, .key = "outer", .jsonGroup = "grids", .jsonKey = "outer", .jsonType = J::Number, .heading = "外格", .tooltip = "數、五行與 81 數理之吉凶", .strokesOnly = true, .sort = C::Outer, .cells = 6, .widest = "99 水 半吉"},

    {.field = F::HeavenDigit, .key = "heaven_digit", .jsonGroup = "digits", .jsonKey = "heaven", .jsonType = J::Number, .heading = "天格個位", .strokesOnly = true, .sort = C::Heaven, .table = kNowhere, .finder = kNowhere},
    {.field = F::GroundDigit, .key = "ground_digit", .jsonGroup = "digits", .jsonKey = "ground", .jsonType = J::Number, .heading = "地格個位", .strokesOnly = true, .sort = C::Ground, .table = kNowhere, .finder = kNowhere},
    {.field = F::PersonDigit, .key = "person_digit", .jsonGroup = "digits", .jsonKey = "person", .jsonType = J::Number, .heading = "人格個位", .strokesOnly = true, .sort = C::Person, .table = kNowhere, .finder = kNowhere},
    {.field = F::TotalDigit, .key = "total_digit", .jsonGroup = "digits", .jsonKey = "total", .jsonType = J::Number, .heading = "總格個位", .strokesOnly = true, .sort = C::Total, .table = kNowhere, .finder = kNowhere},
    {.field = F::OuterDigit, .key = "outer_digit", .jsonGroup = "digits", .jsonKey = "outer", .jsonType = J::Number, .heading = "外格個位", .strokesOnly = true, .sort = C::Outer, .table = kNowhere, .finder = kNowhere},

    {.field = F::HeavenElement, .key = "heaven_element", .jsonGroup = "elements", .jsonKey = "heaven", .jsonType = J::String, .heading = "天格五行", .strokesOnly = true, .sort = C::Heaven, .table = After(F::HeavenGrid), .finder = After(F::HeavenGrid)},
    {.field = F::GroundElement, .key = "ground_element", .jsonGroup = "elements", .jsonKey = "ground", .jsonType = J::String, .heading = "地格五行", .strokesOnly = true, .sort = C::Ground, .table = After(F::GroundGrid), .finder = After(F::GroundGrid)},
    {.field = F::PersonElement, .key = "person_element", .jsonGroup = "elements", .jsonKey = "person", .jsonType = J::String, .heading = "人格五行", .strokesOnly = true, .sort = C::Person, .table = After(F::PersonGrid), .finder = After(F::PersonGrid)},
    {.field = F::TotalElement, .key = "total_element", .jsonGroup = "elements", .jsonKey = "total", .jsonType = J::String, .heading = "總格五行", .strokesOnly = true, .sort = C::Total, .table = After(F::TotalGrid), .finder = After(F::TotalGrid)},
    {.field = F::OuterElement, .key = "outer_element", .jsonGroup = "elements", .jsonKey = "outer", .jsonType = J::String, .heading = "外格五行", .strokesOnly = true, .sort = C::Outer, .table = After(F::OuterGrid), .finder = After(F::OuterGrid)},

    {.field = F::HeavenGrade, .key = "heaven_grade", .jsonGroup = "grades", .jsonKey = "heaven", .jsonType = J::StringOrNull, .heading = "天格吉凶", .strokesOnly = true, .sort = C::Heaven, .cells = 8, .finder = After(F::HeavenGrid)},
    {.field = F::GroundGrade, .key = "ground_grade", .jsonGroup = "grades", .jsonKey = "ground", .jsonType = J::StringOrNull, .heading = "地格吉凶", .strokesOnly = true, .sort = C::Ground, .cells = 8, .finder = After(F::GroundGrid)},
    {.field = F::PersonGrade, .key = "person_grade", .jsonGroup = "grades", .jsonKey = "person", .jsonType = J::StringOrNull, .heading = "人格吉凶", .strokesOnly = true, .sort = C::Person, .cells = 8, .finder = After(F::PersonGrid)},
    {.field = F::TotalGrade, .key = "total_grade", .jsonGroup = "grades", .jsonKey = "total", .jsonType = J::StringOrNull, .heading = "總格吉凶", .strokesOnly = true, .sort = C::Total, .cells = 8, .finder = After(F::TotalGrid)},
    {.field = F::OuterGrade, .key = "outer_grade", .jsonGroup = "grades", .jsonKey = "outer", .jsonType = J::StringOrNull, .heading = "外格吉凶", .strokesOnly = true, .sort = C::Outer, .cells = 8, .finder = After(F::OuterGrid)},

    {.field = F::SanCai, .key = "sancai", .jsonGroup = "sancai", .jsonKey = "elements", .jsonType = J::String, .heading = "三才", .tooltip = "三才：天格、地格、人格之五行（天、人、地）與其吉凶", .bestFirst = true, .strokesOnly = true, .sort = C::SanCai, .cells = 11, .widest = "水水水 半吉"},
    {.field = F::SanCaiGrade, .key = "sancai_grade", .jsonGroup = "sancai", .jsonKey = "grade", .jsonType = J::StringOrNull, .heading = "三才吉凶", .bestFirst = true, .strokesOnly = true, .sort = C::SanCai, .table = After(F::SanCai), .finder = After(F::SanCai)},
    {.field = F::LuckyGrids, .key = "lucky_grids", .jsonKey = "lucky_grids", .jsonType = J::Number, .heading = "吉數", .tooltip = "五格中吉數（81 數理為吉）之個數", .bestFirst = true, .strokesOnly = true, .sort = C::LuckyGrids, .cells = 4, .widest = "名一"},

    {.field = F::Zhuyin, .key = "zhuyin", .jsonKey = "zhuyin", .jsonType = J::String, .heading = "注音", .tooltip = "注音（台灣讀音）；* 為多音字，其他讀音見提示", .sort = C::Reading, .cells = 20, .widest = "ㄓㄨㄤˋ* ㄒㄧㄠˇ ㄩㄥˇ*"},
    {.field = F::Tones, .key = "tones", .jsonKey = "tones", .jsonType = J::String, .heading = "聲調", .tooltip = "各字聲調與平仄（一、二聲為平，三、四聲與輕聲為仄）", .sort = C::Tones, .cells = 12, .widest = "2-4-2 平仄平"},
    {.field = F::Levels, .key = "levels", .jsonKey = "levels", .jsonType = J::String, .heading = "平仄", .sort = C::Tones, .table = After(F::Tones), .finder = After(F::Tones)},
    // The finder tells a name's 多音字 in its 注音's tooltip.
    {.field = F::Polyphonic, .key = "polyphonic", .jsonKey = "polyphonic", .jsonType = J::String, .heading = "多音", .sort = C::Reading, .cells = 16, .finder = kNowhere},
    {.field = F::UnfortunateWord, .key = "unfortunate_word", .jsonKey = "unfortunate_word", .jsonType = J::StringOrNull, .heading = "諧音", .tooltip = "名字讀來像的不雅詞語（不計聲調）：華語的在前，名字的台語讀音聽來像的在「台語：」之後", .bestFirst = true, .sort = C::UnfortunateWord, .cells = 6, .widest = "肚子疼　台語：肚臍"},

    // What the given characters mean and whom they suit. The finder tells an
    // unfit character in the name's tooltip.
    {.field = F::Meanings, .key = "meanings", .jsonKey = "meanings", .jsonType = J::String, .heading = "字義", .tooltip = "名字二字各自的字義", .sort = C::Meanings, .cells = 24, .widest = "珂：似玉美石、馬勒飾物；雋：才智出眾、意味深長"},
    {.field = F::Sex, .key = "sex", .jsonKey = "sex", .jsonType = J::StringOrNull, .heading = "性別", .tooltip = "名字二字合起來的性別傾向：男、女、皆可，或男女不一；常見的名字依其性別，字表沒有的字依另一字，兩字都沒有為不明", .sort = C::Sex, .cells = 8, .widest = "男女不一"},
    {.field = F::Unfit, .key = "unfit", .jsonKey = "unfit", .jsonType = J::StringOrNull, .heading = "不宜", .tooltip = "不宜用於名字之字與其緣由", .sort = C::Unfit, .cells = 10, .finder = kNowhere},

    // 菜市場名: how many bear the given name, where it is among the most common.
    {.field = F::Popular, .key = "popular", .jsonKey = "popular", .jsonType = J::StringOrNull, .heading = "菜市場名", .tooltip = "名字是否為某年代最常見的十個名字之一（不計姓氏）與其人數；資料：內政部戶政司《全國姓名統計分析》112年版", .sort = C::Name, .cells = 28, .widest = "1981–1990 年出生男性第 10 名，9,999 人"},

    // 出處: the first phrase of the classics that holds the two given
    // characters in order and honours a name of them; in JSON, every line
    // (the first ten, as the finder's tooltip lists them) and how many.
    {.field = F::Source, .key = "source", .jsonKey = "source", .jsonType = J::StringOrNull, .heading = "出處", .tooltip = "名字二字依序同見於古典詩文的一句，且句意不貶損名字（無否定、鄙詞或不宜用字）：兩字相連者先，再依典籍次序，其餘見提示（詩經、楚辭、論語、孟子、大學、中庸、唐詩三百首、宋詞三百首）", .sort = C::Source, .cells = 30, .widest = "《詩經·小雅·鹿鳴之什》「呦呦鹿鳴」"},

    // Of a name of any shape: a single surname has no second count; and its shape.
    {.field = F::Surname2Strokes, .key = "surname2_strokes", .jsonGroup = "strokes", .jsonKey = "surname2", .jsonType = J::Number, .heading = "姓二", .sort = C::SurnameStrokes, .table = After(F::SurnameStrokes), .finder = kNowhere},
    {.field = F::Shape, .key = "shape", .jsonKey = "shape", .jsonType = J::String, .heading = "姓名形式", .sort = C::Name, .table = kNowhere, .finder = kNowhere},
    // 外文拼音: as a passport spells the name, in the system asked for; the
    // finder's tooltip names the system it shows.
    {.field = F::Romanization, .key = "romanization", .jsonKey = "romanization", .jsonType = J::String, .heading = "外文拼音", .tooltip = "護照外文姓名的拼法，姓在前，名字以連字號相連；拼音系統在「檢視 > 外文拼音」選擇", .sort = C::Name, .widest = "OUYANG, CHUANG-HSIUNG", .table = kNowhere},
    // 台語讀音 as 臺羅 writes a name (Taigi.h): the finder's last column, so
    // that none moves; its tooltip tells each character's other readings.
    {.field = F::Taigi, .key = "taigi", .jsonKey = "taigi", .jsonType = J::StringOrNull, .heading = "台語讀音", .tooltip = "台語讀音（臺羅）：姓依姓氏的讀法，名依文讀；名從主人，本人慣用的讀法為準。辭典未收的異體字依其正字讀，有字無從讀者空白，其他讀音見提示；資料：教育部《臺灣台語常用詞辭典》（CC BY-ND 3.0 TW）", .sort = C::Name, .cells = 20, .widest = "Siōng-kuan Tsì-hông", .table = kNowhere},
    // 諧音 heard in 台語 (TaigiPuns.h), after every column of today; the
    // finder shows it in 諧音's cell after 台語：; the table, which shows no 台語, leaves it out.
    {.field = F::TaigiUnfortunateWord, .key = "taigi_unfortunate_word", .jsonKey = "taigi_unfortunate_word", .jsonType = J::StringOrNull, .heading = "台語諧音", .tooltip = "名字的台語讀音聽來像的不雅詞語（不計聲調）", .bestFirst = true, .sort = C::UnfortunateWord, .table = kNowhere, .finder = After(F::UnfortunateWord)},
    {.field = F::Sources, .key = "sources", .jsonKey = "sources", .jsonType = J::Json, .heading = "各出處", .sort = C::Source, .table = kNowhere, .finder = kNowhere, .jsonOnly = true},
    {.field = F::SourceCount, .key = "source_count", .jsonKey = "source_count", .jsonType = J::Number, .heading = "出處數", .sort = C::Source, .table = kNowhere, .finder = kNowhere, .jsonOnly = true},
};
// clang-format on

constexpr bool InOrder() {
    // The code below does sums on field numbers (AppendFieldText, NamedAs), and AppendRow takes
    // the name to be the first row. A table that is merely too short passes this loop, so the size
    // is compared as well.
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
        // Counts the places where a run begins: a row of the counts alone whose predecessor is not
        // one. A new field that follows from the counts must therefore go between the name and 注音,
        // beside the others.
        if (kFields[i].strokesOnly && (i == 0 || !kFields[i - 1].strokesOnly)) ++runs;
    }
    return runs == 1 && !kFields[0].strokesOnly && kFields[1].strokesOnly;
}
static_assert(StrokesOnlyInOneRun());

// A TSV row is the fields up to the first of JSON alone.
constexpr bool JsonOnlyLast() {
    for (std::size_t i = 1; i < std::size(kFields); ++i) {
        // RowHeader skips the fields of JSON alone, but AppendRow stops at the first of them. If
        // an ordinary field came after one, the header would have a column that the rows lack.
        if (kFields[i - 1].jsonOnly && !kFields[i].jsonOnly) return false;
    }
    return true;
}
static_assert(JsonOnlyLast());

// A text as a JSON string; the classics' texts have little to escape.
template <typename Text>
void AppendJsonString(Text &out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        // A quote and a backslash get a backslash before them.
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            constexpr char kHex[] = "0123456789abcdef";
            out += std::string_view("\\u00");
            out += kHex[static_cast<unsigned char>(c) >> 4];
            out += kHex[static_cast<unsigned char>(c) & 15];
        } else {
            // Bytes of 0x80 and above go through unchanged, so UTF-8 stays UTF-8.
            out += c;
        }
    }
    out += '"';
}

// Read once for the process: a row asks for no more than a look at its bits.
const Classics *ClassicsIfReadable() {
    // The first call's answer stays for the whole process, a null one too, so callers test for
    // null and then go without the classics.
    static const Classics *const classics = Classics::IfReadable();
    return classics;
}

template <typename Text>
void AppendNumber(Text &out, std::int32_t number) {
    // The longest 32-bit number, -2147483648, takes 11 characters, so to_chars cannot run out of
    // room and its error code needs no look.
    char digits[16];
    const char *end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    out.append(digits, static_cast<std::size_t>(end - digits));
}

template <typename Text>
void AppendGrade(Text &out, std::optional<Grade> grade) {
    // A number without a grade adds nothing, and the field's text stays empty.
    if (grade) out += Utf8NameOf(*grade);
}

// Builds a view's columns in two passes: first the fields with a column of their own, then the
// fields shown after one. With all columns there before the second pass, a part finds its column
// wherever the two stand in kFields. Parts join in kFields' order: the finder's 天格 column gets the
// number, the element and the grade, while the table's gets number and element, its grade having a
// column of its own.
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
            // A field set after a column that this view does not have matches nothing here and is
            // not shown.
            if (column.field == shown.column) column.parts.push_back(info.field);
        }
    }
    return columns;
}

}  // namespace

std::span<const FieldInfo, kFieldCount> Fields() { return std::span<const FieldInfo, kFieldCount>(kFields); }

const std::vector<ViewColumn> &ColumnsOf(View view) {
    // Both views are built at the first call, whichever is asked for, and the references handed
    // out stay good from then on.
    static const std::vector<ViewColumn> table = MadeColumns(View::Table), finder = MadeColumns(View::Finder);
    return view == View::Table ? table : finder;
}

// Gives -1 for a field without a column of its own in the view, even if it is shown inside
// another's: 天格五行 is a part of 天格's column and has no number itself.
int ColumnOf(View view, Field field) {
    const std::vector<ViewColumn> &columns = ColumnsOf(view);
    for (std::size_t at = 0; at < columns.size(); ++at) {
        if (columns[at].field == field) return static_cast<int>(at);
    }
    return -1;
}

namespace {

// A compound surname's syllable at that place, "ㄧㄤˊ" of "ㄡ ㄧㄤˊ"; empty for none.
std::string_view SyllableOf(const CompoundSurname &compound, std::size_t at) {
    const std::string_view zhuyin = compound.zhuyin;
    const std::size_t space = zhuyin.find(' ');
    // Without a space, find gives npos and the whole text is the first syllable. At a later place
    // the text after the first space is taken, or none if there is no space.
    if (at == 0) return zhuyin.substr(0, space);
    return space == std::string_view::npos ? std::string_view() : zhuyin.substr(space + 1);
}

// A character's parts at its place, read as a surname or as a given character.
CharacterParts MadeParts(char32_t character, std::size_t at, bool surname, const CompoundSurname *compound) {
    // Makes all that a row may need of one character at one place, so that the same character in
    // many names costs this work once. The steps depend on their order: the sound is settled
    // first, with a compound surname's reading put in, then the notes and spellings are derived
    // from it, and the pieces are written one after another into a single text.
    CharacterParts parts;
    // Both characters of a compound surname are looked up at place 0, as a surname's reading
    // rather than a given character's.
    parts.sound = Readings::Shared().SoundAt(character, surname ? 0 : at);
    // A compound surname reads as the table says (尉遲 ㄩˋ ㄔˊ), which may be
    // neither character's own reading; puns still hear its own.
    if (const std::string_view syllable = compound ? SyllableOf(*compound, at) : std::string_view();
        parts.sound.reading && !syllable.empty() && syllable.size() <= sizeof parts.sound.key.text &&
        syllable != parts.sound.key.Text()) {
        // The key alone is rewritten, so reading, tone, 平仄 and spelling follow the table while
        // parts.sound.reading stays as it was found. The condition above passes over a syllable
        // too long for the key's text, and one the key already has.
        SoundKey &key = parts.sound.key;
        key.tone = static_cast<std::uint8_t>(ParsedReading(syllable).tone);
        key.size = static_cast<std::uint8_t>(syllable.size());
        // No end mark is copied: the size set above tells where the text stops, and bytes of a
        // longer reading may remain behind it.
        std::copy(syllable.begin(), syllable.end(), key.text);
    }
    // A surname is read as a surname: a family needs no note of how else its
    // character reads (the analysis window's tooltip still tells it). A given
    // character keeps its note.
    if (surname) parts.sound.key.polyphonic = false;
    // A surname's character keeps these three unset, so its pieces for gloss and unfitness are
    // empty. AppendPieces can therefore start at place 1 for such a field and still skip the
    // second character of a compound surname.
    if (!surname) {
        parts.known = NameCharacterOf(character);
        parts.unfit = UnfitCharacterOf(character);
        parts.beginsPopular = BeginsPopularName(character);
    }
    // Null for a character without a reading; what is made from the reading below has to allow for
    // that.
    const SoundKey *key = parts.sound.reading ? &parts.sound.key : nullptr;
    // Found by the syllable without its tone, and after a compound surname's reading was put in,
    // so that the spelling agrees with the 注音 shown.
    parts.spelt = key ? RomanizedSyllableRow(ParsedReading(key->Text()).syllable) : nullptr;
    std::string &text = parts.text;
    const auto note = [&](std::string_view note) {
        // An empty note writes nothing, not even the character it would belong to, and the piece
        // comes out empty.
        if (!note.empty()) AppendCharacterNote(text, character, note);
    };
    // A piece's end is the size of the text so far, so the pieces lie back to back. The calls must
    // follow the order of CharacterParts::Piece, and a new piece must be ended at its own place in
    // that order. The ends have 16 bits: one character's text has to stay under 65,536 bytes.
    const auto ended = [&](CharacterParts::Piece piece) { parts.ends[piece + 1] = static_cast<std::uint16_t>(text.size()); };
    // A given character's reading, tone and 平仄 always follow another's: each
    // with what stands between them, so that a row only puts them side by side.
    AppendReadingText(text += at > 0 ? kBetweenReadings : "", key);
    ended(CharacterParts::Reading);
    AppendToneText(text += at > 0 ? kBetweenTones : "", key);
    ended(CharacterParts::Tone);
    AppendLevelText(text += at > 0 ? kBetweenLevels : "", key);
    ended(CharacterParts::Level);
    // The key comes here with its polyphonic mark already cleared for a surname.
    note(OtherReadingsText(parts.sound.reading, key));
    ended(CharacterParts::OtherReadings);
    note(parts.known ? parts.known->gloss : std::string_view());
    ended(CharacterParts::Gloss);
    note(parts.unfit ? Utf8NameOf(parts.unfit->kind) : std::string_view());
    ended(CharacterParts::WhyUnfit);
    // The 台語 reading is looked up by the whole surname, and the place then picks the character's
    // syllable. A pair that is not in the table of compound surnames comes here as two single
    // ones, each at place 0.
    const std::u32string surnameRead = compound ? std::u32string{compound->first, compound->second} : std::u32string{character};
    const TaigiCharacter taigi = surname ? TaigiSurnameCharacterOf(surnameRead, compound ? at : 0) : TaigiGivenCharacterOf(character);
    text += TaigiSyllableText(taigi, false);
    ended(CharacterParts::Taigi);
    // The same syllable once more, in the form for the head of a surname or given name ("Tân" and
    // "Tsì" in "Tân Tsì-hô"). Having both ready, AppendTaigi need not change any letters.
    text += TaigiSyllableText(taigi, true);
    ended(CharacterParts::TaigiHead);
    // One piece for each system, so a row can change its system without new parts. The pieces are
    // numbered upwards from CharacterParts::Spelling, which needs as many numbers free after it as
    // there are systems.
    for (std::size_t system = 0; system < kRomanizationSystems; ++system) {
        text += SpellingOf(parts.spelt, static_cast<RomanizationSystem>(system));
        ended(static_cast<CharacterParts::Piece>(CharacterParts::Spelling + system));
    }
    // These zeros belong to no piece, since the last end is already set. They make sure that
    // kPadding bytes can be read beyond the end of even the last piece.
    text.append(TextBuffer::kPadding, '\0');
    parts.taigiSyllable = TaigiPunSyllableOf(taigi);
    return parts;
}

}  // namespace

// For a name with a surname of one character: place 0 is the surname, any later place a given
// character.
CharacterParts PartsOf(char32_t character, std::size_t at) { return MadeParts(character, at, at == 0, nullptr); }

// For either character of a surname of two. A null compound is allowed: each character then keeps
// the reading found for it alone.
CharacterParts PartsOfSurname(char32_t character, std::size_t at, const CompoundSurname *compound) {
    return MadeParts(character, at, true, compound);
}

// Copies the characters, dropping any beyond what the row holds, but keeps the address of the
// analysis, which must outlive the row. Parts that are null are made later by Parted. The shape is
// judged by length alone, two characters being one surname and one given character, which cannot
// tell a compound surname.
NameRow::NameRow(std::u32string_view characters, const NameAnalysis &analysis, std::string_view utf8, const Parts &parts)
    : size_(std::min(characters.size(), characters_.size())),
      shape_(size_ == 2 ? NameShape::SingleSingle : NameShape::SingleDouble),
      analysis_(&analysis),
      utf8_(utf8),
      parts_(parts) {
    std::copy_n(characters.begin(), size_, characters_.begin());
}

// The other constructor runs first and sets a shape from the length; the analysis' own shape then
// replaces it. The grids inside the analysis are referred to and not copied, so it too must
// outlive the row.
NameRow::NameRow(std::u32string_view characters, const ShapedAnalysis &analysis, std::string_view utf8, const Parts &parts)
    : NameRow(characters, analysis.grids, utf8, parts) {
    shape_ = analysis.shape;
    surname2Strokes_ = analysis.Surname2Strokes;
}

// Counts the strokes itself and keeps the analysis in own_, so nothing outside needs to live on
// for it.
NameRow::NameRow(std::u32string_view characters, StrokeStandard standard, std::size_t surnameSize)
    : size_(std::min(characters.size(), characters_.size())) {
    std::copy_n(characters.begin(), size_, characters_.begin());
    std::array<std::int32_t, 4> counts{};
    for (std::size_t at = 0; at < size_; ++at) counts[at] = CountStrokes(characters_[at], standard).strokes;
    // A surname size greater than the name is cut down to it, which keeps the two spans below
    // within the counts.
    const std::size_t surname = std::min(surnameSize, size_);
    // Three characters of one surname are counted as they always were.
    if (surname == 1 && size_ >= 3) {
        // emplace returns the value stored in the row, and analysis_ points at that, just as it
        // would at an analysis handed in.
        analysis_ = &own_.emplace(ComputeGrids(counts[0], counts[1], counts[2]));
        return;
    }
    // The counts are split where the surname ends: of four characters with a surname of two,
    // places 0 and 1 go in as the surname and 2 and 3 as the given name.
    const ShapedAnalysis shaped = ComputeShapedGrids(std::span(counts).first(surname), std::span(counts).subspan(surname, size_ - surname));
    shape_ = shaped.shape;
    surname2Strokes_ = shaped.Surname2Strokes;
    analysis_ = &own_.emplace(shaped.grids);
}

// Fills the places for which no parts were handed in. It is const since it changes nothing a
// caller can tell from the name, and what it makes stays with the row for the next field.
void NameRow::Parted() const {
    if (!ownParts_) ownParts_ = std::make_unique<std::array<CharacterParts, 4>>();
    const bool compound = SurnameSize() == 2 && size_ >= 2;
    // Null for two characters that are no known compound surname; they are still read as a
    // surname, each by itself.
    const CompoundSurname *table = compound ? CompoundSurnameOf(characters_[0], characters_[1]) : nullptr;
    for (std::size_t at = 0; at < parts_.size(); ++at) {
        // Parts handed in are kept, so a row may share some and make the rest.
        if (parts_[at]) continue;
        if (at < size_)
            (*ownParts_)[at] = compound && at < 2 ? PartsOfSurname(characters_[at], at, table) : PartsOf(characters_[at], at);
        // A place beyond the name's end gets an empty CharacterParts, so that no null is left and
        // a second call would find nothing to do.
        parts_[at] = &(*ownParts_)[at];
    }
}

// Of four characters, the last three: the second surname character, which
// the given name follows, read as a surname.
const NameSound &NameRow::Sounded() const {
    // Of 歐陽大明 this starts at place 1 and takes 陽大明; a name of up to three characters is taken
    // whole.
    const std::size_t from = size_ > 3 ? size_ - 3 : 0;
    std::array<CharacterSound, 3> sounds;
    for (std::size_t at = from; at < size_; ++at) sounds[at - from] = PartAt(at).sound;
    // The result is stored in sound_, where UnfortunateWord looks before it works the word out
    // again.
    NameSound &sound = sound_.emplace(Readings::Shared().SoundOf(Characters().substr(from), {sounds.data(), size_ - from}));
    if (const analysis::TaigiUnfortunateWord *word = TaigiPun()) sound.taigiUnfortunateWord = word->word;
    return sound;
}

// Of the whole name, its surname's characters too.
const TaigiUnfortunateWord *NameRow::TaigiPun() const {
    // Four places, unlike the three of the 華語 sound, so that a name of the greatest length fits
    // whole.
    std::array<TaigiPunSyllable, 4> syllables{};
    for (std::size_t at = 0; at < size_; ++at) syllables[at] = PartAt(at).taigiSyllable;
    return TaigiUnfortunateWordIn(std::span(syllables).first(size_));
}

std::string_view NameRow::UnfortunateWord() const {
    // A sound already made has the word in it. Otherwise the word alone is asked for, with
    // pointers to the characters' sounds and no NameSound built. Both ways must look at the same
    // last three characters, or a row's answer would depend on what was asked of it before.
    if (sound_) return sound_->unfortunateWord;
    const std::size_t from = size_ > 3 ? size_ - 3 : 0;
    std::array<const CharacterSound *, 3> sounds{};
    for (std::size_t at = from; at < size_; ++at) sounds[at - from] = &PartAt(at).sound;
    return Readings::Shared().UnfortunateWordOf({sounds.data(), size_ - from});
}

namespace {

// The pieces of a name's characters from that place on, between each two
// that are there: a note is left out where a character has none, and a
// reading, tone or 平仄 is never empty.
template <typename Text>
[[gnu::always_inline]] inline void AppendPieces(Text &out, const NameRow &row, CharacterParts::Piece piece,
                                                std::size_t from, std::string_view between) {
    // Still true until a piece has been written, not merely until the first place: where the first
    // given character has no gloss and the second has one, the text starts without a separator.
    bool first = true;
    for (std::size_t at = from; at < row.Characters().size(); ++at) {
        const std::string_view text = row.PartAt(at).PieceOf(piece);
        if (text.empty()) continue;
        // The exchange stands first in the condition so that it runs for every piece written.
        // Readings, tones and 平仄 come with an empty separator, since their pieces begin with their
        // own.
        if (!std::exchange(first, false) && !between.empty()) out += between;
        out += text;
    }
}

// As a passport writes a name, from each character's syllable found once:
// the surname, its syllables joined (歐陽 "OUYANG"), a comma and a space,
// then the given syllables joined by a hyphen: "CHEN, CHIH-HAO".
template <typename Text>
void AppendRomanization(Text &out, const NameRow &row) {
    const RomanizationSystem system = row.Romanization();
    const std::size_t surname = row.SurnameSize();
    for (std::size_t at = 0; at < row.Characters().size(); ++at) {
        // Within the surname nothing is put between. For 歐陽 the surname has two characters, so
        // place 1 adds no mark, place 2 puts ", " before its syllable and place 3 a hyphen.
        if (at >= surname) out += std::string_view(at == surname ? ", " : "-");
        out += row.PartAt(at).SpellingIn(system);
    }
}

// As TaigiNameOf writes it, from each character's syllable found once:
// "Tân Tsì-hô"; empty where a character has none.
template <typename Text>
void AppendTaigi(Text &out, const NameRow &row) {
    const std::size_t size = row.Characters().size(), surname = row.SurnameSize();
    for (std::size_t at = 0; at < size; ++at) {
        // All characters are checked before the first is written, so a missing syllable gives an
        // empty text and never half a name.
        if (row.PartAt(at).PieceOf(CharacterParts::Taigi).empty()) return;
    }
    for (std::size_t at = 0; at < size; ++at) {
        // For "Siōng-kuan Tsì-hông", with a surname of two: place 1 gets a hyphen, place 2 the
        // space and the head form, place 3 a hyphen again. A compound surname is thus hyphenated
        // here, unlike in the passport's spelling.
        if (at > 0) out += std::string_view(at == surname ? " " : "-");
        out += row.PartAt(at).PieceOf(at == 0 || at == surname ? CharacterParts::TaigiHead : CharacterParts::Taigi);
    }
}

template <typename Text>
[[gnu::always_inline]] inline void AppendFieldText(Text &out, Field field, const NameRow &row) {
    // Writes a field's text after what is already there, and nothing at all where the name has no
    // such value. The switch has no default, so that a compiler's warning can point out a field
    // added to the enum and not handled here.
    const NameAnalysis &analysis = row.Analysis();
    const std::size_t index = Index(field);
    // A field's offset in its run of five, which is also the grid's index in the analysis:
    // F::TotalDigit lies 3 after F::HeavenDigit and reads Digits[3]. The runs and the arrays must
    // keep the same order, heaven, ground, person, total, outer.
    const auto grid = [&](Field first) { return index - Index(first); };
    switch (field) {
        case F::Name:
            if (!row.Utf8().empty()) {
                out += row.Utf8();
            } else {
                // No UTF-8 text was handed in, so the characters are encoded one by one.
                for (const char32_t character : row.Characters()) AppendUtf8(out, character);
            }
            return;
        case F::SurnameStrokes: return AppendNumber(out, analysis.SurnameStrokes);
        case F::Given1Strokes: return AppendNumber(out, analysis.Given1Strokes);
        case F::Given2Strokes:
            // A given name of one character leaves this empty, which is not the same as a count of
            // 0.
            if (row.Given().size() == 2) AppendNumber(out, analysis.Given2Strokes);
            return;
        case F::HeavenGrid: case F::GroundGrid: case F::PersonGrid: case F::TotalGrid: case F::OuterGrid:
            return AppendNumber(out, analysis.Grids[grid(F::HeavenGrid)]);
        case F::HeavenDigit: case F::GroundDigit: case F::PersonDigit: case F::TotalDigit: case F::OuterDigit:
            return AppendNumber(out, analysis.Digits[grid(F::HeavenDigit)]);
        case F::HeavenElement: case F::GroundElement: case F::PersonElement: case F::TotalElement: case F::OuterElement:
            // The element follows from the grid's last digit, so it is derived from Digits and has
            // no array of its own.
            out += Utf8NameOf(ElementNumberOfDigit(analysis.Digits[grid(F::HeavenElement)]));
            return;
        case F::HeavenGrade: case F::GroundGrade: case F::PersonGrade: case F::TotalGrade: case F::OuterGrade:
            // The grade is that of the whole number, not of its digit; a grid of 0 has none and
            // gives an empty text.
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
        // A common name of one sex that sex's, any other its characters' together
        // (LeanOfGivenName); a given name of one character a common one's sex,
        // else its character's lean, as a search for a sex judges it.
        case F::Sex: {
            const std::u32string_view given = row.Given();
            const std::size_t first = row.SurnameSize();
            if (given.size() == 2) {
                // The mark on the first given character spares most of the work: unless a common
                // name begins with it, the pair is not looked up among the common names, and the
                // two rows already found decide alone.
                out += Utf8NameOf(row.PartAt(first).beginsPopular
                                      ? LeanOfGivenName(given[0], given[1])
                                      : LeanOfGivenName(row.PartAt(first).known, row.PartAt(first + 1).known));
            } else if (given.size() == 1) {
                // A character neither common as a name nor in the table leaves the text empty, as
                // an unknown lean does for two characters.
                if (const std::optional<Lean> sex = CommonNameSex(given[0])) out += Utf8NameOf(*sex);
                else if (const NameCharacter *known = row.PartAt(first).known) out += Utf8NameOf(known->lean);
            }
            return;
        }
        case F::Unfit: return AppendPieces(out, row, CharacterParts::WhyUnfit, 1, kBetweenNotes);
        // A given name of one character as the common names' tables give it (傑, 梅, 雪).
        case F::Popular:
            if (const std::u32string_view given = row.Given();
                given.size() == 1 || (given.size() == 2 && row.PartAt(row.SurnameSize()).beginsPopular)) {
                bool any = false;
                // A 0 as second character asks for a given name of one character. A name common in
                // several decades has a line for each, joined by "；".
                for (const PopularName &line : PopularLinesOf(given[0], given.size() == 2 ? given[1] : 0)) {
                    if (std::exchange(any, true)) out += std::string_view("；");
                    out += std::string_view(PopularLineText(line));
                }
            }
            return;
        // The first line that honours the name; a typed line's, never judged.
        // A single given character has none but the line it is taken from.
        case F::Source:
            if (row.TakenFrom() && row.Given().size() == 1) {
                // One source is enough for the cell, and SourcesOf knows how to find the phrase
                // that holds a single character.
                const NameSources sources = SourcesOf(row, 1);
                if (!sources.first.empty()) out += std::string_view(sources.first.front().text);
                return;
            }
            if (row.Given().size() != 2) return;
            if (const FromLine *line = row.TakenFrom()) {
                out += std::string_view(line->SourceOf(row.Given()[0], row.Given()[1], ClassicsIfReadable()));
            } else if (const Classics *classics = ClassicsIfReadable()) {
                const std::span<const std::uint32_t> lines = classics->LinesOf(row.Given()[0], row.Given()[1]);
                // The first line alone is judged. If it does not honour the name the cell stays
                // empty, though F::SourceCount still counts the lines and F::Sources lists them
                // with honours false.
                if (!lines.empty() && Classics::Honours(lines.front())) out += std::string_view(SourceText(classics->Line(lines.front())));
            }
            return;
        case F::Sources: {
            // Writes finished JSON, brackets and all, so a writer must put it in as it is, without
            // quotes or further escaping. A name without sources gives [].
            out += '[';
            bool first = true;
            for (const ClassicSource &source : SourcesOf(row, kSourcesListed).first) {
                if (!std::exchange(first, false)) out += ',';
                out += std::string_view(R"({"work":)");
                AppendJsonString(out, source.work);
                out += std::string_view(R"(,"title":)");
                AppendJsonString(out, source.parts);
                out += std::string_view(R"(,"phrase":)");
                AppendJsonString(out, source.phrase);
                out += std::string_view(source.honours ? R"(,"honours":true})" : R"(,"honours":false})");
            }
            out += ']';
            return;
        }
        // Asking for 0 sources gives the count without making any of their texts.
        case F::SourceCount: return AppendNumber(out, static_cast<std::int32_t>(SourcesOf(row, 0).count));
        case F::Surname2Strokes:
            // A surname of one character has no second count, and the field is left empty.
            if (row.SurnameSize() == 2) AppendNumber(out, row.Surname2Strokes());
            return;
        case F::Shape: out += Utf8NameOf(row.Shape()); return;
        case F::Romanization: return AppendRomanization(out, row);
        case F::Taigi: return AppendTaigi(out, row);
        case F::TaigiUnfortunateWord:
            if (const TaigiUnfortunateWord *word = row.TaigiPun()) out += word->word;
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
    // The separator goes before each field, the first one too: the caller has already written what
    // comes ahead of them, such as the name. += returns the buffer itself, which is then passed
    // on.
    for (const FieldInfo &info : fields) AppendFieldText(out += separator, info.field, row);
}

// The templates' bodies are in this file, so other files can link against these two kinds of
// buffer alone. A third kind needs its own lines here.
template void AppendText(std::string &, Field, const NameRow &);
template void AppendText(TextBuffer &, Field, const NameRow &);
template void AppendTexts(std::string &, std::span<const FieldInfo>, const NameRow &, char);
template void AppendTexts(TextBuffer &, std::span<const FieldInfo>, const NameRow &, char);

// Finds the sources of a given name: the phrase of the line it was taken from, if there is one,
// else the lines of the classics that hold both characters. The count covers all that were found,
// while at most the number asked for is made into texts. Without classics and without a line the
// result is empty.
NameSources SourcesOf(const NameRow &row, std::size_t most) {
    NameSources sources;
    const std::u32string_view given = row.Given();
    // A single given character's one source is the phrase of its line that holds it.
    if (given.size() != 2 && !(given.size() == 1 && row.TakenFrom())) return sources;
    // From here on a second character of 0 means a given name of one.
    const char32_t first = given[0], second = given.size() == 2 ? given[1] : 0;
    const Classics *classics = ClassicsIfReadable();
    const auto of = [](const ClassicLine &line, bool honours) {
        return ClassicSource{.text = SourceText(line), .sentence = SentenceText(line), .work = std::string(line.Work()),
                          .parts = std::string(line.Parts()), .phrase = std::string(line.phrase), .honours = honours};
    };
    if (const FromLine *line = row.TakenFrom()) {
        // For a single character the first phrase that contains it is taken; a pair asks the line
        // itself for its phrase.
        const auto holding = std::find_if(line->Phrases().begin(), line->Phrases().end(), [&](const std::u32string &each) {
            return each.find(first) != std::u32string::npos;
        });
        const std::u32string *phrase =
            second ? line->PhraseOf(first, second) : (holding == line->Phrases().end() ? nullptr : &*holding);
        if (!phrase) return sources;
        // Set before the early return, so that a caller asking for 0 sources still learns that
        // there is one.
        sources.count = 1;
        if (most == 0) return sources;
        // A phrase that is also in the classics is given with their work, title and sentence.
        // Either way the choice of the line is the user's, so its honour is not judged.
        const std::optional<std::uint32_t> known = classics ? classics->LineHolding(*phrase) : std::nullopt;
        if (known) {
            sources.first.push_back(of(classics->Line(*known), true));
        } else {
            ClassicSource &typed = sources.first.emplace_back();
            for (const char32_t c : *phrase) AppendUtf8(typed.phrase, c);
            // For a phrase the classics do not have, the phrase in brackets serves as both text
            // and sentence, and work and parts stay empty.
            typed.text = typed.sentence = "「" + typed.phrase + "」";
        }
    } else if (classics) {
        const std::span<const std::uint32_t> lines = classics->LinesOf(first, second);
        // All lines count, even when fewer are listed: with 25 lines and most at 10, the count is
        // 25 and ten are made.
        sources.count = lines.size();
        for (std::size_t at = 0; at < std::min(lines.size(), most); ++at)
            sources.first.push_back(of(classics->Line(lines[at]), Classics::Honours(lines[at])));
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
        // A separator belongs to the piece of the reading after it, so the star lands right behind
        // its own reading: "ㄒㄧㄠˇ ㄩㄥˇ*". A surname gets no star, as its parts have the mark
        // cleared.
        if (parts.sound.reading && parts.sound.key.polyphonic) text += '*';
    }
    return text;
}

void AppendText(std::string &out, const ViewColumn &column, const NameRow &row) {
    for (const Field field : column.parts) {
        // The space is written before it is known whether the part has a text. If nothing follows
        // it, the text is cut back to this size, so a grid without a grade ends after its element
        // with no space left over.
        const std::size_t before = out.size();
        if (field != column.field) out += ' ';
        AppendText(out, field, row);
        if (out.size() == before + (field != column.field ? 1 : 0)) out.resize(before);  // empty: left out
    }
}

// Swaps the ground and person fields for the naming that is not the window's and returns any other
// field unchanged: F::GroundElement becomes F::PersonElement and the reverse. The names alone
// move; the numbers stay where the analysis has them.
Field NamedAs(Field field, GridNaming naming) {
    if (naming == GridNaming::Window) return field;
    // Each grid's fields stand in runs of five in GridKind's order.
    for (const Field first : {F::HeavenGrid, F::HeavenDigit, F::HeavenElement, F::HeavenGrade}) {
        const std::size_t at = Index(field) - Index(first);
        // For a field before the run the unsigned difference wraps round to a huge number; this
        // test turns it away, along with fields after the run.
        if (Index(field) < Index(first) || at >= kGridCount) continue;
        if (at == Index(GridKind::Ground)) return static_cast<Field>(Index(first) + Index(GridKind::Person));
        if (at == Index(GridKind::Person)) return static_cast<Field>(Index(first) + Index(GridKind::Ground));
    }
    return field;
}

std::string_view GridHeading(GridKind grid, GridNaming naming) { return InfoOf(NamedAs(GridField(grid), naming)).heading; }

// Both lists go by the grid's place in GridKind, not by its name: the second entry is the sum of
// surname and first given character in both, called 地格 in one and 人格 in the other.
std::string_view GridSum(GridKind grid, GridNaming naming) {
    constexpr std::string_view kWindow[] = {"天格：姓＋1", "地格：姓＋名一，一般稱人格", "人格：名一＋名二，一般稱地格",
                                            "總格：三字筆畫之和", "外格：名二＋1"};
    constexpr std::string_view kCommon[] = {"天格：姓＋1（由姓氏決定）", "人格：姓＋名一，主運", "地格：名一＋名二，前運",
                                            "總格：三字筆畫之和，後運", "外格：名二＋1，副運"};
    return (naming == GridNaming::Window ? kWindow : kCommon)[Index(grid)];
}

// Sums up a name's luck in one line: how many grids have each grade, which are 凶 with their
// numbers, and then 三才. Three good grids, one fair and one bad begin "五格 3 吉 1 半吉 1 凶", with the
// bad one named in brackets after it.
std::string LuckVerdict(const NameAnalysis &analysis, GridNaming naming) {
    int counts[kGradeCount] = {};
    std::string unlucky;
    for (std::size_t grid = 0; grid < kGridCount; ++grid) {
        const std::optional<Grade> grade = GradeOfNumber(analysis.Grids[grid]);
        // A grid of 0 has no grade and is left out, so the counts may add up to less than five.
        if (!grade) continue;
        ++counts[static_cast<std::size_t>(*grade)];
        if (*grade != Grade::Bad) continue;
        if (!unlucky.empty()) unlucky += "、";
        unlucky.append(GridHeading(static_cast<GridKind>(grid), naming)).append(" ").append(std::to_string(analysis.Grids[grid]));
        // The heaven grid comes from the surname alone, so no choice of given name can change it,
        // and the text says so.
        if (static_cast<GridKind>(grid) == GridKind::Heaven) unlucky += "，由姓氏決定";
    }
    std::string verdict = "五格";
    for (const Grade grade : {Grade::Good, Grade::Fair, Grade::Bad}) {
        // A grade that no grid has is not mentioned, rather than shown with a 0.
        if (const int count = counts[static_cast<std::size_t>(grade)])
            verdict.append(" ").append(std::to_string(count)).append(" ").append(Utf8NameOf(grade));
    }
    if (!unlucky.empty()) verdict.append("（凶：").append(unlucky).append("）");
    const SanCai sanCai = SanCaiOf(analysis);
    verdict.append("，三才 ").append(Utf8NameOf(sanCai));
    if (sanCai.grade) verdict.append(" ").append(Utf8NameOf(*sanCai.grade));
    return verdict;
}

// The naming changes the keys of the header but not the order of the columns. AppendRow takes no
// naming for that reason: the same values stand in the same places, and the header says what they
// are called.
std::string RowHeader(char separator, GridNaming naming) {
    std::string header;
    for (const FieldInfo &info : kFields) {
        // The inner += adds the separator, or nothing while the header is still empty, and the
        // outer one adds the key, so no separator stands at the start.
        if (!info.jsonOnly) (header += header.empty() ? "" : std::string(1, separator)) += InfoOf(NamedAs(info.field, naming)).key;
    }
    return header += '\n';
}

void AppendRow(std::string &out, const NameRow &row, char separator) {
    for (const FieldInfo &info : kFields) {
        // Stopping here matches the header, since the fields of JSON alone are the last ones.
        if (info.jsonOnly) break;
        if (info.field != F::Name) out += separator;
        // Taken after the separator, so that the search below looks at the field's own text and
        // not at the separator before it.
        const std::size_t from = out.size();
        AppendText(out, info.field, row);
        // A text with the separator in it ("CHEN, CHIH-HAO" in CSV) quoted, its quotes doubled.
        if (out.find_first_of(std::string{separator, '"'}, from) == std::string::npos) continue;
        // A quote inside is written twice, so a"b becomes "a""b". With a tab as separator "CHEN,
        // CHIH-HAO" holds neither tab nor quote and stays as it is; with a comma it is wrapped.
        std::string quoted = "\"";
        for (const char c : std::string_view(out).substr(from)) {
            quoted += c;
            if (c == '"') quoted += '"';
        }
        out.replace(from, std::string::npos, quoted += '"');
    }
    out += '\n';
}

}  // namespace analysis
