#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <thread>
#include <tuple>

#include "Candidates.h"
#include "Classics.h"
#include "Cp950.h"
#include "NameFields.h"
#include "NameCharacters.h"
#include "PopularNames.h"
#include "TaigiPuns.h"

using analysis::Candidate;
using analysis::CandidateColumn;
using analysis::CandidateQuery;
using analysis::Candidates;
using analysis::Element;
using analysis::GridKind;
using analysis::StrokeStandard;

namespace {

using Row = std::array<char32_t, 3>;

// How the name sounds, judged by the readings of its three characters.
bool SoundPasses(const CandidateQuery &query, const std::u32string &name) {
    const analysis::Readings &readings = analysis::Readings::Shared();
    const auto tone = [&](std::size_t at) {
        const analysis::CharacterReading *reading = readings.OfNamePart(name[at], at);
        return reading ? reading->reading.tone : 0;
    };
    if (!analysis::FollowsToneRule(query.tones, tone(0), tone(1), tone(2))) return false;
    if (query.noUnfortunateWords && (!readings.UnfortunateWord(name).empty() ||
                                     analysis::TaigiUnfortunateWordOf(name.substr(0, 1), name.substr(1))))
        return false;
    for (const char32_t sound : query.excludedSounds) {
        if (readings.SoundAlike(name[1], sound) || readings.SoundAlike(name[2], sound)) return false;
    }
    return true;
}

// Every pair, decided name by name, in list order.
std::vector<Candidate> BruteForce(const CandidateQuery &query) {
    std::vector<Candidate> rows;
    // Strokes are counted by the query's standard, so the same character may give other grids
    // under Big5 than under KangXi.
    const auto strokes = [&](char32_t c) { return analysis::CountStrokes(c, query.standard).strokes; };
    // The first character varies slowest, which is the order the engine has to reproduce. The
    // lists are walked as they stand, so a repeated character would give repeated rows here, while
    // the engine lists it once.
    for (const char32_t first : query.first) {
        for (const char32_t second : query.second) {
            const analysis::NameAnalysis analysis = analysis::ComputeGrids(strokes(query.surname), strokes(first), strokes(second));
            const analysis::NameFilter &filter = query.filter;
            // An empty list of counts sets no condition; {3, 12} lets through 3 or 12 strokes and
            // nothing else.
            const auto wanted = [](const std::vector<int> &counts, int count) {
                return counts.empty() || std::count(counts.begin(), counts.end(), count) > 0;
            };
            // From here on a test can only clear the flag, so a name has to meet every condition
            // that is set.
            bool passes = wanted(filter.firstStrokes, strokes(first)) && wanted(filter.secondStrokes, strokes(second));
            for (std::size_t grid = 0; grid < analysis::kGridCount; ++grid) {
                const std::optional<analysis::Element> &element = filter.elements[grid];
                // The element comes from the grid's digit, while the luck below is judged by the
                // grid's number. An unset element accepts any.
                if (element && analysis::ElementNumberOfDigit(analysis.Digits[grid]) != *element) passes = false;
                // Nothing less than Good counts as lucky here; a Fair number fails too.
                if (filter.lucky[grid] && analysis::GradeOfNumber(analysis.Grids[grid]) != analysis::Grade::Good)
                    passes = false;
            }
            // The grade may be missing. An empty optional differs from every grade, so such a name
            // fails both Good and GoodOrFair below.
            const std::optional<analysis::Grade> sanCai = analysis::SanCaiOf(analysis).grade;
            if (filter.sanCai == analysis::SanCaiWanted::Good && sanCai != analysis::Grade::Good) passes = false;
            if (filter.sanCai == analysis::SanCaiWanted::GoodOrFair && sanCai != analysis::Grade::Good &&
                sanCai != analysis::Grade::Fair)
                passes = false;
            // Sound comes last because it needs lookups in the readings; a name already rejected
            // by its numbers skips them.
            if (passes && !SoundPasses(query, {query.surname, first, second})) passes = false;
            if (passes) rows.push_back({{query.surname, first, second}, analysis});
        }
    }
    return rows;
}

std::vector<Row> Names(const std::vector<Candidate> &rows) {
    std::vector<Row> names;
    names.reserve(rows.size());
    for (const Candidate &row : rows) names.push_back(row.characters);
    return names;
}

// Rows are read through At, so this shows the order the candidates are in now, after a Sort as
// well.
std::vector<Row> Names(const Candidates &candidates) {
    std::vector<Row> names;
    names.reserve(candidates.Size());
    for (std::size_t row = 0; row < candidates.Size(); ++row) names.push_back(candidates.At(row).characters);
    return names;
}

// What a sort by the column compares: 三才 by grade, 吉 first and no grade
// last, then by its elements; 吉數 by the count, the most first.
int Value(CandidateColumn column, const Candidate &row) {
    const analysis::NameAnalysis &a = row.analysis;
    switch (column) {
        case CandidateColumn::Name: return 0;
        case CandidateColumn::SanCai: {
            const analysis::SanCai sanCai = analysis::SanCaiOf(a);
            // A missing grade takes 3, which puts it after the grades only as long as their own
            // values stay below 3.
            int value = sanCai.grade ? static_cast<int>(*sanCai.grade) : 3;
            // Packs grade and elements into one number in base 5, the grade weighing most. With
            // three elements numbered 0 to 4, grade 2 with 4, 4, 4 gives 374 and no grade with 0,
            // 0, 0 gives 375, so elements never outweigh the grade.
            for (const Element element : sanCai.elements) value = value * 5 + static_cast<int>(element);
            return value;
        }
        // Negated so that an ascending sort starts with the highest count: -5 comes before -3.
        case CandidateColumn::LuckyGrids: return -analysis::LuckyGridCount(a);
        case CandidateColumn::SurnameStrokes: return a.SurnameStrokes;
        case CandidateColumn::Given1Strokes: return a.Given1Strokes;
        case CandidateColumn::Given2Strokes: return a.Given2Strokes;
        // The distance from Heaven is the index into Grids, so the grid columns must follow each
        // other in the enum in the same order as the grids. Columns that are neither grids nor
        // cases above must not get here.
        default: return a.Grids[static_cast<std::size_t>(column) - static_cast<std::size_t>(CandidateColumn::Heaven)];
    }
}

// A slice of the frequently used block: characters of many counts.
std::vector<char32_t> Slice(std::size_t from, std::size_t step, std::size_t count) {
    std::vector<char32_t> slice;
    slice.reserve(count);
    const std::vector<char32_t> &all = analysis::FrequentlyUsedCharacters();
    // Wraps around at the end of the block: from 7 in steps of 131, item 41 is at 5378 and item 42
    // at 5509 - 5401 = 108. A step sharing no factor with 5401 (11 × 491) visits no position
    // twice, which holds for the steps used in these tests.
    for (std::size_t i = 0; i < count; ++i) slice.push_back(all[(from + i * step) % all.size()]);
    return slice;
}

// 推薦's rank of a name, by the user's guide's rule over the rows' fields,
// the smallest first: more lucky grids; the better 三才 (吉, 半吉, 凶, none);
// the tones (平仄相間, then not all three the same, then the rest); a pair
// that puts a character where names never do (a 首 character second, a 末
// one first), says one syllable twice in any tone, or has a 男 character
// and a 女 one, last; the older era of the two (今, 各代, 昔, then a
// character in no row).
using Rank = std::array<int, 5>;
Rank RecommendedRank(const Row &name, const analysis::NameAnalysis &analysis) {
    const analysis::Readings &readings = analysis::Readings::Shared();
    const analysis::CharacterReading *read[3];
    for (std::size_t at = 0; at < 3; ++at) read[at] = readings.OfNamePart(name[at], at);
    const auto tone = [&](std::size_t at) { return read[at] ? read[at]->reading.tone : 0; };
    const auto follows = [&](analysis::ToneRule rule) { return analysis::FollowsToneRule(rule, tone(0), tone(1), tone(2)); };
    const std::optional<analysis::Grade> grade = analysis::SanCaiOf(analysis).grade;
    const analysis::NameCharacter *first = analysis::NameCharacterOf(name[1]), *second = analysis::NameCharacterOf(name[2]);
    const bool misplaced = (first && first->place == analysis::NamePlace::Second) ||
                           (second && second->place == analysis::NamePlace::First);
    const bool repeated = read[1] && read[2] && read[1]->syllable == read[2]->syllable;
    const bool mixed = first && second && first->lean != analysis::Lean::Any && second->lean != analysis::Lean::Any &&
                       first->lean != second->lean;
    const auto era = [](const analysis::NameCharacter *row) {
        if (!row) return 3;
        switch (row->era) {
            case analysis::NameEra::Today: return 0;
            case analysis::NameEra::Every: return 1;
            case analysis::NameEra::Past: return 2;
        }
        return -1;
    };
    return {-analysis::LuckyGridCount(analysis),
            grade == analysis::Grade::Good ? 0 : grade == analysis::Grade::Fair ? 1 : grade ? 2 : 3,
            follows(analysis::ToneRule::Alternate) ? 0 : follows(analysis::ToneRule::AvoidSame) ? 1 : 2,
            misplaced || repeated || mixed,
            std::max(era(first), era(second))};
}

// How name-like a character is, by the user's guide's rule over its row: 0
// for a character of today's common names or a hundred uses, 1 for twenty
// uses or one judged of names given today, 2 for five, 3 for any other row,
// 4 for none.
int LikenessOfRow(char32_t character) {
    const analysis::NameCharacter *row = analysis::NameCharacterOf(character);
    if (!row) return 4;
    if (row->commonToday || row->uses >= 100) return 0;
    if (row->uses >= 20 || row->source == analysis::NameSource::Today) return 1;
    return row->uses >= 5 ? 2 : 3;
}

// The first page varied, by the user's guide's rule: of the rows in order of
// rank (list order within one), the first `varied` taken round by round
// among those of one rank. Each round, the first characters that have
// seconds left, those the page has shown least often first, then the more
// name-like, then in list order, each take one: of those it has not taken,
// the one the round has given least often, then the one the page has shown
// least often, then the more name-like, the first such going round its
// seconds (list order) from its (round mod their number)-th; but a first
// whose second the page has shown three times already takes none, unless
// no first takes one in the round: then each takes the one it would.
// Where `varied`
// ends within a rank, that rank's other rows in list order; then the rest
// as they stand.
std::vector<Row> VariedByHand(const std::vector<Row> &ranked, const std::vector<Rank> &ranks,
                             const std::function<int(char32_t)> &likeness, std::size_t varied = 1000) {
    std::vector<Row> rows;
    std::map<char32_t, int> firstShown, secondShown;
    for (std::size_t from = 0, to = 0; from < ranked.size(); from = to) {
        for (to = from; to < ranked.size() && ranks[to] == ranks[from];) ++to;
        std::vector<char32_t> firsts;
        std::map<char32_t, std::vector<char32_t>> seconds;
        for (std::size_t i = from; i < to; ++i) {
            if (!seconds.count(ranked[i][1])) firsts.push_back(ranked[i][1]);
            seconds[ranked[i][1]].push_back(ranked[i][2]);
        }
        std::set<std::pair<char32_t, char32_t>> taken;
        for (std::size_t round = 0; rows.size() < varied && taken.size() < to - from; ++round) {
            std::vector<char32_t> turn = firsts;
            std::stable_sort(turn.begin(), turn.end(), [&](char32_t x, char32_t y) {
                return std::pair(firstShown[x], likeness(x)) < std::pair(firstShown[y], likeness(y));
            });
            std::map<char32_t, int> given;
            // Its second, or none where it would be shown a fourth time and it may wait.
            const auto take = [&](char32_t first, bool mayWait) {
                const std::vector<char32_t> &its = seconds[first];
                std::optional<char32_t> best;
                const auto rank = [&](char32_t second) {
                    return std::tuple(given[second], secondShown[second], likeness(second));
                };
                for (std::size_t step = 0; step < its.size(); ++step) {
                    const char32_t second = its[(round + step) % its.size()];
                    if (!taken.count({first, second}) && (!best || rank(second) < rank(*best))) best = second;
                }
                if (!best) return true;
                if (mayWait && secondShown[*best] >= 3) return false;
                taken.insert({first, *best});
                ++given[*best];
                ++firstShown[first];
                ++secondShown[*best];
                rows.push_back({ranked[from][0], first, *best});
                return true;
            };
            const std::size_t before = rows.size();
            for (const char32_t first : turn) {
                if (rows.size() < varied) take(first, true);
            }
            const bool noneTook = rows.size() == before;
            for (const char32_t first : turn) {
                if (noneTook && rows.size() < varied) take(first, false);
            }
        }
        for (std::size_t i = from; i < to; ++i) {
            if (!taken.count({ranked[i][1], ranked[i][2]})) rows.push_back(ranked[i]);
        }
    }
    return rows;
}

// 推薦 by hand: the rows in list order ranked, then varied.
std::vector<Row> RecommendedByHand(const std::vector<Candidate> &listed,
                                   const std::function<int(char32_t)> &likeness = LikenessOfRow) {
    std::vector<std::pair<Rank, Row>> ranked;
    ranked.reserve(listed.size());
    for (const Candidate &row : listed) ranked.emplace_back(RecommendedRank(row.characters, row.analysis), row.characters);
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto &x, const auto &y) { return x.first < y.first; });
    std::vector<Row> rows;
    std::vector<Rank> ranks;
    for (const auto &[rank, row] : ranked) {
        ranks.push_back(rank);
        rows.push_back(row);
    }
    return VariedByHand(rows, ranks, likeness);
}

// Where two orders of rows first differ, as text: "" where they do not.
std::string FirstDifference(const std::vector<Row> &got, const std::vector<Row> &expected) {
    const auto text = [](const Row &row) { return analysis::Utf8(row[0]) + analysis::Utf8(row[1]) + analysis::Utf8(row[2]); };
    for (std::size_t at = 0; at < std::max(got.size(), expected.size()); ++at) {
        if (at >= got.size() || at >= expected.size() || got[at] != expected[at])
            return "row " + std::to_string(at) + ": " + (at < got.size() ? text(got[at]) : "none") + ", not " +
                   (at < expected.size() ? text(expected[at]) : "none");
    }
    return "";
}

std::vector<Row> Names(const Candidates &candidates, const analysis::CandidateOrder &order) {
    std::vector<Row> names;
    for (std::size_t row = 0; row < order.Size(); ++row) names.push_back(candidates.At(order, row).characters);
    return names;
}

}  // namespace

TEST(Candidates, FindsWhatDecidingEachNameFinds) {
    std::vector<CandidateQuery> queries;
    // One query is changed step by step and a copy stored after each step, so a setting stays in
    // the later queries until it is replaced or the filter is reset.
    for (const StrokeStandard standard : {StrokeStandard::Big5, StrokeStandard::KangXi}) {
        CandidateQuery query;
        query.standard = standard;
        query.surname = U'陳';
        query.first = Slice(7, 131, 60);
        query.second = Slice(3, 97, 70);
        queries.push_back(query);
        query.filter.elements[analysis::Index(GridKind::Person)] = Element::Wood;
        queries.push_back(query);
        // The Wood condition on the person grid is still set, so this tries a list of one
        // character together with a filter.
        query.first = {U'志'};  // a generation character
        queries.push_back(query);
        // A master's counts for each position, and the judgements of luck.
        query.filter = {};
        // The lists grow to 300 each, 90,000 pairs, since the exact stroke counts and then the
        // luck conditions stacked on them leave few names.
        query.first = Slice(1, 37, 300);
        query.second = Slice(2, 41, 300);
        query.filter.firstStrokes = {10};
        query.filter.secondStrokes = {3, 12};
        queries.push_back(query);
        query.filter.lucky[analysis::Index(GridKind::Person)] = true;
        query.filter.lucky[analysis::Index(GridKind::Total)] = true;
        queries.push_back(query);
        query.filter.sanCai = analysis::SanCaiWanted::GoodOrFair;
        queries.push_back(query);
        query.filter = {};
        query.surname = U'王';  // 天格 5, lucky in both standards: 陳's 12 and 17 are not
        query.filter.lucky.fill(true);
        query.filter.sanCai = analysis::SanCaiWanted::Good;
        queries.push_back(query);
    }
    for (const CandidateQuery &query : queries) {
        const Candidates candidates(query);
        const std::vector<Candidate> expected = BruteForce(query);
        // Two empty lists would compare equal and prove nothing, so each query has to find
        // something. The message is the query's index, which works because the loop variable
        // refers to the element inside the vector.
        ASSERT_GT(expected.size(), 0u) << &query - queries.data();
        EXPECT_EQ(Names(candidates), Names(expected));
        std::vector<Row> visited;
        // ForEach hands over the given characters alone, so the surname is put back before
        // comparing. It must visit the names in list order too.
        candidates.ForEach([&](char32_t first, char32_t second) { visited.push_back({query.surname, first, second}); });
        EXPECT_EQ(visited, Names(expected));
        EXPECT_EQ(candidates.At(0).analysis, expected.front().analysis);
    }
}

TEST(Candidates, KeepWhatTheReadingsJudgeOfHowNamesSound) {
    CandidateQuery query;
    query.surname = U'陳';
    // Characters that make unfortunate words with 陳 and with each other among many others.
    query.first = Slice(7, 131, 80);
    query.second = Slice(3, 97, 90);
    // A character already in the slice is not added again, because BruteForce would return its
    // names twice and the engine once.
    for (const char32_t character : std::u32string(U"費廢物武無人要耀腰沉晨京精經兵病")) {
        for (std::vector<char32_t> *list : {&query.first, &query.second}) {
            if (std::find(list->begin(), list->end(), character) == list->end()) list->push_back(character);
        }
    }
    std::vector<CandidateQuery> queries;
    // Three surnames, three tone rules and four stages of filtering make 36 queries.
    for (const char32_t surname : {U'陳', U'沈', U'王'}) {
        query.surname = surname;
        for (const analysis::ToneRule tones :
             {analysis::ToneRule::Any, analysis::ToneRule::AvoidSame, analysis::ToneRule::Alternate}) {
            query.tones = tones;
            // The stages below switch these settings on and the query is reused, so both are
            // cleared again for each tone rule; the element filter is cleared at the end of the
            // round.
            query.noUnfortunateWords = false;
            query.excludedSounds = {};
            queries.push_back(query);
            query.noUnfortunateWords = true;
            queries.push_back(query);
            // For the surname 陳 this also checks that an excluded sound does not reject the
            // surname itself.
            query.excludedSounds = {U'陳', U'文', U'雄'};  // a grandfather's name
            queries.push_back(query);
            query.filter.elements[analysis::Index(GridKind::Person)] = Element::Wood;
            queries.push_back(query);
            query.filter = {};
        }
    }
    // Counts names that sound like unfortunate words in the queries that allow them. If there were
    // none, the queries that leave them out would pass without testing anything.
    std::size_t marked = 0;
    for (const CandidateQuery &q : queries) {
        const std::vector<Candidate> expected = BruteForce(q);
        ASSERT_GT(expected.size(), 0u) << &q - queries.data();
        EXPECT_EQ(Names(Candidates(q)), Names(expected)) << &q - queries.data();
        if (!q.noUnfortunateWords) {
            for (const Candidate &row : expected) marked += !analysis::Readings::Shared().UnfortunateWord({row.characters.data(), 3}).empty();
        }
    }
    EXPECT_GT(marked, 0u) << "no name to leave out";
}

// norvessa-names judges each name it is given by the query alone; the engine
// decides whole lists at once. Both keep the same names, filter by filter.
TEST(Candidates, OneNameIsJudgedAsTheEngineJudgesItsLists) {
    CandidateQuery pool;
    pool.first = Slice(5, 151, 40);
    pool.second = Slice(11, 113, 40);
    for (const char32_t character : std::u32string(U"廢物無人要腰晨京經兵病屍志豪婷芬美家淑玲")) {
        for (std::vector<char32_t> *list : {&pool.first, &pool.second}) {
            if (std::find(list->begin(), list->end(), character) == list->end()) list->push_back(character);
        }
    }
    for (std::vector<char32_t> *list : {&pool.first, &pool.second}) {  // once each, as the engine lists them
        std::vector<char32_t> once;
        for (const char32_t c : *list) {
            if (std::find(once.begin(), once.end(), c) == once.end()) once.push_back(c);
        }
        *list = once;
    }
    using Filter = std::function<void(CandidateQuery &)>;
    const std::vector<std::pair<const char *, Filter>> filters = {
        {"none", [](CandidateQuery &) {}},
        {"element", [](CandidateQuery &q) { q.filter.elements[analysis::Index(GridKind::Person)] = Element::Wood; }},
        {"lucky", [](CandidateQuery &q) { q.filter.lucky[analysis::Index(GridKind::Total)] = true; }},
        {"sancai good", [](CandidateQuery &q) { q.filter.sanCai = analysis::SanCaiWanted::Good; }},
        {"sancai fair", [](CandidateQuery &q) { q.filter.sanCai = analysis::SanCaiWanted::GoodOrFair; }},
        {"counts", [](CandidateQuery &q) { q.filter.firstStrokes = {10, 12}; q.filter.secondStrokes = {3, 11, 13}; }},
        {"avoid same", [](CandidateQuery &q) { q.tones = analysis::ToneRule::AvoidSame; }},
        {"alternate", [](CandidateQuery &q) { q.tones = analysis::ToneRule::Alternate; }},
        {"no puns", [](CandidateQuery &q) { q.noUnfortunateWords = true; }},
        {"sounds", [](CandidateQuery &q) { q.excludedSounds = {U'文', U'雄'}; }},
        {"no unfit", [](CandidateQuery &q) { q.noUnfit = true; }},
        {"boys", [](CandidateQuery &q) { q.sex = analysis::SexWanted::Male; }},
        {"girls", [](CandidateQuery &q) { q.sex = analysis::SexWanted::Female; }},
        {"not popular", [](CandidateQuery &q) { q.notPopular = true; }},
    };
    for (const char32_t surname : {U'陳', U'沈'}) {
        for (const StrokeStandard standard : {StrokeStandard::Big5, StrokeStandard::KangXi}) {
            for (const auto &[what, filter] : filters) {
                CandidateQuery query = pool;
                query.surname = surname;
                query.standard = standard;
                filter(query);
                std::vector<Row> judged;
                const auto strokes = [&](char32_t c) { return analysis::CountStrokes(c, standard).strokes; };
                for (const char32_t first : query.first) {
                    for (const char32_t second : query.second) {
                        const analysis::NameAnalysis analysis =
                            analysis::ComputeGrids(strokes(surname), strokes(first), strokes(second));
                        const Row name{surname, first, second};
                        // As norvessa-names judges a name: its row's sound, heard in 台語 too.
                        const analysis::NameRow row({name.data(), name.size()}, analysis);
                        if (query.Passes(analysis, row.Sound())) judged.push_back(name);
                    }
                }
                EXPECT_EQ(Names(Candidates(query)), judged) << what;
                EXPECT_FALSE(judged.empty()) << what;
            }
        }
    }
}

TEST(Candidates, ListsEachCharacterOnceAndNoneExcluded) {
    CandidateQuery query;
    query.surname = U'王';
    query.first = {U'大', U'文', U'大', U'小'};
    query.second = {U'明', U'文', U'明'};
    query.excluded = {U'文'};
    // The repeats of 大 and 明 count once, at their first place, and 文 goes from both lists. That
    // leaves 大 and 小 with 明, two names.
    EXPECT_EQ(Names(Candidates(query)),
              (std::vector<Row>{{U'王', U'大', U'明'}, {U'王', U'小', U'明'}}));
    // The cancellation test at the end computes its expected number of rows from this size.
    EXPECT_EQ(analysis::FrequentlyUsedCharacters().size(), 5401u);
}

// A name needs a surname that the standard counts, whether its given
// characters come from lists or from a line.
TEST(Candidates, NoSurnameThatTheStandardCountsGivesNoName) {
    for (const char32_t surname : {U'\0', U'堃'}) {  // none, and one that code page 950 lacks
        CandidateQuery query;
        query.surname = surname;
        query.first = {U'大'};
        query.second = {U'明'};
        EXPECT_EQ(Candidates(query).Size(), 0u);
        query.fromLine = std::make_shared<const analysis::FromLine>(U"白露為霜");
        EXPECT_EQ(Candidates(query).Size(), 0u) << "from a line";
        query.standard = analysis::StrokeStandard::KangXi;
        EXPECT_EQ(Candidates(query).Size(), surname ? 6u : 0u) << "堃 counts in 康熙";
    }
}

TEST(Candidates, UnfitCharactersLeaveTheListsButAGenerationCharacterStays) {
    CandidateQuery query;
    query.surname = U'王';
    query.noUnfit = true;
    query.first = {U'死'};  // the family's generation character
    query.second = {U'明', U'屎', U'文', U'屎', U'病'};
    // A single first character is kept even though it is unfit. The second list loses 屎 and 病, and
    // 屎 is reported once although it was given twice; 死 is not reported, as it stayed.
    Candidates candidates(query);
    EXPECT_EQ(Names(candidates), (std::vector<Row>{{U'王', U'死', U'明'}, {U'王', U'死', U'文'}}));
    EXPECT_EQ(candidates.UnfitLeftOut(), (std::vector<char32_t>{U'屎', U'病'}));
    // With a second choice beside it, 死 is no longer a generation character and is dropped like
    // any other unfit one.
    query.first = {U'死', U'大'};
    EXPECT_EQ(Names(Candidates(query)), (std::vector<Row>{{U'王', U'大', U'明'}, {U'王', U'大', U'文'}}));
}

TEST(Candidates, SuitsASexByBothGivenCharacters) {
    CandidateQuery query;
    query.surname = U'林';
    query.first = {U'志', U'美', U'文', U'丁'};  // 男, 女, 皆可, not a name character
    query.second = {U'豪', U'玲', U'安'};
    query.firstPooled = true;  // a pool keeps only the characters whose lean suits
    query.sex = analysis::SexWanted::Male;
    EXPECT_EQ(Names(Candidates(query)), (std::vector<Row>{{U'林', U'志', U'豪'}, {U'林', U'志', U'安'},
                                                          {U'林', U'文', U'豪'}, {U'林', U'文', U'安'}}));
    query.sex = analysis::SexWanted::Female;
    EXPECT_EQ(Names(Candidates(query)), (std::vector<Row>{{U'林', U'美', U'玲'}, {U'林', U'美', U'安'},
                                                          {U'林', U'文', U'玲'}, {U'林', U'文', U'安'}}));
    query.firstPooled = false;  // the parent's own list keeps 丁, which the table has no lean for
    EXPECT_EQ(Names(Candidates(query)), (std::vector<Row>{{U'林', U'美', U'玲'}, {U'林', U'美', U'安'},
                                                          {U'林', U'文', U'玲'}, {U'林', U'文', U'安'},
                                                          {U'林', U'丁', U'玲'}, {U'林', U'丁', U'安'}}));
}

// Only the pairs that make a common given name go: 家 and 豪 stay otherwise.
TEST(Candidates, LeavesOutTheCommonGivenNames) {
    CandidateQuery query;
    query.surname = U'林';
    query.first = {U'家', U'志', U'淑'};
    query.second = {U'豪', U'明', U'芬'};
    // Of the nine pairs 家豪, 志豪, 志明 and 淑芬 go; the other five stay in list order.
    query.notPopular = true;
    EXPECT_EQ(Names(Candidates(query)), (std::vector<Row>{{U'林', U'家', U'明'}, {U'林', U'家', U'芬'}, {U'林', U'志', U'芬'},
                                                          {U'林', U'淑', U'豪'}, {U'林', U'淑', U'明'}}));
}

TEST(Candidates, SortsByEveryColumnBothWaysTiesInListOrder) {
    CandidateQuery query;
    query.standard = StrokeStandard::KangXi;
    query.surname = U'鄭';
    query.first = Slice(11, 53, 50);
    query.second = Slice(5, 71, 50);
    // With names that sound like unfortunate words: 鄭 and 費 廢 武 物 無 能;
    // with characters of each lean and unfit ones of several kinds.
    for (const char32_t character : std::u32string(U"費廢武物無能芯妍文雄芳娟豪丑屎死病")) {
        query.first.push_back(character);
        query.second.push_back(character);
    }
    query.filter.elements[analysis::Index(GridKind::Ground)] = Element::Metal;
    const std::vector<Candidate> listed = BruteForce(query);
    ASSERT_TRUE(std::any_of(listed.begin(), listed.end(), [](const Candidate &row) {
        return !analysis::Readings::Shared().UnfortunateWord({row.characters.data(), 3}).empty();
    }));
    Candidates candidates(query);
    // 注音 sorts by syllable, tone, then character, as a name reads them: the
    // first's, then the second's; 聲調 by the first's tone, then the
    // second's; 諧音 the names that sound like no unfortunate word first, in
    // Mandarin or in 台語.
    const analysis::Readings &readings = analysis::Readings::Shared();
    using Part = std::tuple<int, int, char32_t>;
    const auto reading = [&](char32_t character) {
        const analysis::CharacterReading *read = readings.OfNamePart(character, 1);
        return Part(read->syllable, read->reading.tone, character);
    };
    const auto tone = [&](char32_t character) { return Part(readings.OfNamePart(character, 1)->reading.tone, 0, 0); };
    // How name-like the pool's characters are, by the user's guide's rule over the
    // data tables (data/name-characters.tsv's uses and source, and the common
    // names of popular-names.tsv born since 1991): 0 for a hundred uses or a
    // character of those names, 1 for twenty uses or one of today's, 2 for
    // five, 3 for the table's others; the pool's other characters are in no row.
    const std::u32string_view kLikeness[] = {U"妍恩振文朝武盛芯芳豪雄", U"利城娟真能芬邦雋", U"好",
                                             U"勉崢帥庸楹泊淡炬珀琨莊音"};
    const auto likeness = [&](char32_t character) {
        for (std::size_t rank = 0; rank < std::size(kLikeness); ++rank) {
            if (kLikeness[rank].find(character) != std::u32string_view::npos) return static_cast<int>(rank);
        }
        return 4;
    };
    const auto key = [&](CandidateColumn column, const Candidate &row) -> std::pair<Part, Part> {
        const auto &[surname, first, second] = row.characters;
        switch (column) {
            case CandidateColumn::Name: return {Part(0, 0, first), Part(0, 0, second)};
            case CandidateColumn::Reading: return {reading(first), reading(second)};
            case CandidateColumn::Tones: return {tone(first), tone(second)};
            case CandidateColumn::UnfortunateWord: {
                const std::u32string name{surname, first, second};
                const bool marked = !readings.UnfortunateWord(name).empty() ||
                                    analysis::TaigiUnfortunateWordOf(name.substr(0, 1), name.substr(1));
                return {Part(marked, 0, 0), Part()};
            }
            case CandidateColumn::Meanings:
                return {Part(!analysis::NameCharacterOf(first) + !analysis::NameCharacterOf(second), 0, 0), Part()};
            case CandidateColumn::Sex: return {Part(static_cast<int>(analysis::LeanOfGivenName(first, second)), 0, 0), Part()};
            case CandidateColumn::Unfit: {
                const auto kind = [](char32_t character) {
                    const analysis::UnfitCharacter *unfit = analysis::UnfitCharacterOf(character);
                    return unfit ? static_cast<int>(unfit->kind) + 1 : 0;
                };
                return {Part(kind(first) ? kind(first) : kind(second), 0, 0), Part()};
            }
            case CandidateColumn::Source:
                return {Part(!analysis::Classics::Shared().Has(first, second), 0, 0), Part()};
            default: return {Part(Value(column, row), 0, 0), Part()};
        }
    };
    for (int c = 0; c <= static_cast<int>(CandidateColumn::Recommended); ++c) {
        const auto column = static_cast<CandidateColumn>(c);
        std::vector<Row> names;
        if (column == CandidateColumn::Recommended) {
            names = RecommendedByHand(listed, likeness);
        } else {
            std::vector<Candidate> expected = listed;
            std::stable_sort(expected.begin(), expected.end(),
                             [&](const Candidate &x, const Candidate &y) { return key(column, x) < key(column, y); });
            names = Names(expected);
        }
        candidates.Sort(column, false);
        EXPECT_EQ(Names(candidates), names) << c;
        candidates.Sort(column, true);
        std::reverse(names.begin(), names.end());
        EXPECT_EQ(Names(candidates), names) << c << " descending";
    }
    candidates.Unsort();
    EXPECT_EQ(Names(candidates), Names(listed));
}

// 推薦 hears a name's tones as it is said, a surname of several readings by
// its reading as a surname (SurnameReadings.cpp). Each case's names have the
// same counts, so the same grids, and 心 (17 uses) and 友 (15) the same
// likeness, and the tones rank before 心 today's and 友 a grandparent's:
// the name whose tones alternate comes first, and 平仄相間 keeps it
// alone. Read as in everyday words (單 ㄉㄢ, 華 ㄏㄨㄚˊ, 沈 ㄔㄣˊ, 任 ㄖㄣˋ, 燕
// ㄧㄢˋ), none would alternate and list order would stand.
TEST(Candidates, RecommendedHearsASurnameAsASurname) {
    const struct {
        char32_t surname, first;
        std::u32string_view seconds;  // in list order
        std::u32string_view expected;
    } kCases[] = {
        // A surname heard 仄, then 文 ㄨㄣˊ: 友 ㄧㄡˇ alternates, 心 ㄒㄧㄣ does not.
        {U'單', U'文', U"心友", U"友心"},  // ㄕㄢˋ
        {U'華', U'文', U"心友", U"友心"},  // ㄏㄨㄚˋ
        {U'沈', U'文', U"心友", U"友心"},  // ㄕㄣˇ
        // Heard 平, then 志 ㄓˋ: 心 alternates, 友 does not.
        {U'任', U'志', U"友心", U"心友"},  // ㄖㄣˊ
        {U'燕', U'志', U"友心", U"心友"},  // ㄧㄢ
        {U'陳', U'志', U"友心", U"心友"},  // ㄔㄣˊ, its only reading as a surname
    };
    for (const auto &c : kCases) {
        CandidateQuery query;
        query.surname = c.surname;
        query.first = {c.first};
        query.second.assign(c.seconds.begin(), c.seconds.end());
        const Candidates candidates(query);
        const auto order = candidates.Ordered(CandidateColumn::Recommended, false);
        ASSERT_EQ(order->Size(), 2u);
        for (std::size_t row = 0; row < 2; ++row) {
            EXPECT_EQ(candidates.At(*order, row).characters, (Row{c.surname, c.first, c.expected[row]}))
                << analysis::Utf8(c.surname) << " row " << row;
        }
        query.tones = analysis::ToneRule::Alternate;
        EXPECT_EQ(Names(Candidates(query)), (std::vector<Row>{{c.surname, c.first, c.expected[0]}}))
            << analysis::Utf8(c.surname) << " 平仄相間";
    }
}

TEST(Candidates, ACancelledSearchStopsWithNoRows) {
    CandidateQuery query;
    query.surname = U'王';
    query.first = analysis::FrequentlyUsedCharacters();
    query.second = analysis::FrequentlyUsedCharacters();
    // The flag is set before the search begins, so it has to be noticed during construction. The
    // search gets a pointer to a const atomic and can only read it.
    const std::atomic<bool> cancelled = true;
    EXPECT_EQ(Candidates(query, &cancelled).Size(), 0u);
    // The same query without a flag keeps every pair, 29,170,801 rows, which shows that the empty
    // result above came from the cancelling.
    EXPECT_EQ(Candidates(query).Size(), 5401u * 5401u);
}

// Within the grids and tones, 推薦 puts last a pair that sets a character
// where names never do or says one syllable twice, then ranks by the older
// era of the two, and names ranked alike by the more name-like, as the
// table judges them: 王品 (品 今, one of today's common names) with seconds of 4
// strokes each, so of the same grids. After ㄨㄤˊ ㄆㄧㄣˇ, 天 ㄊㄧㄢ, 文
// ㄨㄣˊ, 心 ㄒㄧㄣ, 元 ㄩㄢˊ, 方 ㄈㄤ, 丹 ㄉㄢ and 仁 ㄖㄣˊ alternate, 允 ㄩㄣˇ and
// 友 ㄧㄡˇ do not. Of the first: 心 今 (17 uses); 文 各代 (967), 元 各代
// (85), 方 各代 (11), 丹 各代 (3); 仁 昔 (183); 天, put first (首), last. Of
// the others: 允 今 (7), then 友 昔. 王晨 with 宸 ㄔㄣˊ (今, of today's common
// names) says ㄔㄣˊ twice, and comes after 倫 (各代, 13) though of the same
// tones; so, in another tone and with a boy's and a girl's character, do
// the cases below.
TEST(Candidates, RecommendedRanksByPlaceAndEraWithinTheTones) {
    const struct {
        char32_t first;
        std::u32string_view seconds, expected;  // in list order; in 推薦's
    } kCases[] = {
        {U'品', U"天仁丹友方元文允心", U"心文元方丹仁天允友"},
        {U'晨', U"宸倫", U"倫宸"},
        // 浩 ㄏㄠˋ then 豪 ㄏㄠˊ says ㄏㄠ twice in two tones: after 綸 (both
        // 今, 14 strokes, tone 2, 平仄平).
        {U'浩', U"豪綸", U"綸豪"},
        // 芳 (女, 昔) beside 雄 (男, 昔) is neither a boy's name nor a girl's:
        // after 華 (皆可, 昔), both 12 strokes and tone 2.
        {U'芳', U"雄華", U"華雄"},
    };
    for (const auto &c : kCases) {
        CandidateQuery query;
        query.surname = U'王';
        query.first = {c.first};
        query.second.assign(c.seconds.begin(), c.seconds.end());
        const Candidates candidates(query);
        std::vector<Row> expected;
        for (const char32_t second : c.expected) expected.push_back({U'王', c.first, second});
        EXPECT_EQ(FirstDifference(Names(candidates, *candidates.Ordered(CandidateColumn::Recommended, false)), expected), "");
    }
}

// A single given name (單名) is ranked by its own era, and no place is odd
// for it: 王 with 心 (今) and 仁 (昔), both 4 strokes and 平 after 王's 平, so
// of the same grids and tones, puts 心 first; 雄 (末, 昔) and 華 (皆, 昔),
// both 12 strokes and tone 2, keep list order, though 雄 is a second
// character in a name of two (and both are of the first likeness).
TEST(Candidates, RecommendedRanksASingleGivenNameByItsOwnEra) {
    const struct {
        std::u32string_view firsts, expected;  // in list order; in 推薦's
    } kCases[] = {
        {U"仁心", U"心仁"},
        {U"雄華", U"雄華"},
    };
    for (const auto &c : kCases) {
        CandidateQuery query;
        query.surname = U'王';
        query.single = true;
        query.first.assign(c.firsts.begin(), c.firsts.end());
        const Candidates candidates(query);
        const auto order = candidates.Ordered(CandidateColumn::Recommended, false);
        ASSERT_EQ(order->Size(), c.expected.size());
        for (std::size_t row = 0; row < c.expected.size(); ++row)
            EXPECT_EQ(candidates.At(*order, row).characters[1], c.expected[row]) << analysis::Utf8(c.firsts[0]) << " row " << row;
    }
}

// Names ranked alike are taken in rounds, each first character once a round
// in list order, each taking its seconds one further on each round, so that
// no second repeats within a round while another is left. These characters
// are in no row of the table, of one count and tone at each position, and
// no first has a second's syllable: every name is ranked alike.
TEST(Candidates, RecommendedTakesNamesRankedAlikeInRounds) {
    const struct {
        std::u32string_view firsts, seconds, expected;  // expected: first and second of each row
    } kCases[] = {
        // 6 strokes and ㄧ's tone 1 first, 8 strokes and tone 2 second.
        {U"乒交因", U"咆呶泥", U"乒咆交呶因泥" U"乒呶交泥因咆" U"乒泥交咆因呶"},
        // More firsts than seconds: the round gives 咆 again only once 呶 is given.
        {U"乒交因吆", U"咆呶", U"乒咆交呶因咆吆呶" U"乒呶交咆因呶吆咆"},
        // One first, a generation character: its seconds in list order.
        {U"交", U"咆呶泥", U"交咆交呶交泥"},
        // One second: each first with it, in list order.
        {U"乒交因", U"泥", U"乒泥交泥因泥"},
    };
    for (const auto &c : kCases) {
        CandidateQuery query;
        query.surname = U'王';
        query.first.assign(c.firsts.begin(), c.firsts.end());
        query.second.assign(c.seconds.begin(), c.seconds.end());
        const Candidates candidates(query);
        ASSERT_EQ(candidates.Size(), c.expected.size() / 2);
        std::set<Rank> ranks;
        for (std::size_t row = 0; row < candidates.Size(); ++row) {
            const Candidate candidate = candidates.At(row);
            ranks.insert(RecommendedRank(candidate.characters, candidate.analysis));
        }
        ASSERT_EQ(ranks.size(), 1u) << "every name ranked alike";
        std::vector<Row> expected;
        for (std::size_t at = 0; at < c.expected.size(); at += 2) expected.push_back({U'王', c.expected[at], c.expected[at + 1]});
        EXPECT_EQ(Names(candidates, *candidates.Ordered(CandidateColumn::Recommended, false)), expected)
            << analysis::Utf8(c.firsts[0]);
    }
}

// A parent's first page: for searches of the names' characters (a surname,
// a sex, the 康熙 counts, 只要有出處), no character shows more than three
// times at one place in 推薦's first 30 rows, for each search's best-ranked
// names have many first and second characters.
TEST(Candidates, RecommendedFirstPageShowsNoCharacterMoreThanThreeTimes) {
    const struct {
        char32_t surname;
        analysis::SexWanted sex;
        StrokeStandard standard;
        bool withSource;
    } kCases[] = {
        {U'陳', analysis::SexWanted::Female, StrokeStandard::Big5, false},
        {U'陳', analysis::SexWanted::Male, StrokeStandard::Big5, false},
        {U'李', analysis::SexWanted::Male, StrokeStandard::Big5, false},
        {U'蔡', analysis::SexWanted::Female, StrokeStandard::KangXi, false},
        {U'黃', analysis::SexWanted::Any, StrokeStandard::Big5, true},
    };
    for (const auto &c : kCases) {
        CandidateQuery query;
        query.surname = c.surname;
        query.sex = c.sex;
        query.standard = c.standard;
        query.withSource = c.withSource;
        query.noUnfit = true;
        query.first = query.second = analysis::NameCharacterPool(c.standard);
        const Candidates candidates(query);
        const auto order = candidates.Ordered(CandidateColumn::Recommended, false);
        ASSERT_GE(order->Size(), 30u);
        std::map<char32_t, int> shown[2];
        for (std::size_t row = 0; row < 30; ++row) {
            const Row name = candidates.At(*order, row).characters;
            for (std::size_t at = 0; at < 2; ++at) {
                EXPECT_LE(++shown[at][name[at + 1]], 3)
                    << analysis::Utf8(name[0]) << analysis::Utf8(name[1]) << analysis::Utf8(name[2]) << " row " << row;
            }
        }
    }
}

// 推薦 over pools large enough that its first 1,000 rows end within names
// ranked alike, against the rule by hand: the table's eras, places and
// name readings (承 城 成 程 ㄔㄥˊ; 天 佑 恩 廷), lists that differ by first
// character (菜市場名 left out), a generation character at either position.
TEST(Candidates, RecommendedFollowsItsRuleOverLargePools) {
    std::vector<char32_t> pool;
    const std::vector<char32_t> characters = analysis::NameCharacterPool(StrokeStandard::Big5);
    for (std::size_t at = 0; at < characters.size(); at += 9) pool.push_back(characters[at]);
    for (const char32_t character : std::u32string(U"承城成程天佑恩廷勝發芯妍朝陽家豪志明淑芬宇翔")) {
        if (std::find(pool.begin(), pool.end(), character) == pool.end()) pool.push_back(character);
    }
    std::vector<CandidateQuery> queries;
    CandidateQuery query;
    query.surname = U'林';
    query.first = query.second = pool;
    queries.push_back(query);
    query.notPopular = true;
    query.tones = analysis::ToneRule::AvoidSame;
    queries.push_back(query);
    query = {};
    query.standard = StrokeStandard::KangXi;
    query.surname = U'陳';
    query.first = {U'承'};  // a generation character
    query.second = analysis::FrequentlyUsedCharacters();
    queries.push_back(query);
    query.first = Slice(3, 7, 1500);
    query.second = {U'恩'};
    queries.push_back(query);
    std::size_t cutsWithinRank = 0, odd = 0;
    for (const CandidateQuery &q : queries) {
        // Every pair in list order, each judged by the query alone.
        std::vector<Candidate> listed;
        const auto strokes = [&](char32_t c) { return analysis::CountStrokes(c, q.standard).strokes; };
        for (const char32_t first : q.first) {
            for (const char32_t second : q.second) {
                const Row name{q.surname, first, second};
                const analysis::NameAnalysis analysis = analysis::ComputeGrids(strokes(name[0]), strokes(first), strokes(second));
                if (q.Passes(analysis, analysis::Readings::Shared().SoundOf({name.data(), name.size()})))
                    listed.push_back({name, analysis});
            }
        }
        ASSERT_GT(listed.size(), 1000u) << &q - queries.data();
        const Candidates candidates(q);
        const auto order = candidates.Ordered(CandidateColumn::Recommended, false);
        const std::vector<Row> expected = RecommendedByHand(listed);
        EXPECT_EQ(FirstDifference(Names(candidates, *order), expected), "") << &q - queries.data();
        std::map<Row, Rank> rankOf;
        for (const Candidate &row : listed) rankOf[row.characters] = RecommendedRank(row.characters, row.analysis);
        cutsWithinRank += rankOf[expected[999]] == rankOf[expected[1000]];
        odd += std::count_if(rankOf.begin(), rankOf.end(), [](const auto &row) { return row.second[3] == 1; });
        if (q.first.size() == 1 || q.second.size() == 1) {
            const std::size_t at = q.first.size() == 1 ? 1 : 2;
            const char32_t fixed = at == 1 ? q.first[0] : q.second[0];
            EXPECT_TRUE(std::all_of(expected.begin(), expected.end(), [&](const Row &row) { return row[at] == fixed; }));
        }
    }
    EXPECT_GT(cutsWithinRank, 0u) << "the 1,000th row ends within names ranked alike";
    EXPECT_GT(odd, 0u) << "a pair put where names never do, or of one syllable twice";
}

// 推薦's rows past its first page are made when first asked for: read from
// the last row first, and by two threads at once, each reader gets the
// rule's order, the first page's rows as well as the others.
TEST(Candidates, RecommendedReadFromItsLastRowFirstOrByTwoThreadsAtOnce) {
    CandidateQuery query;
    query.surname = U'林';
    const std::vector<char32_t> characters = analysis::NameCharacterPool(StrokeStandard::Big5);
    for (std::size_t at = 0; at < characters.size(); at += 9) query.first.push_back(characters[at]);
    query.second = query.first;
    const std::vector<Candidate> listed = BruteForce(query);
    ASSERT_GT(listed.size(), 5000u);
    const std::vector<Row> expected = RecommendedByHand(listed);
    const Candidates candidates(query);

    const auto descending = candidates.Ordered(CandidateColumn::Recommended, true);
    std::vector<Row> backwards;
    for (std::size_t row = 0; row < descending->Size(); ++row) backwards.push_back(candidates.At(*descending, row).characters);
    std::reverse(backwards.begin(), backwards.end());
    EXPECT_EQ(FirstDifference(backwards, expected), "") << "descending";

    const auto order = candidates.Ordered(CandidateColumn::Recommended, false);
    std::vector<Row> forwards(order->Size()), fromTheEnd(order->Size());
    std::thread first([&] {
        for (std::size_t row = 0; row < forwards.size(); ++row) forwards[row] = candidates.At(*order, row).characters;
    });
    std::thread second([&] {
        for (std::size_t row = fromTheEnd.size(); row-- > 0;) fromTheEnd[row] = candidates.At(*order, row).characters;
    });
    first.join();
    second.join();
    EXPECT_EQ(FirstDifference(forwards, expected), "") << "from the first row";
    EXPECT_EQ(FirstDifference(fromTheEnd, expected), "") << "from the last row";
}

// Names whose two given characters all say one syllable (ㄧ, in any tone)
// are all odd: 推薦 ranks each after the names of its grids and tones that
// are not, and its first page takes them from further down, as the rule says.
TEST(Candidates, RecommendedOfNamesThatAllSayOneSyllableTwice) {
    const analysis::Readings &readings = analysis::Readings::Shared();
    const int yi = readings.OfGiven(U'一')->syllable;
    CandidateQuery query;
    query.surname = U'王';
    for (const char32_t character : analysis::FrequentlyUsedCharacters()) {
        const analysis::CharacterReading *reading = readings.OfGiven(character);
        if (reading && reading->syllable == yi) query.first.push_back(character);
    }
    query.second = query.first;
    const std::vector<Candidate> listed = BruteForce(query);
    ASSERT_GT(listed.size(), 1000u);
    const Candidates candidates(query);
    EXPECT_EQ(FirstDifference(Names(candidates, *candidates.Ordered(CandidateColumn::Recommended, false)),
                              RecommendedByHand(listed)),
              "");
}

namespace {

// Names of any shape decided one by one, the grids worked out by hand as
// 熊崎式 counts them: a notional 1 above a single surname and below a single
// given character, never in 總格.
std::vector<std::u32string> ShapedBruteForce(const CandidateQuery &query) {
    const auto strokes = [&](char32_t c) { return c ? analysis::CountStrokes(c, query.standard).strokes : 0; };
    const analysis::Readings &readings = analysis::Readings::Shared();
    const auto tone = [&](char32_t c, bool surname) {
        const analysis::CharacterReading *reading = surname ? readings.OfSurname(c) : readings.OfGiven(c);
        return reading ? reading->reading.tone : 0;
    };
    const int s1 = strokes(query.surname), s2 = strokes(query.surname2);
    const int last = query.surname2 ? s2 : s1;
    std::vector<std::u32string> rows;
    for (const char32_t first : query.first) {
        for (const char32_t second : query.single ? std::vector<char32_t>{0} : query.second) {
            const int g1 = strokes(first), g2 = strokes(second);
            analysis::NameAnalysis a;
            a.SurnameStrokes = s1;
            a.Given1Strokes = g1;
            a.Given2Strokes = g2;
            const int outer = query.surname2 ? s1 + (query.single ? 1 : g2) : (query.single ? 2 : g2 + 1);
            a.Grids = {query.surname2 ? s1 + s2 : s1 + 1, last + g1, query.single ? g1 + 1 : g1 + g2, s1 + s2 + g1 + g2,
                       outer};
            for (std::size_t grid = 0; grid < analysis::kGridCount; ++grid) a.Digits[grid] = a.Grids[grid] % 10;
            if (!query.filter.Passes(a)) continue;
            if (query.tones != analysis::ToneRule::Any) {
                const int s = tone(query.surname2 ? query.surname2 : query.surname, true), f = tone(first, false);
                if (query.single && query.surname2 && !analysis::FollowsToneRule(query.tones, tone(query.surname, true), s, f))
                    continue;
                if (query.single && !query.surname2 &&
                    !((analysis::IsPing(s) && analysis::IsZe(f)) || (analysis::IsZe(s) && analysis::IsPing(f))))
                    continue;
                if (!query.single && !analysis::FollowsToneRule(query.tones, s, f, tone(second, false))) continue;
            }
            if (query.notPopular && analysis::IsPopular(first, second)) continue;
            std::u32string name(1, query.surname);
            if (query.surname2) name += query.surname2;
            name += first;
            if (second) name += second;
            rows.push_back(name);
        }
    }
    return rows;
}

}  // namespace

TEST(Candidates, NamesOfEveryShapeAreWhatDecidingEachNameFinds) {
    std::vector<CandidateQuery> queries;
    for (const auto &[surname, surname2, single] : {std::tuple(U'歐', U'陽', false), std::tuple(U'王', char32_t{0}, true),
                                                    std::tuple(U'歐', U'陽', true), std::tuple(U'張', U'簡', false)}) {
        CandidateQuery query;
        query.surname = surname;
        query.surname2 = surname2;
        query.single = single;
        query.first = Slice(7, 131, 90);
        query.second = Slice(3, 97, 80);
        for (const char32_t common : std::u32string(U"傑梅雪志明")) query.first.push_back(common);
        queries.push_back(query);
        query.filter.elements[analysis::Index(GridKind::Ground)] = Element::Earth;
        queries.push_back(query);
        query.filter = {};
        query.filter.lucky[analysis::Index(GridKind::Ground)] = true;
        query.filter.lucky[analysis::Index(GridKind::Total)] = true;
        query.filter.sanCai = analysis::SanCaiWanted::GoodOrFair;
        queries.push_back(query);
        query.filter = {};
        query.filter.firstStrokes = {8, 12};
        queries.push_back(query);
        query.filter = {};
        // 歐陽 is 平平: the three of 歐陽修 never alternate.
        query.tones = single && surname2 ? analysis::ToneRule::AvoidSame : analysis::ToneRule::Alternate;
        query.notPopular = true;
        queries.push_back(query);
    }
    for (const CandidateQuery &query : queries) {
        const Candidates candidates(query);
        const std::vector<std::u32string> expected = ShapedBruteForce(query);
        ASSERT_GT(expected.size(), 0u) << &query - queries.data();
        std::vector<std::u32string> found;
        for (std::size_t row = 0; row < candidates.Size(); ++row) found.push_back(candidates.At(row).Name());
        EXPECT_EQ(found, expected) << &query - queries.data();
        for (const auto &name : expected)
            if (std::find(found.begin(), found.end(), name) == found.end()) ADD_FAILURE() << "missing " << analysis::Utf8(name.back());
        for (const auto &name : found)
            if (std::find(expected.begin(), expected.end(), name) == expected.end()) ADD_FAILURE() << "extra " << analysis::Utf8(name.back());
        EXPECT_EQ(candidates.Shape(), query.Shape());
    }
}

// 王傑: 天格 5, 人格 16, 地格 13, 外格 2, 總格 16; 歐陽修: 27, 22, 11, 16, 37 (big5).
TEST(Candidates, ARowOfEachShapeHasItsGrids) {
    CandidateQuery query;
    query.surname = U'王';
    query.single = true;
    query.first = {U'傑'};
    const Candidate wang = Candidates(query).At(0);
    EXPECT_EQ(wang.Name(), U"王傑");
    EXPECT_EQ(wang.analysis.Grids, (std::array<std::int32_t, 5>{5, 16, 13, 16, 2}));
    query.surname = U'歐';
    query.surname2 = U'陽';
    query.first = {U'修'};
    const Candidate ouyang = Candidates(query).At(0);
    EXPECT_EQ(ouyang.Name(), U"歐陽修");
    EXPECT_EQ(ouyang.shape, analysis::NameShape::CompoundSingle);
    EXPECT_EQ(ouyang.analysis.Grids, (std::array<std::int32_t, 5>{27, 22, 11, 37, 16}));
    // A single given name has no source but the line it is taken from.
    query.withSource = true;
    EXPECT_EQ(Candidates(query).Size(), 0u);
    query.fromLine = std::make_shared<const analysis::FromLine>(U"蒹葭蒼蒼");
    EXPECT_EQ(Candidates(query).Size(), 3u);  // 蒹 葭 蒼, once each
}
