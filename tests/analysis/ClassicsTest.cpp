#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "Candidates.h"
#include "Classics.h"

namespace {

using analysis::Classics;
using analysis::FromLine;

std::string FirstSource(const std::u32string &pair) {
    const Classics &classics = Classics::Shared();
    const auto lines = classics.LinesOf(pair[0], pair[1]);
    return lines.empty() ? "" : analysis::SourceText(classics.Line(lines.front()));
}

// Held against the texts by hand: a pair or two of each work, in the works'
// rank (明德 stands in 大學 too, but 詩經 comes first), and the lines that
// the table of corrections puts right (余, 云, 于).
TEST(Classics, GivesAPairsFirstSourceInTheWorksRank) {
    const struct {
        std::u32string pair;
        std::string source;
    } cases[] = {
        {U"靜姝", "《詩經·邶風·靜女》「靜女其姝」"},
        {U"思齊", "《詩經·大雅·思齊》「思齊大任」"},
        {U"明德", "《詩經·大雅·皇矣》「帝遷明德」"},
        {U"于歸", "《詩經·周南·桃夭》「之子于歸」"},
        {U"云誰", "《詩經·邶風·簡兮》「云誰之思」"},
        {U"如雲", "《詩經·鄘風·君子偕老》「鬒髮如雲」"},
        {U"修遠", "《楚辭·離騷》「路漫漫其修遠兮」"},
        {U"正則", "《楚辭·離騷》「名余曰正則兮」"},
        {U"學習", "《論語·學而》「學而時習之」"},
        {U"浩然", "《孟子·公孫丑上》「我善養吾浩然之氣」"},
        {U"誠意", "《大學》「先誠其意」"},
        {U"率性", "《中庸》「率性之謂道」"},
        {U"嬋娟", "《唐詩三百首·杜荀鶴·春宮怨》「早被嬋娟誤」"},
        {U"瓊宇", "《宋詞三百首·蘇軾·水調歌頭》「又恐瓊樓玉宇」"},
        {U"姝靜", ""},  // in order only
        {U"思姝", ""},  // within one phrase only: 思 and 姝 stand in one poem, not one phrase
    };
    for (const auto &[pair, source] : cases) EXPECT_EQ(FirstSource(pair), source);
    // What OpenCC would have made of them is nowhere.
    for (const std::u32string pair : {U"名餘", U"雲誰", U"於歸", U"何籲"}) EXPECT_EQ(FirstSource(pair), "") << FirstSource(pair);
}

TEST(Classics, ListsTheSecondsAfterAFirstAsItsPairsHaveThem) {
    const Classics &classics = Classics::Shared();
    const std::vector<char32_t> seconds = classics.SecondsAfter(U'蒹');
    ASSERT_FALSE(seconds.empty());
    EXPECT_TRUE(std::is_sorted(seconds.begin(), seconds.end()));
    for (const char32_t second : seconds) EXPECT_TRUE(classics.Has(U'蒹', second));
    EXPECT_NE(std::find(seconds.begin(), seconds.end(), U'葭'), seconds.end());
    EXPECT_EQ(classics.LineHolding(U"白露為霜").has_value(), true);
    EXPECT_EQ(analysis::SourceText(classics.Line(*classics.LineHolding(U"白露為霜"))), "《詩經·秦風·蒹葭》「白露為霜」");
    EXPECT_FALSE(classics.LineHolding(U"天行健").has_value());
}

// A missing, cut or altered index is an error that says so, never a crash.
TEST(Classics, RefusesAnIndexThatIsMissingOrCorrupt) {
    const std::string good = Classics::DefaultPath();
    std::ifstream in(good, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 1000u);
    const std::string path = testing::TempDir() + "classics.index";
    const auto refused = [&](const std::string &contents) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
        try {
            Classics index(path);
        } catch (const analysis::ClassicsError &error) {
            return std::string(error.what()).find(path) != std::string::npos;
        }
        return false;
    };
    EXPECT_TRUE(refused(""));
    EXPECT_TRUE(refused("not an index at all, but long enough to hold a header of one"));
    EXPECT_TRUE(refused(bytes.substr(0, bytes.size() / 2)));
    EXPECT_TRUE(refused(bytes + "more"));
    std::string altered = bytes;
    altered[24] = '\x7F';  // the lines' count, past the file
    EXPECT_TRUE(refused(altered));
    altered = bytes;
    for (std::size_t at = bytes.size() / 2; at < bytes.size() / 2 + 64; ++at) altered[at] = '\xFF';  // the pairs
    EXPECT_TRUE(refused(altered));
    EXPECT_THROW(Classics("/nonexistent/classics.index"), analysis::ClassicsError);
    EXPECT_NO_THROW(Classics{good});
}

TEST(FromLine, TakesThePairsOfEachPhraseInOrder) {
    const FromLine line(U"蒹葭蒼蒼，白露為霜。");
    EXPECT_EQ(line.Phrases(), (std::vector<std::u32string>{U"蒹葭蒼蒼", U"白露為霜"}));
    EXPECT_EQ(line.Characters(), U"蒹葭蒼白露為霜");
    EXPECT_TRUE(line.Gives(U'蒹', U'蒼'));
    EXPECT_TRUE(line.Gives(U'蒼', U'蒼'));
    EXPECT_FALSE(line.Gives(U'蒼', U'蒹')) << "in order only";
    EXPECT_FALSE(line.Gives(U'蒼', U'白')) << "within one phrase only";
    EXPECT_EQ(line.SourceOf(U'白', U'霜', &Classics::Shared()), "《詩經·秦風·蒹葭》「白露為霜」");
    EXPECT_EQ(FromLine(U"天行健").SourceOf(U'天', U'健', &Classics::Shared()), "「天行健」") << "a line the index does not know";
    EXPECT_EQ(FromLine::ProblemOf(U"abc, 123"), FromLine::Problem::NoHan);
    EXPECT_EQ(FromLine::ProblemOf(std::u32string(FromLine::kMostCharacters + 1, U'天')), FromLine::Problem::TooLong);
    EXPECT_EQ(FromLine::ProblemOf(std::u32string(FromLine::kMostCharacters, U'天')), FromLine::Problem::None);
}

// The engine's lists against the pairs themselves, name by name.
TEST(Classics, TheEngineKeepsThePairsAsABruteForceDoes) {
    analysis::CandidateQuery query;
    query.surname = U'王';
    query.first = query.second = {U'思', U'齊', U'靜', U'女', U'姝', U'白', U'露', U'霜', U'文', U'明', U'德', U'天'};
    query.filter.lucky[analysis::Index(analysis::GridKind::Total)] = true;
    const auto names = [](const analysis::Candidates &candidates) {
        std::set<std::u32string> found;
        candidates.ForEach([&](char32_t first, char32_t second) { found.insert({first, second}); });
        return found;
    };
    const std::set<std::u32string> all = names(analysis::Candidates(query));
    query.withSource = true;
    std::set<std::u32string> expected;
    for (const std::u32string &pair : all) {
        if (Classics::Shared().Has(pair[0], pair[1])) expected.insert(pair);
    }
    EXPECT_FALSE(expected.empty());
    EXPECT_LT(expected.size(), all.size());
    EXPECT_EQ(names(analysis::Candidates(query)), expected);

    query.withSource = false;
    query.fromLine = std::make_shared<const FromLine>(U"靜女其姝，俟我於城隅；思齊大任");
    expected.clear();
    query.first = query.second = {};
    for (const char32_t first : query.fromLine->Characters()) {
        for (const char32_t second : query.fromLine->Characters()) {
            const analysis::NameRow row(std::u32string{U'王', first, second}, query.standard);
            if (query.fromLine->Gives(first, second) && query.filter.Passes(row.Analysis())) expected.insert({first, second});
        }
    }
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(names(analysis::Candidates(query)), expected);
    // Sorted by source, those with one come first.
    query.fromLine.reset();
    query.first = query.second = {U'思', U'齊', U'靜', U'女', U'姝', U'文'};
    query.filter = {};
    analysis::Candidates candidates(query);
    candidates.Sort(analysis::CandidateColumn::Source, false);
    bool sourced = true;
    for (std::size_t row = 0; row < candidates.Size(); ++row) {
        const auto &c = candidates.At(row).characters;
        const bool has = Classics::Shared().Has(c[1], c[2]);
        EXPECT_TRUE(sourced || !has) << row;
        sourced = has;
    }
}

}  // namespace
