/*
 * Checks how three stroke counts become the five grids, their last digits and the element of each
 * digit. ComputeGrids is tested on plain numbers, and AnalyseName, which counts the strokes of
 * three Big5 texts first, is then required to return the same record. The five-slot arrays run
 * heaven, ground, person, total, outer.
 */
#include <gtest/gtest.h>

#include <array>

#include "Cp950.h"
#include "Grids.h"

using analysis::AnalyseName;
using analysis::ComputeGrids;
using analysis::Cp950FromUtf8;
using analysis::ElementOfDigit;
using analysis::NameAnalysis;

namespace {

using Five = std::array<std::int32_t, 5>;

// Takes the names in slot order, with ground before person, because the result is compared slot by
// slot with the record.
std::array<std::string, 5> Elements(const char *heaven, const char *ground, const char *person,
                                    const char *total, const char *outer) {
    return {Cp950FromUtf8(heaven), Cp950FromUtf8(ground), Cp950FromUtf8(person), Cp950FromUtf8(total),
            Cp950FromUtf8(outer)};
}

}  // namespace

// The rows follow these sums: heaven is s + 1, ground s + g1, person g1 + g2, total all three,
// outer g2 + 1. For 4, 3, 8 that gives 5, 7, 11, 15, 9, with digits 5, 7, 1, 5, 9. Uncounted
// characters enter as 0, so heaven and outer are still 1.
TEST(ComputeGrids, FormsGridsDigitsAndElements) {
    struct Case {
        const char *name;
        std::int32_t s, g1, g2;
        Five grids, digits;
        std::array<std::string, 5> elements;  // heaven, ground, person, total, outer
    };
    // clang-format off
    const Case cases[] = {
        {"王小明", 4, 3, 8, {5, 7, 11, 15, 9}, {5, 7, 1, 5, 9}, Elements("土", "金", "木", "土", "水")},
        {"王明小", 4, 8, 3, {5, 12, 11, 15, 4}, {5, 2, 1, 5, 4}, Elements("土", "木", "木", "土", "火")},
        {"no counted character", 0, 0, 0, {1, 0, 0, 0, 1}, {1, 0, 0, 0, 1},
         Elements("木", "水", "水", "水", "木")},
        {"multiples of ten", 9, 1, 9, {10, 10, 10, 19, 10}, {0, 0, 0, 9, 0},
         Elements("水", "水", "水", "水", "水")},
        {"largest counts", 48, 48, 48, {49, 96, 96, 144, 49}, {9, 6, 6, 4, 9},
         Elements("水", "土", "土", "火", "水")},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const NameAnalysis result = ComputeGrids(c.s, c.g1, c.g2);
        EXPECT_EQ(result.SurnameStrokes, c.s);
        EXPECT_EQ(result.Given1Strokes, c.g1);
        EXPECT_EQ(result.Given2Strokes, c.g2);
        EXPECT_EQ(result.Grids, c.grids);
        EXPECT_EQ(result.Digits, c.digits);
        EXPECT_EQ(result.Elements, c.elements);
    }
}

TEST(AnalyseName, CountsEachBoxAndFormsTheGrids) {
    EXPECT_EQ(AnalyseName("\xA4\xFD", "\xA4\x70", "\xA9\xFA"), ComputeGrids(4, 3, 8));
    // Swapping the given names must change the record, which shows that each box feeds its own
    // count.
    EXPECT_EQ(AnalyseName("\xA4\xFD", "\xA9\xFA", "\xA4\x70"), ComputeGrids(4, 8, 3));
    EXPECT_EQ(AnalyseName("A", " ", "zz"), ComputeGrids(0, 0, 0));
}

TEST(ElementOfDigit, MapsEachDigitToTheBig5NameOfItsElement) {
    const std::string wood = "\xA4\xEC", fire = "\xA4\xF5", earth = "\xA4\x67", metal = "\xAA\xF7",
                      water = "\xA4\xF4";
    // Indexed by digit, so water stands at both ends: 9 and 0 share it, while the other elements
    // take 1-2, 3-4, 5-6 and 7-8.
    const std::string byDigit[] = {water, wood, wood, fire, fire, earth, earth, metal, metal, water};
    for (int digit = 0; digit <= 9; ++digit) EXPECT_EQ(ElementOfDigit(digit), byDigit[digit]) << digit;
    // Digits outside 0 to 9 give an empty name.
    EXPECT_EQ(ElementOfDigit(10), "");
    EXPECT_EQ(ElementOfDigit(-1), "");
}

TEST(NameAnalysis, StartsWithZerosAndNoElements) {
    // Declared without braces, so the zeros have to come from the type itself and not from the way
    // it is created here.
    const NameAnalysis empty;
    EXPECT_EQ(empty.SurnameStrokes + empty.Given1Strokes + empty.Given2Strokes, 0);
    EXPECT_EQ(empty.Grids, Five{});
    EXPECT_EQ(empty.Digits, Five{});
    for (const std::string &element : empty.Elements) EXPECT_TRUE(element.empty());
}
