#include <gtest/gtest.h>

#include <array>

#include <vector>

#include "Cp950.h"
#include "Grids.h"
#include "Luck.h"
#include "NameFields.h"

using analysis::AnalyseName;
using analysis::ComputeGrids;
using analysis::Cp950FromUtf8;
using analysis::ElementOfDigit;
using analysis::NameAnalysis;
using analysis::NameShape;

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

// Grids are stored by GridKind in this system's naming: Ground is the common
// naming's 人格 (the surname's last character + the first given one), Person
// its 地格.
TEST(ComputeShapedGrids, CountsEveryShapeWithItsNotionalOnes) {
    struct Case {
        const char *name;
        std::vector<std::int32_t> surname, given;
        NameShape shape;
        Five grids;  // heaven, ground (common 人格), person (common 地格), total, outer
        std::array<std::string, 5> elements;
        const char *sanCai;  // 天 人 地 in the common naming
    };
    // clang-format off
    const Case cases[] = {
        // 王 4 小 3 明 8: 天 4+1=5, 人 4+3=7, 地 3+8=11, 總 15, 外 8+1=9.
        {"王小明", {4}, {3, 8}, NameShape::SingleDouble, {5, 7, 11, 15, 9}, Elements("土", "金", "木", "土", "水"), "土金木"},
        // 王 4 傑 12: 天 4+1=5, 人 4+12=16, 地 12+1=13, 總 16, 外 1+1=2.
        {"王傑", {4}, {12}, NameShape::SingleSingle, {5, 16, 13, 16, 2}, Elements("土", "土", "火", "土", "木"), "土土火"},
        // 陳明 in Big5, 陳 11 明 8: 天 12, 人 19, 地 9, 總 19, 外 2.
        {"陳明 Big5", {11}, {8}, NameShape::SingleSingle, {12, 19, 9, 19, 2}, Elements("木", "水", "水", "水", "木"), "木水水"},
        // 陳明 in 康熙, 陳 16 明 8: 天 17, 人 24, 地 9, 總 24, 外 2.
        {"陳明 康熙", {16}, {8}, NameShape::SingleSingle, {17, 24, 9, 24, 2}, Elements("金", "火", "水", "火", "木"), "金火水"},
        // 張 11 簡 18 志 7 明 8: 天 11+18=29, 人 18+7=25, 地 7+8=15, 總 44, 外 11+8=19.
        {"張簡志明", {11, 18}, {7, 8}, NameShape::CompoundDouble, {29, 25, 15, 44, 19}, Elements("水", "土", "土", "火", "水"), "水土土"},
        // 歐陽修 in Big5, 歐 15 陽 12 修 10: 天 15+12=27, 人 12+10=22, 地 10+1=11, 總 37, 外 15+1=16.
        {"歐陽修 Big5", {15, 12}, {10}, NameShape::CompoundSingle, {27, 22, 11, 37, 16}, Elements("金", "木", "木", "金", "土"), "金木木"},
        // 歐陽修 in 康熙, 歐 15 陽 17 修 10: 天 32, 人 27, 地 11, 總 42, 外 16.
        {"歐陽修 康熙", {15, 17}, {10}, NameShape::CompoundSingle, {32, 27, 11, 42, 16}, Elements("木", "金", "木", "木", "土"), "木金木"},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const analysis::ShapedAnalysis result = analysis::ComputeShapedGrids(c.surname, c.given);
        EXPECT_EQ(result.shape, c.shape);
        EXPECT_EQ(result.grids.SurnameStrokes, c.surname[0]);
        EXPECT_EQ(result.Surname2Strokes, c.surname.size() > 1 ? c.surname[1] : 0);
        EXPECT_EQ(result.grids.Given1Strokes, c.given[0]);
        EXPECT_EQ(result.grids.Given2Strokes, c.given.size() > 1 ? c.given[1] : 0);
        EXPECT_EQ(result.grids.Grids, c.grids);
        for (std::size_t grid = 0; grid < 5; ++grid) EXPECT_EQ(result.grids.Digits[grid], c.grids[grid] % 10);
        EXPECT_EQ(result.grids.Elements, c.elements);
        EXPECT_EQ(analysis::Utf8NameOf(analysis::SanCaiOf(result.grids)), c.sanCai);
    }
}

// 外格 = 總格 + the 假數 − 人格: of a single surname and a single given
// character, the two notional ones alone.
TEST(ComputeShapedGrids, OuterOfASingleSurnameAndGivenCharacterIsAlwaysTwo) {
    for (std::int32_t surname = 0; surname <= 48; ++surname) {
        for (std::int32_t given = 0; given <= 48; ++given) {
            const std::int32_t counts[] = {surname, given};
            const analysis::ShapedAnalysis result = analysis::ComputeShapedGrids({counts, 1}, {counts + 1, 1});
            ASSERT_EQ(result.grids.Grids[analysis::Index(analysis::GridKind::Outer)], 2) << surname << " " << given;
        }
    }
}

TEST(ComputeShapedGrids, ASingleSurnameAndTwoGivenCharactersAreCountedAsEver) {
    for (const auto &[s, g1, g2] : {std::array{4, 3, 8}, std::array{11, 1, 9}, std::array{48, 48, 48}, std::array{0, 0, 0}}) {
        const std::int32_t surname[] = {s}, given[] = {g1, g2};
        EXPECT_EQ(analysis::ComputeShapedGrids(surname, given).grids, ComputeGrids(s, g1, g2));
    }
}

TEST(NameShape, IsNamedAndKnowsItsSides) {
    struct Case {
        NameShape shape;
        const char *name;
        std::size_t surname, given;
    };
    const Case cases[] = {{NameShape::SingleDouble, "單姓雙名", 1, 2}, {NameShape::SingleSingle, "單姓單名", 1, 1},
                          {NameShape::CompoundDouble, "複姓雙名", 2, 2}, {NameShape::CompoundSingle, "複姓單名", 2, 1}};
    for (const Case &c : cases) {
        EXPECT_EQ(analysis::Utf8NameOf(c.shape), c.name);
        EXPECT_EQ(analysis::SurnameSizeOf(c.shape), c.surname);
        EXPECT_EQ(analysis::GivenSizeOf(c.shape), c.given);
        EXPECT_EQ(analysis::ShapeOf(c.surname, c.given), c.shape);
    }
}

// A row of a name of any shape, counted in each standard: the same grids as
// ComputeShapedGrids's cases above, by the characters' own counts (陽 12 in
// Big5, 阜 8 + 9 = 17 in 康熙); three characters of one surname as ever.
TEST(NameRow, CountsEveryShapeInBothStandards) {
    struct Case {
        std::u32string name;
        std::size_t surnameSize;
        analysis::StrokeStandard standard;
        NameShape shape;
        Five grids;
        const char *surname2, *given2;
    };
    using S = analysis::StrokeStandard;
    const Case cases[] = {
        {U"王傑", 1, S::Big5, NameShape::SingleSingle, {5, 16, 13, 16, 2}, "", ""},
        {U"王傑", 1, S::KangXi, NameShape::SingleSingle, {5, 16, 13, 16, 2}, "", ""},
        {U"張簡志明", 2, S::Big5, NameShape::CompoundDouble, {29, 25, 15, 44, 19}, "18", "8"},
        {U"歐陽修", 2, S::Big5, NameShape::CompoundSingle, {27, 22, 11, 37, 16}, "12", ""},
        {U"歐陽修", 2, S::KangXi, NameShape::CompoundSingle, {32, 27, 11, 42, 16}, "17", ""},
        {U"歐陽修", 1, S::Big5, NameShape::SingleDouble, {16, 27, 22, 37, 11}, "", "10"},
        {U"王小明", 1, S::Big5, NameShape::SingleDouble, {5, 7, 11, 15, 9}, "", "8"},
    };
    for (const Case &c : cases) {
        const analysis::NameRow row(c.name, c.standard, c.surnameSize);
        SCOPED_TRACE(analysis::TextOf(analysis::Field::Name, row) + " " + std::string(analysis::NameOf(c.standard)));
        EXPECT_EQ(row.Shape(), c.shape);
        EXPECT_EQ(row.Analysis().Grids, c.grids);
        EXPECT_EQ(analysis::TextOf(analysis::Field::Shape, row), analysis::Utf8NameOf(c.shape));
        EXPECT_EQ(analysis::TextOf(analysis::Field::Surname2Strokes, row), c.surname2);
        EXPECT_EQ(analysis::TextOf(analysis::Field::Given2Strokes, row), c.given2);
    }
}
