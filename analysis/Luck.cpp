#include "Luck.h"

#include <string>

namespace analysis {
namespace {

// The 81 numbers as name numerology in Taiwan grades them (the 熊崎 tradition):
// each the majority grade of nine public tables (six open-source naming tools,
// three Taiwanese and English pages); a tie between two grades is 半吉 (27,
// 30, 49, 50). votes: the sources agreeing that the number is lucky (吉) or
// not, of those grading it; contested: some source grades it otherwise.
// Three-level agreement is lower (85.5 %), on the 半吉/凶 line, which is why
// lucky, not the grade, is what filters.
// NOLINTNEXTLINE(clang-analyzer-optin.performance.Padding): read at compile time, laid out as its source
struct NumberGrade {
    std::int32_t number;
    std::string_view grade;
    std::string_view votes;
    bool contested;
};
// clang-format off
constexpr NumberGrade kNumbers[] = {
    { 1, "吉",   "9/9", false},
    { 2, "凶",   "9/9", false},
    { 3, "吉",   "9/9", false},
    { 4, "凶",   "9/9", false},
    { 5, "吉",   "9/9", false},
    { 6, "吉",   "8/9", true },
    { 7, "吉",   "9/9", false},
    { 8, "吉",   "8/9", true },
    { 9, "凶",   "9/9", false},
    {10, "凶",   "9/9", false},
    {11, "吉",   "9/9", false},
    {12, "凶",   "9/9", false},
    {13, "吉",   "9/9", false},
    {14, "凶",   "9/9", false},
    {15, "吉",   "9/9", false},
    {16, "吉",   "9/9", false},
    {17, "吉",   "6/8", true },
    {18, "吉",   "7/8", true },
    {19, "凶",   "9/9", false},
    {20, "凶",   "9/9", false},
    {21, "吉",   "9/9", false},
    {22, "凶",   "9/9", false},
    {23, "吉",   "9/9", false},
    {24, "吉",   "9/9", false},
    {25, "吉",   "7/8", true },
    {26, "凶",   "9/9", true },
    {27, "半吉", "9/9", true },
    {28, "凶",   "9/9", false},
    {29, "吉",   "7/8", true },
    {30, "半吉", "9/9", true },
    {31, "吉",   "9/9", false},
    {32, "吉",   "9/9", false},
    {33, "吉",   "8/8", false},
    {34, "凶",   "9/9", false},
    {35, "吉",   "9/9", false},
    {36, "凶",   "9/9", true },
    {37, "吉",   "9/9", false},
    {38, "半吉", "8/8", false},
    {39, "吉",   "8/9", true },
    {40, "凶",   "9/9", true },
    {41, "吉",   "9/9", false},
    {42, "凶",   "9/9", true },
    {43, "凶",   "9/9", true },
    {44, "凶",   "9/9", false},
    {45, "吉",   "9/9", false},
    {46, "凶",   "9/9", false},
    {47, "吉",   "9/9", false},
    {48, "吉",   "9/9", false},
    {49, "半吉", "9/9", true },
    {50, "半吉", "9/9", true },
    {51, "半吉", "9/9", true },
    {52, "吉",   "9/9", false},
    {53, "凶",   "9/9", true },
    {54, "凶",   "9/9", false},
    {55, "半吉", "7/8", false},
    {56, "凶",   "9/9", false},
    {57, "吉",   "8/9", true },
    {58, "半吉", "9/9", true },
    {59, "凶",   "9/9", false},
    {60, "凶",   "9/9", false},
    {61, "吉",   "6/9", true },
    {62, "凶",   "9/9", false},
    {63, "吉",   "9/9", false},
    {64, "凶",   "9/9", false},
    {65, "吉",   "9/9", false},
    {66, "凶",   "9/9", false},
    {67, "吉",   "9/9", false},
    {68, "吉",   "9/9", false},
    {69, "凶",   "9/9", false},
    {70, "凶",   "9/9", false},
    {71, "半吉", "9/9", true },
    {72, "凶",   "9/9", true },
    {73, "半吉", "6/9", true },
    {74, "凶",   "9/9", false},
    {75, "半吉", "8/9", true },
    {76, "凶",   "9/9", false},
    {77, "半吉", "9/9", true },
    {78, "半吉", "9/9", true },
    {79, "凶",   "9/9", false},
    {80, "凶",   "9/9", true },
    {81, "吉",   "9/9", false},
};
// clang-format on

// 三才 as the traditional table grades it, heaven, person, ground, each in the
// order 木 火 土 金 水: 吉 for 大吉, 吉 and 中吉; 半吉 for 吉多於凶 and 吉凶參半;
// 凶 for 凶多於吉 and 大凶. Taiwanese and mainland copies agree on 123 of the
// 124 triples both hold; 金水土 (半吉) and 金金火 (凶) are the Taiwanese copy's.
struct TripleGrade {
    std::string_view elements;
    std::string_view grade;
};
// clang-format off
constexpr TripleGrade kTriples[] = {
    {"木木木", "吉"},   {"木木火", "吉"},   {"木木土", "吉"},   {"木木金", "凶"},   {"木木水", "半吉"},
    {"木火木", "吉"},   {"木火火", "吉"},   {"木火土", "吉"},   {"木火金", "凶"},   {"木火水", "凶"},
    {"木土木", "凶"},   {"木土火", "吉"},   {"木土土", "吉"},   {"木土金", "半吉"}, {"木土水", "凶"},
    {"木金木", "凶"},   {"木金火", "凶"},   {"木金土", "凶"},   {"木金金", "凶"},   {"木金水", "凶"},
    {"木水木", "吉"},   {"木水火", "凶"},   {"木水土", "凶"},   {"木水金", "吉"},   {"木水水", "吉"},
    {"火木木", "吉"},   {"火木火", "吉"},   {"火木土", "吉"},   {"火木金", "凶"},   {"火木水", "吉"},
    {"火火木", "吉"},   {"火火火", "吉"},   {"火火土", "吉"},   {"火火金", "凶"},   {"火火水", "凶"},
    {"火土木", "半吉"}, {"火土火", "吉"},   {"火土土", "吉"},   {"火土金", "吉"},   {"火土水", "半吉"},
    {"火金木", "凶"},   {"火金火", "凶"},   {"火金土", "半吉"}, {"火金金", "凶"},   {"火金水", "凶"},
    {"火水木", "凶"},   {"火水火", "凶"},   {"火水土", "凶"},   {"火水金", "凶"},   {"火水水", "凶"},
    {"土木木", "吉"},   {"土木火", "吉"},   {"土木土", "凶"},   {"土木金", "凶"},   {"土木水", "凶"},
    {"土火木", "吉"},   {"土火火", "吉"},   {"土火土", "吉"},   {"土火金", "半吉"}, {"土火水", "凶"},
    {"土土木", "吉"},   {"土土火", "吉"},   {"土土土", "吉"},   {"土土金", "吉"},   {"土土水", "凶"},
    {"土金木", "凶"},   {"土金火", "凶"},   {"土金土", "吉"},   {"土金金", "吉"},   {"土金水", "吉"},
    {"土水木", "凶"},   {"土水火", "凶"},   {"土水土", "凶"},   {"土水金", "半吉"}, {"土水水", "凶"},
    {"金木木", "凶"},   {"金木火", "凶"},   {"金木土", "凶"},   {"金木金", "凶"},   {"金木水", "凶"},
    {"金火木", "凶"},   {"金火火", "半吉"}, {"金火土", "半吉"}, {"金火金", "凶"},   {"金火水", "凶"},
    {"金土木", "吉"},   {"金土火", "吉"},   {"金土土", "吉"},   {"金土金", "吉"},   {"金土水", "半吉"},
    {"金金木", "凶"},   {"金金火", "凶"},   {"金金土", "吉"},   {"金金金", "吉"},   {"金金水", "吉"},
    {"金水木", "吉"},   {"金水火", "凶"},   {"金水土", "半吉"}, {"金水金", "吉"},   {"金水水", "吉"},
    {"水木木", "吉"},   {"水木火", "吉"},   {"水木土", "吉"},   {"水木金", "凶"},   {"水木水", "吉"},
    {"水火木", "吉"},   {"水火火", "凶"},   {"水火土", "凶"},   {"水火金", "凶"},   {"水火水", "凶"},
    {"水土木", "凶"},   {"水土火", "吉"},   {"水土土", "吉"},   {"水土金", "吉"},   {"水土水", "凶"},
    {"水金木", "凶"},   {"水金火", "凶"},   {"水金土", "吉"},   {"水金金", "吉"},   {"水金水", "吉"},
    {"水水木", "吉"},   {"水水火", "凶"},   {"水水土", "凶"},   {"水水金", "吉"},   {"水水水", "吉"},
};
// clang-format on

constexpr std::string_view kGradeNames[kGradeCount] = {"吉", "半吉", "凶"};
constexpr std::string_view kElementNames[kElementCount] = {"木", "火", "土", "金", "水"};

constexpr std::optional<Grade> FindGrade(std::string_view name) {
    for (std::size_t g = 0; g < kGradeCount; ++g) {
        if (kGradeNames[g] == name) return static_cast<Grade>(g);
    }
    return std::nullopt;
}

// A table's grade; evaluated at compile time only, so a typo in a table fails the build.
constexpr Grade Named(std::string_view name) {
    if (const std::optional<Grade> grade = FindGrade(name)) return *grade;
    throw "not a grade";
}

constexpr auto kGradeOfNumber = [] {
    std::array<Grade, 82> grades{};
    for (const NumberGrade &entry : kNumbers) grades[static_cast<std::size_t>(entry.number)] = Named(entry.grade);
    return grades;
}();

constexpr std::size_t TripleIndex(Element heaven, Element person, Element ground) {
    return (static_cast<std::size_t>(heaven) * kElementCount + static_cast<std::size_t>(person)) * kElementCount +
           static_cast<std::size_t>(ground);
}

constexpr auto kGradeOfTriple = [] {
    std::array<Grade, std::size(kTriples)> grades{};
    for (std::size_t i = 0; i < grades.size(); ++i) grades[i] = Named(kTriples[i].grade);
    return grades;
}();

// Each row stands where its elements say, so that a look-up is an index.
constexpr bool TriplesInOrder() {
    if (std::size(kTriples) != kElementCount * kElementCount * kElementCount) return false;
    for (std::size_t h = 0; h < kElementCount; ++h) {
        for (std::size_t p = 0; p < kElementCount; ++p) {
            for (std::size_t g = 0; g < kElementCount; ++g) {
                const std::string_view elements =
                    kTriples[TripleIndex(Element(h), Element(p), Element(g))].elements;
                if (elements.substr(0, 3) != kElementNames[h] || elements.substr(3, 3) != kElementNames[p] ||
                    elements.substr(6) != kElementNames[g])
                    return false;
            }
        }
    }
    return true;
}
static_assert(TriplesInOrder());

constexpr bool NumbersInOrder() {
    for (std::size_t i = 0; i < std::size(kNumbers); ++i) {
        if (kNumbers[i].number != static_cast<std::int32_t>(i) + 1) return false;
    }
    return std::size(kNumbers) == 81;
}
static_assert(NumbersInOrder());

}  // namespace

std::string_view Utf8NameOf(Grade grade) { return kGradeNames[static_cast<std::size_t>(grade)]; }

std::optional<Grade> GradeNamed(std::string_view utf8) { return FindGrade(utf8); }

std::optional<Grade> GradeOfNumber(std::int32_t number) {
    if (number <= 0) return std::nullopt;
    if (number > 81) number = (number - 82) % 80 + 2;  // 82 → 2 … 161 → 81, 162 → 2
    return kGradeOfNumber[static_cast<std::size_t>(number)];
}

SanCai SanCaiOf(const NameAnalysis &analysis) {
    const auto element = [&](GridKind grid) { return ElementNumberOfDigit(analysis.Digits[Index(grid)]); };
    // The tradition's person is this system's 地格, its ground this system's 人格.
    SanCai sanCai{{element(GridKind::Heaven), element(GridKind::Ground), element(GridKind::Person)}, std::nullopt};
    if (analysis.Grids[Index(GridKind::Ground)] > 0 && analysis.Grids[Index(GridKind::Person)] > 0) {
        sanCai.grade = kGradeOfTriple[TripleIndex(sanCai.elements[0], sanCai.elements[1], sanCai.elements[2])];
    }
    return sanCai;
}

std::string_view Utf8NameOf(const SanCai &sanCai) {
    return kTriples[TripleIndex(sanCai.elements[0], sanCai.elements[1], sanCai.elements[2])].elements;
}

std::string Utf8TextOf(const SanCai &sanCai) {
    std::string text(Utf8NameOf(sanCai));
    if (sanCai.grade) (text += ' ') += Utf8NameOf(*sanCai.grade);
    return text;
}

int LuckyGridCount(const NameAnalysis &analysis) {
    int lucky = 0;
    for (const std::int32_t grid : analysis.Grids) lucky += IsLucky(grid) ? 1 : 0;
    return lucky;
}

}  // namespace analysis
