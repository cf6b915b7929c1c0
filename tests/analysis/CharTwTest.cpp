/*
 * Checks the stroke counts that GetStrokeCount reads from the first two bytes of a Big5 text, and
 * the lead-byte range of IsBig5LeadByte. One test samples single texts, chiefly at run borders and
 * on malformed input. The other three walk code ranges that together span 0 to 0xFFFF, so an entry
 * added to or lost from the table shows up in one of them. They reach the counter through
 * StrokesOfCode, and RunCounts and Counts reduce a block to its order of counts.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CharTw.h"

using analysis::GetStrokeCount;
using analysis::IsBig5LeadByte;

namespace {

// Splits a code into lead and trail byte, so 0xA4FD becomes A4 FD and counts 4. The explicit
// length of 2 keeps a zero trail byte in the text. Codes must not exceed 0xFFFF, since higher bits
// would be lost.
int StrokesOfCode(unsigned code) {
    const char bytes[] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    return GetStrokeCount(std::string_view(bytes, 2));
}

// The counts of a stretch of codes in code order, neighbours of equal count merged.
std::vector<int> RunCounts(unsigned first, unsigned last, unsigned skipped = 0) {
    std::vector<int> runs;
    for (unsigned code = first; code <= last; ++code) {
        const int strokes = StrokesOfCode(code);
        // Uncounted codes vanish before merging, so a gap neither appears in the result nor splits
        // a run: counts 3, 3, 0, 0, 4 give {3, 4}. Gaps therefore need a check of their own. A
        // count that returns after a different one is listed again, which is how disorder shows.
        if (code == skipped || strokes == 0) continue;
        if (runs.empty() || runs.back() != strokes) runs.push_back(strokes);
    }
    return runs;
}

// Builds the expected run list: from to to inclusive, then the stragglers. Counts(1, 30, {32}) is
// 1, 2, ... 30, 32, which says that no run of 31 exists.
std::vector<int> Counts(int from, int to, std::vector<int> then) {
    std::vector<int> counts;
    for (int n = from; n <= to; ++n) counts.push_back(n);
    counts.insert(counts.end(), then.begin(), then.end());
    return counts;
}

}  // namespace

TEST(IsBig5LeadByte, IsTrueFrom81ToFEOnly) {
    // The counter is an int because an unsigned char would wrap from 0xFF to 0 and the loop would
    // never end.
    for (int byte = 0; byte <= 0xFF; ++byte) {
        EXPECT_EQ(IsBig5LeadByte(static_cast<unsigned char>(byte)), byte >= 0x81 && byte <= 0xFE)
            << std::hex << byte;
    }
}

TEST(GetStrokeCount, CountsTheFirstCharacterOfAText) {
    struct Case {
        // A std::string rather than a char pointer, so that rows can hold a zero byte. Such rows
        // pass their length, as a plain literal would be cut at the zero.
        std::string bytes;
        int strokes;
        const char *what;
    };
    const Case cases[] = {
        {"\xA4\xFD", 4, "王, last of the 4-stroke run"},
        {"\xA4\xFE", 5, "丙, first of the 5-stroke run"},
        {"\xA4\x70", 3, "小"},
        {"\xA9\xFA", 8, "明"},
        {"\xA4\x40", 1, "一, first code of the table"},
        {"\xF9\xD5", 48, "龘, the largest count"},
        {"\xF9\xC5", 28, "before the one code out of order"},
        {"\xF9\xC6", 33, "the one code out of order"},
        {"\xF9\xC7", 29, "after the one code out of order"},
        {"\xC6\xA1", 13, "single code between the blocks"},
        {"\xC6\xA2", 0, "next to it"},
        {"\xA4\x7E", 3, "last of the 3-stroke run"},
        {"\xA4\x7F", 0, "gap between 3 and 4 strokes"},
        {"\xA4\x80", 0, "gap between 3 and 4 strokes"},
        {"\xA4\xA0", 0, "gap between 3 and 4 strokes"},
        {"\xA4\xA1", 4, "first of the 4-stroke run"},
        {"\xA4\xFF", 5, "unused trail byte inside a run"},
        {std::string("\xA5\x00", 2), 5, "unused trail byte inside a run"},
        {"\xA5\x7F", 5, "unused trail byte inside a run"},
        {"\xA1\x40", 0, "ideographic space"},
        {"\x81\x40", 0, "lead byte, code in no run"},
        {"\xB0\x20", 10, "ASCII space as trail byte"},
        {"\xA4\x30", 0, "ASCII digit as trail byte, below A440"},
        {"", 0, "empty text"},
        {"\xA4", 0, "a lone lead byte"},
        {"A", 0, "one ASCII byte"},
        {"AB", 0, "ASCII"},
        {"\x80\xA4", 0, "0x80 is no lead byte"},
        {"\xFF\xA4", 0, "0xFF is no lead byte"},
        {"\xA4\xFD\xA4\x70\xA9\xFA", 4, "王小明 counts only 王"},
        {std::string("\xA4\x40\x00", 3), 1, "bytes after the second are ignored"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(GetStrokeCount(c.bytes), c.strokes) << c.what;
    }
}

// Walks the whole code space and checks what the table is known to cover,
// without restating its rows: a mistyped run end shows as a gap, a run out of
// order or a count that does not belong.
TEST(GetStrokeCount, FrequentlyUsedBlockCountsEveryCodeButOneGapInRunsOfOneToThirty) {
    for (unsigned code = 0xA440; code <= 0xC67E; ++code) {
        const bool gap = code >= 0xA47F && code <= 0xA4A0;
        // Comparing two booleans tests both directions: a zero outside the gap fails, and so does
        // a count inside it.
        EXPECT_EQ(StrokesOfCode(code) == 0, gap) << std::hex << code;
    }
    EXPECT_EQ(RunCounts(0xA440, 0xC67E), Counts(1, 30, {32}));
}

TEST(GetStrokeCount, LessFrequentlyUsedBlockCountsEveryCodeInRunsOfTwoToFortyEight) {
    for (unsigned code = 0xC940; code <= 0xF9D5; ++code) {
        EXPECT_NE(StrokesOfCode(code), 0) << std::hex << code;
    }
    // 0xF9C6 counts 33 but lies between codes of 28 and 29. Left in, it would turn the list into
    // ... 28, 33, 29 ... and hide whether the rest ascends.
    EXPECT_EQ(RunCounts(0xC940, 0xF9D5, 0xF9C6), Counts(2, 33, {35, 36, 48}));
}

TEST(GetStrokeCount, OutsideTheBlocksOnlySeventeenSingleCodesAreCounted) {
    const std::map<unsigned, int> singles = {
        {0xA259, 9},  {0xA25A, 10}, {0xA25B, 11}, {0xA25C, 11}, {0xA25D, 13}, {0xA25E, 16},
        {0xA25F, 13}, {0xA260, 8},  {0xA261, 15}, {0xC6A1, 13}, {0xF9D6, 13}, {0xF9D7, 16},
        {0xF9D8, 13}, {0xF9D9, 16}, {0xF9DA, 9},  {0xF9DB, 12}, {0xF9DC, 14},
    };
    for (unsigned code = 0; code <= 0xFFFF; ++code) {
        // These bounds must match the ranges walked by the two block tests, otherwise some codes
        // go unchecked. 0xF9D5 still belongs to the block, while 0xF9D6 is the first single after
        // it.
        const bool inBlock = (code >= 0xA440 && code <= 0xC67E) || (code >= 0xC940 && code <= 0xF9D5);
        if (inBlock) continue;
        const auto single = singles.find(code);
        EXPECT_EQ(StrokesOfCode(code), single == singles.end() ? 0 : single->second) << std::hex << code;
    }
}
