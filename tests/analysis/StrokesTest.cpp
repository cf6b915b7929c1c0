/*
 * Tests the stroke counts of both standards, Big5 and KangXi, and the text that explains a KangXi
 * count. Hand-worked cases come first, then two sweeps: one over code page 950, to show that its
 * ideographs all have a KangXi count, and one over the installed Unihan files, where the rule is
 * worked out again here and compared with KangXiStrokes. The second sweep needs bzcat and the
 * directory named by NORVESSA_UNIHAN_DIR.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>

#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>

#include "Cp950.h"
#include "InputText.h"
#include "Strokes.h"

using analysis::CountStrokes;
using analysis::StrokeCount;
using analysis::StrokeStandard;

namespace {

// The first character of UTF-8 text.
char32_t First(const char *utf8) {
    // U16_NEXT joins a surrogate pair into one code point, which reading the first unit alone
    // would split. It does not check the length first, so the text must not be empty.
    const std::u16string utf16 = analysis::Utf16FromUtf8(utf8);
    UChar32 character;
    std::size_t at = 0;
    U16_NEXT(utf16.data(), at, utf16.size(), character);
    return static_cast<char32_t>(character);
}

// The 康熙 count of typed text's one character, after the simplified step.
int KangXiOfTyped(const char *typed) {
    // −1 marks input that does not become exactly one character; 0 would not do, as it is the
    // count of characters such as a.
    const std::u32string analysed = analysis::KangXiFromInput(analysis::Utf16FromUtf8(typed));
    return analysed.size() == 1 ? CountStrokes(analysed[0], StrokeStandard::KangXi).strokes : -1;
}

}  // namespace

TEST(CountStrokes, CountsEachRuleInBothStandards) {
    struct Case {
        const char *character;
        int big5;  // 0: code page 950 lacks it
        int kangXi;
        const char *how;
    };
    // The ten numerals count by value, so 四 is 4 though written with 5 strokes. 百 is not among
    // them and follows its radical, 5 + 1 = 6.
    const Case cases[] = {
        {"陳", 11, 16, "陳：阜 8 + 8 = 16"},   // 阝 on the left
        {"鄭", 15, 19, "鄭：邑 7 + 12 = 19"},  // 阝 on the right
        {"江", 6, 7, "江：水 4 + 3 = 7"},
        {"振", 10, 11, "振：手 4 + 7 = 11"},
        {"恆", 9, 10, "恆：心 4 + 6 = 10"},
        {"狗", 8, 9, "狗：犬 4 + 5 = 9"},
        {"琳", 12, 13, "琳：玉 5 + 8 = 13"},
        {"王", 4, 4, "王：玉 5 − 1 = 4"},  // a negative residual
        {"才", 3, 4, "才：手 4 + 0 = 4"},  // a zero one
        {"華", 12, 14, "華：艸 6 + 8 = 14"},
        {"達", 13, 16, "達：辵 7 + 9 = 16"},
        {"育", 7, 10, "育：肉 6 + 4 = 10"},
        {"服", 8, 8, "服：月 4 + 4 = 8"},  // 月 as the moon
        {"黃", 12, 12, "黃：黃 12 + 0 = 12"},
        {"十", 2, 10, "十：數值 10"},
        {"四", 5, 4, "四：數值 4"},
        {"百", 6, 6, "百：白 5 + 1 = 6"},
        {"堃", 0, 11, "堃：土 3 + 8 = 11"},
        {"a", 0, 0, ""},
        {"，", 0, 0, ""},
    };
    for (const Case &c : cases) {
        const char32_t character = First(c.character);
        EXPECT_EQ(CountStrokes(character, StrokeStandard::Big5).strokes, c.big5) << c.character;
        const StrokeCount kangXi = CountStrokes(character, StrokeStandard::KangXi);
        EXPECT_EQ(kangXi.strokes, c.kangXi) << c.character;
        // The shortcut must agree with the full count, including 0 for characters that are not
        // counted.
        EXPECT_EQ(analysis::KangXiStrokes(character), c.kangXi) << c.character;
        EXPECT_EQ(analysis::HowCounted(character, kangXi), c.how) << c.character;
    }
    EXPECT_EQ(KangXiOfTyped("陈"), 16) << "simplified: counted as 陳, not as its own entry (13)";
    // CountStrokes itself converts nothing, so typed text has to pass through KangXiFromInput
    // first to get 16.
    EXPECT_EQ(CountStrokes(First("陈"), StrokeStandard::KangXi).strokes, 13);
}

TEST(CountStrokes, NamesItsStandards) {
    EXPECT_EQ(analysis::StandardNamed("big5"), StrokeStandard::Big5);
    EXPECT_EQ(analysis::StandardNamed("kangxi"), StrokeStandard::KangXi);
    EXPECT_EQ(analysis::StandardNamed("KangXi"), std::nullopt);
    EXPECT_EQ(analysis::NameOf(StrokeStandard::KangXi), "kangxi");
}

// Should the Unihan data or the table lose a character, the window could no
// longer take a name that the code-page standard takes.
TEST(CountStrokes, EveryIdeographOfCodePage950HasAKangXiCount) {
    int ideographs = 0;
    for (unsigned code = 0x8140; code <= 0xFEFE; ++code) {
        const char bytes[] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        const std::u16string text = analysis::Utf16FromCp950(std::string_view(bytes, 2));
        // The range also runs over byte pairs that are no characters; what does not decode to a
        // single UTF-16 unit is skipped, which makes text[0] below a whole character.
        if (text.size() != 1) continue;
        const bool ideograph = u_hasBinaryProperty(text[0], UCHAR_UNIFIED_IDEOGRAPH) ||
                               ublock_getCode(text[0]) == UBLOCK_CJK_COMPATIBILITY_IDEOGRAPHS;
        if (!ideograph) continue;
        ++ideographs;
        EXPECT_GT(analysis::KangXiStrokes(text[0]), 0) << std::hex << code;
    }
    // Guards against a sweep that passes because almost nothing was decoded.
    EXPECT_GT(ideographs, 13000);
}

// Every character of the Unihan database against the rule, read from the data
// as it is installed: the full form's strokes plus the residual.
TEST(CountStrokes, AgreesWithTheUnihanDatabase) {
    // Each row is a first radical, a last radical and their strokes: radical 170 falls within 167
    // to 175 and has 8.
    const int radicalStrokes[][3] = {
        {1, 6, 1},       {7, 29, 2},      {30, 60, 3},     {61, 94, 4},     {95, 117, 5},   {118, 146, 6},
        {147, 166, 7},   {167, 175, 8},   {176, 186, 9},   {187, 194, 10},  {195, 200, 11}, {201, 204, 12},
        {205, 208, 13},  {209, 210, 14},  {211, 211, 15},  {212, 213, 16},  {214, 214, 17},
    };
    const auto fullForm = [&](int radical) {
        for (const auto &range : radicalStrokes)
            if (radical >= range[0] && radical <= range[1]) return range[2];
        // An unknown radical makes the expected count negative, so the comparison fails instead of
        // matching by chance.
        return -1000;
    };
    std::map<char32_t, std::string> kangXi, unicode;
    for (const auto &[file, field, values] :
         {std::tuple{"Unihan_RadicalStrokeCounts.txt.bz2", "kRSKangXi", &kangXi},
          std::tuple{"Unihan_IRGSources.txt.bz2", "kRSUnicode", &unicode}}) {
        const std::string command = std::string("bzcat " NORVESSA_UNIHAN_DIR "/") + file;
        // The deleter closes the pipe even when an assertion leaves the test early. popen can
        // succeed though the file is missing, as only the shell has to start.
        const std::unique_ptr<FILE, int (*)(FILE *)> pipe(popen(command.c_str(), "r"), pclose);
        ASSERT_TRUE(pipe);
        char line[512];
        while (std::fgets(line, sizeof line, pipe.get())) {
            std::istringstream fields(line);
            std::string codePoint, name, value;
            // The field name is compared before the code point is parsed, so other lines never
            // reach stoul. substr(2) drops the U+ prefix.
            if (fields >> codePoint >> name >> value && name == field)
                (*values)[static_cast<char32_t>(std::stoul(codePoint.substr(2), nullptr, 16))] = value;
        }
    }
    ASSERT_GT(unicode.size(), 90000u);
    const std::u32string numerals = U"一二三四五六七八九十";
    for (const auto &[character, value] : unicode) {
        // kRSKangXi decides where a character has it; kRSUnicode fills in for the rest.
        const std::string &rs = kangXi.count(character) ? kangXi[character] : value;
        // stoi stops at the first character that is no digit, so 170.8 gives radical 170 and,
        // after the dot, residual 8: 8 + 8 = 16. A negative residual keeps its sign.
        const int radical = std::stoi(rs);
        const int residual = std::stoi(rs.substr(rs.find('.') + 1));
        const auto numeral = numerals.find(character);
        // The position in numerals counts from 0, so 四 at 3 gives 4.
        const int expected = numeral != std::u32string::npos ? static_cast<int>(numeral) + 1
                                                              : fullForm(radical) + residual;
        // Stops at the first mismatch, since one wrong rule could otherwise report thousands of
        // characters.
        ASSERT_EQ(analysis::KangXiStrokes(character), expected) << std::hex << static_cast<unsigned>(character);
    }
}
