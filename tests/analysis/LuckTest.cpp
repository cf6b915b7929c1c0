#include <gtest/gtest.h>

#include <set>

#include "Luck.h"
#include "NameFields.h"
#include "Strokes.h"

using analysis::ComputeGrids;
using analysis::Grade;
using analysis::GradeOfNumber;

namespace {

// The grades as the two lists of the sources' summary give them: the 35 lucky
// numbers and the 13 graded 半吉; every other number of 1–81 is 凶.
const std::set<int> kLucky = {1,  3,  5,  6,  7,  8,  11, 13, 15, 16, 17, 18, 21, 23, 24, 25, 29, 31,
                              32, 33, 35, 37, 39, 41, 45, 47, 48, 52, 57, 61, 63, 65, 67, 68, 81};
const std::set<int> kFair = {27, 30, 38, 49, 50, 51, 55, 58, 71, 73, 75, 77, 78};

std::string SanCaiText(const analysis::NameAnalysis &analysis) {
    const analysis::SanCai sanCai = analysis::SanCaiOf(analysis);
    std::string text(analysis::Utf8NameOf(sanCai));
    if (sanCai.grade) (text += ' ') += analysis::Utf8NameOf(*sanCai.grade);
    return text;
}

}  // namespace

TEST(Luck, GradesEachOfTheEightyOneNumbers) {
    EXPECT_EQ(kLucky.size(), 35u);
    for (int number = 1; number <= 81; ++number) {
        const Grade expected = kLucky.count(number) ? Grade::Good : kFair.count(number) ? Grade::Fair : Grade::Bad;
        EXPECT_EQ(GradeOfNumber(number), expected) << number;
        EXPECT_EQ(analysis::IsLucky(number), kLucky.count(number) == 1) << number;
    }
}

TEST(Luck, AboveEightyOneCountsAgainFromTwo) {
    const std::pair<int, int> cases[] = {{82, 2}, {83, 3}, {101, 21}, {144, 64}, {160, 80}, {161, 81}, {162, 2}, {241, 81}, {242, 2}};
    for (const auto &[number, as] : cases) EXPECT_EQ(GradeOfNumber(number), GradeOfNumber(as)) << number;
    EXPECT_EQ(GradeOfNumber(161), Grade::Good);
    EXPECT_EQ(GradeOfNumber(82), Grade::Bad);
    EXPECT_EQ(GradeOfNumber(0), std::nullopt);  // a grid of characters not counted
}

TEST(Luck, NamesAndReadsTheThreeGrades) {
    for (const Grade grade : {Grade::Good, Grade::Fair, Grade::Bad})
        EXPECT_EQ(analysis::GradeNamed(analysis::Utf8NameOf(grade)), grade);
    EXPECT_EQ(analysis::Utf8NameOf(Grade::Fair), "半吉");
    EXPECT_EQ(analysis::GradeNamed("大吉"), std::nullopt);
    EXPECT_EQ(analysis::GradeNamed(""), std::nullopt);
}

// 三才 is heaven, then surname + first given character (this system's 地格),
// then the two given characters (its 人格).
TEST(Luck, SanCaiOfNamesWorkedOutByHand) {
    const struct {
        const char *name;
        int s, g1, g2;
        const char *expected;
    } cases[] = {
        {"王小明 (5 7 11)", 4, 3, 8, "土金木 凶"},
        {"王明小 (5 12 11)", 4, 8, 3, "土木木 吉"},
        {"陳大文 in code page 950 (12 14 7)", 11, 3, 4, "木火金 凶"},
        {"陳大文 in 康熙 (17 19 7)", 16, 3, 4, "金水金 吉"},
        {"the Taiwanese copy's 半吉 (8 10 5)", 7, 3, 2, "金水土 半吉"},
        {"the Taiwanese copy's 凶 (7 7 3)", 6, 1, 2, "金金火 凶"},
        {"characters not counted (1 0 0)", 0, 0, 0, "木水水"},
    };
    for (const auto &c : cases) EXPECT_EQ(SanCaiText(ComputeGrids(c.s, c.g1, c.g2)), c.expected) << c.name;
}

TEST(Luck, CountsTheLuckyGrids) {
    EXPECT_EQ(analysis::LuckyGridCount(ComputeGrids(4, 3, 8)), 4);  // 5 7 11 15 吉, 9 凶
    EXPECT_EQ(analysis::LuckyGridCount(ComputeGrids(0, 0, 0)), 2);  // 1 and 1; 0 has no grade
    EXPECT_EQ(analysis::LuckyGridCount(ComputeGrids(9, 1, 9)), 0);  // 10 10 10 19 10
}

// The printed page's one line of luck, by hand: 王小明 (4, 3, 8) has 外格 9
// 凶 alone; 陳志豪 (11, 7, 14) 天格 12, which the surname alone decides.
TEST(Luck, VerdictCountsTheGradesAndNamesTheUnluckyGrids) {
    using analysis::GridNaming;
    EXPECT_EQ(analysis::LuckVerdict(analysis::ComputeGrids(4, 3, 8), GridNaming::Common),
              "五格 4 吉 1 凶（凶：外格 9），三才 土金木 凶");
    EXPECT_EQ(analysis::LuckVerdict(analysis::ComputeGrids(11, 7, 14), GridNaming::Common),
              "五格 4 吉 1 凶（凶：天格 12，由姓氏決定），三才 木金木 凶");
    // 林志宏 (8, 7, 7): 名一＋名二 14 凶, named 地格 as masters name it, 人格 in the window's naming.
    EXPECT_EQ(analysis::LuckVerdict(analysis::ComputeGrids(8, 7, 7), GridNaming::Common),
              "五格 2 吉 3 凶（凶：天格 9，由姓氏決定、地格 14、總格 22），三才 水土火 吉");
    EXPECT_EQ(analysis::LuckVerdict(analysis::ComputeGrids(8, 7, 7), GridNaming::Window),
              "五格 2 吉 3 凶（凶：天格 9，由姓氏決定、人格 14、總格 22），三才 水土火 吉");
}
