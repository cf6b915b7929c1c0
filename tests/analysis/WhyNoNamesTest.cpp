#include "WhyNoNames.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Cp950.h"
#include "NameCharacters.h"

using analysis::CandidateQuery;
using analysis::GridKind;
using Kind = analysis::NoNamesReason::Kind;
using Emptied = analysis::NoNamesReason::Emptied;

namespace {

// Each character of the two strings becomes a separate choice for its position. The other settings
// keep the defaults of CandidateQuery until a case changes them.
CandidateQuery Query(char32_t surname, std::u32string_view first, std::u32string_view second) {
    CandidateQuery query;
    query.surname = surname;
    query.first.assign(first.begin(), first.end());
    query.second.assign(second.begin(), second.end());
    return query;
}

// Judges just the first character listed at each position, so both lists must hold at least one.
analysis::NameAnalysis AnalysisOf(const CandidateQuery &query) {
    const auto strokes = [&](char32_t c) { return analysis::CountStrokes(c, query.standard).strokes; };
    return analysis::ComputeGrids(strokes(query.surname), strokes(query.first[0]), strokes(query.second[0]));
}

// A grid of 王文明 that is no lucky number, and an element it does not have.
std::size_t UnluckyGrid(const CandidateQuery &query) {
    const analysis::NameAnalysis analysis = AnalysisOf(query);
    for (std::size_t grid = 0; grid < analysis::kGridCount; ++grid) {
        if (!analysis::IsLucky(analysis.Grids[grid])) return grid;
    }
    // One past the last grid, reached if all are lucky. Callers use the result as an index
    // unchecked, so they need a name with an unlucky grid: 王文明 has 外格 8 + 1 = 9, 凶.
    return analysis::kGridCount;
}
analysis::Element OtherElement(const CandidateQuery &query, GridKind grid) {
    const int element = static_cast<int>(analysis::ElementNumberOfDigit(AnalysisOf(query).Digits[analysis::Index(grid)]));
    // One step round the cycle, so the result differs from the grid's own element; the modulo
    // takes the last back to the first.
    return static_cast<analysis::Element>((element + 1) % static_cast<int>(analysis::kElementCount));
}

}  // namespace

// Each search finds no name; the reason names the one choice that leaves none.
TEST(WhyNoNames, NamesTheChoiceThatLeavesNothing) {
    struct Case {
        const char *what;
        std::function<void(CandidateQuery &)> make;
        Kind kind;
        int position;
        Emptied emptied;
    };
    const Case kCases[] = {
        {"no surname", [](CandidateQuery &q) { q.surname = 0; q.first.clear(); }, Kind::NoSurname, 0, Emptied::Nothing},
        {"nothing listed", [](CandidateQuery &q) { q.first.clear(); }, Kind::EmptyPosition, 1, Emptied::Nothing},
        {"all excluded", [](CandidateQuery &q) { q.excluded = {U'明'}; }, Kind::EmptyPosition, 2, Emptied::Excluded},
        {"all unfit", [](CandidateQuery &q) { q.first = {U'死', U'屎'}; q.noUnfit = true; }, Kind::EmptyPosition, 1, Emptied::Unfit},
        {"the other sex", [](CandidateQuery &q) { q.first = {U'志', U'雄'}; q.sex = analysis::SexWanted::Female; },
         Kind::EmptyPosition, 1, Emptied::Sex},
        {"a relative's sound", [](CandidateQuery &q) { q.excludedSounds = {U'名'}; }, Kind::EmptyPosition, 2, Emptied::Sounds},
        {"no such count", [](CandidateQuery &q) { q.filter.firstStrokes = {12}; }, Kind::NoStrokes, 1, Emptied::Nothing},
        {"an element", [](CandidateQuery &q) {
             q.filter.elements[analysis::Index(GridKind::Outer)] = OtherElement(q, GridKind::Outer);
         }, Kind::Element, 0, Emptied::Nothing},
        {"a lucky grid", [](CandidateQuery &q) { q.filter.lucky[UnluckyGrid(q)] = true; }, Kind::Lucky, 0, Emptied::Nothing},
        {"two filters", [](CandidateQuery &q) {
             q.filter.lucky[UnluckyGrid(q)] = true;
             q.filter.elements[analysis::Index(GridKind::Outer)] = OtherElement(q, GridKind::Outer);
         }, Kind::Together, 0, Emptied::Nothing},
        {"tones", [](CandidateQuery &q) { q.tones = analysis::ToneRule::Alternate; }, Kind::Tones, 0, Emptied::Nothing},
        {"a pun", [](CandidateQuery &q) { q.surname = U'甘'; q.first = {U'蝶'}; q.noUnfortunateWords = true; },
         Kind::Puns, 0, Emptied::Nothing},
        {"a common name", [](CandidateQuery &q) { q.first = {U'家'}; q.second = {U'豪'}; q.notPopular = true; },
         Kind::Popular, 0, Emptied::Nothing},
        // 琪 and 萱 stand in none of the classics' texts: 王琪萱 has no source.
        {"no source", [](CandidateQuery &q) { q.first = {U'琪'}; q.second = {U'萱'}; q.withSource = true; },
         Kind::Source, 0, Emptied::Nothing},
    };
    for (const Case &c : kCases) {
        CandidateQuery query = Query(U'王', U"文", U"明");  // 2-2-2: no tones alternate
        c.make(query);
        ASSERT_EQ(analysis::Candidates(query).Size(), 0u) << c.what;
        const analysis::NoNamesReason reason = analysis::WhyNoNames(query);
        EXPECT_EQ(reason.kind, c.kind) << c.what;
        EXPECT_EQ(reason.position, c.position) << c.what;
        if (c.kind == Kind::EmptyPosition) {
            EXPECT_EQ(reason.emptied, c.emptied) << c.what;
        }
    }
}

// The parent's search: 林 with counts 12 and 4 in 康熙, as the master gave
// them, and 三才 吉; every such name has the same 三才, and it is 凶.
TEST(WhyNoNames, SaysWhichSanCaiEveryNameOfTheseCountsHas) {
    CandidateQuery query;
    query.standard = analysis::StrokeStandard::KangXi;
    query.surname = U'林';
    query.first = query.second = analysis::FrequentlyUsedCharacters();
    query.filter.firstStrokes = {12};
    // With 林's 8 strokes the sums are 8 + 1 = 9, 8 + 12 = 20 and 12 + 4 = 16; their last digits 9,
    // 0 and 6 give 水, 水 and 土, whichever characters are picked.
    query.filter.secondStrokes = {4};
    query.filter.sanCai = analysis::SanCaiWanted::Good;
    ASSERT_EQ(analysis::Candidates(query).Size(), 0u);
    const analysis::NoNamesReason reason = analysis::WhyNoNames(query);
    EXPECT_EQ(reason.kind, Kind::SanCai);
    // Must hold before the next line dereferences it.
    ASSERT_TRUE(reason.only);
    EXPECT_EQ(analysis::Utf8TextOf(*reason.only), "水水土 凶");
}

// 王 4 and 大 3 with 明 8, 思 9 and 修 10: 天格 5 土, 地格 7 金, and 人格 11
// and 12 木, 13 火; 土金木 and 土金火 are both 凶, so 三才 吉 leaves none,
// but no one 三才 is every name's.
TEST(WhyNoNames, NamesNoSanCaiWhereTheNamesHaveSeveral) {
    CandidateQuery query = Query(U'王', U"大", U"明思修");
    query.filter.sanCai = analysis::SanCaiWanted::Good;
    ASSERT_EQ(analysis::Candidates(query).Size(), 0u);
    const analysis::NoNamesReason reason = analysis::WhyNoNames(query);
    EXPECT_EQ(reason.kind, Kind::SanCai);
    if (reason.only) ADD_FAILURE() << "said to be every name's: " << analysis::Utf8TextOf(*reason.only);
    query.second = {U'明', U'思'};  // both 土金木 凶
    ASSERT_TRUE(analysis::WhyNoNames(query).only);
    EXPECT_EQ(analysis::Utf8TextOf(*analysis::WhyNoNames(query).only), "土金木 凶");
}

// 性別 and a line among the searches that find none: each names the choice.
// 淑 and 婷 are girls' characters, 女 and 丁 have no lean (either sex in a
// line or a typed list, neither in a pool), 秀英 is a girl's common name.
TEST(WhyNoNames, NamesTheSexAndTheLineAsTheLists) {
    struct Case {
        const char *what;
        std::function<void(CandidateQuery &)> make;
        Kind kind;
        int position;
        bool line;
        Emptied emptied;
    };
    const auto line = [](std::u32string_view text) { return std::make_shared<const analysis::FromLine>(std::u32string(text)); };
    using analysis::SexWanted;
    const Case kCases[] = {
        {"a pool of the other sex", [](CandidateQuery &q) { q.first = {U'丁', U'志'}; q.firstPooled = true; q.sex = SexWanted::Female; },
         Kind::EmptyPosition, 1, false, Emptied::Sex},
        {"a girl's common name for a boy", [](CandidateQuery &q) { q.first = {U'秀'}; q.second = {U'英'}; q.sex = SexWanted::Male; },
         Kind::TakenOut, 0, false, Emptied::Sex},
        {"a line of girls' characters for a boy", [&](CandidateQuery &q) { q.fromLine = line(U"淑婷"); q.sex = SexWanted::Male; },
         Kind::EmptyPosition, 1, true, Emptied::Sex},
        {"a line that 性別 leaves one character of", [&](CandidateQuery &q) { q.fromLine = line(U"淑女"); q.sex = SexWanted::Male; },
         Kind::TakenOut, 0, false, Emptied::Sex},
        {"a line a girl's common name", [&](CandidateQuery &q) { q.fromLine = line(U"秀英"); q.sex = SexWanted::Male; },
         Kind::TakenOut, 0, false, Emptied::Sex},
        {"a line all excluded", [&](CandidateQuery &q) { q.fromLine = line(U"淑女"); q.excluded = {U'淑', U'女'}; },
         Kind::EmptyPosition, 1, true, Emptied::Excluded},
        {"a line that excluding leaves one of", [&](CandidateQuery &q) { q.fromLine = line(U"淑女"); q.excluded = {U'淑'}; },
         Kind::TakenOut, 0, false, Emptied::Excluded},
        {"a line whose characters sound alike", [&](CandidateQuery &q) { q.fromLine = line(U"淑女"); q.excludedSounds = {U'叔'}; },
         Kind::TakenOut, 0, false, Emptied::Sounds},
        {"a line with no such count", [&](CandidateQuery &q) { q.fromLine = line(U"淑女"); q.filter.secondStrokes = {20}; },
         Kind::NoStrokes, 2, true, Emptied::Nothing},
    };
    for (const Case &c : kCases) {
        CandidateQuery query = Query(U'王', U"文", U"明");
        c.make(query);
        ASSERT_EQ(analysis::Candidates(query).Size(), 0u) << c.what;
        const analysis::NoNamesReason reason = analysis::WhyNoNames(query);
        EXPECT_EQ(reason.kind, c.kind) << c.what;
        EXPECT_EQ(reason.position, c.position) << c.what;
        EXPECT_EQ(reason.line, c.line) << c.what;
        EXPECT_EQ(reason.emptied, c.emptied) << c.what;
    }
    // The parent's own list keeps 丁, which the table has no lean for: a girl's 丁明.
    CandidateQuery typed = Query(U'王', U"丁志", U"明");
    typed.sex = SexWanted::Female;
    EXPECT_EQ(analysis::Candidates(typed).Size(), 1u);
}
