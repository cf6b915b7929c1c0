#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Candidates.h"
#include "Classics.h"
#include "NameFields.h"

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
    for (const std::u32string pair : {U"名餘", U"雲誰", U"幹祿", U"何籲"}) EXPECT_EQ(FirstSource(pair), "") << FirstSource(pair);
}

// Phrases held against the received texts by hand: what the corrections put
// right (a character OpenCC reads as another word, a rule's exception, the
// package's own slip), and what the conversion gets right and must keep.
TEST(Classics, HoldsTheReceivedTextOfEachPhrase) {
    const struct {
        std::u32string received, converted;  // converted: as OpenCC or the package had it
    } cases[] = {
        {U"子張學干祿", U"子張學幹祿"},          // 干 made 幹 (論語·為政)
        {U"三后在天", U"三後在天"},              // 后, a ruler (詩經·大雅·下武)
        {U"于以采蘋", U"於以採蘋"},              // 毛詩's 于 and 采
        {U"於我歸處", U"于我歸處"},              // an exception to 詩經's rule of 于
        {U"之子于歸", U"之子於歸"},              // 詩經's preposition 于
        {U"不舍晝夜", U"不捨晝夜"},              // 論語·子罕
        {U"孑孑干旄", U"孑孑幹旄"},              // 詩經·鄘風
        {U"上帝板板", U"上帝闆闆"},              // 詩經·大雅·板
        {U"召彼僕夫", U"召彼僕伕"},              // 詩經·小雅·出車
        {U"習習谷風", U"習習穀風"},              // 詩經·邶風
        {U"郁郁乎文哉", U"鬱郁乎文哉"},          // 論語·八佾
        {U"楚臺風", U"楚颱風"},                  // 宋詞三百首, no typhoon
        {U"晞女髮兮陽之阿", U"曦女發兮陽之阿"},  // 楚辭·少司命: the package's 曦, and 髮
        {U"乃占我夢", U"乃佔我夢"},              // 詩經·小雅·斯干
        {U"周邦咸喜", U"周邦鹹喜"},              // 詩經·大雅·崧高
        {U"英英白雲", U"英英白云"},              // kept: 雲, a cloud
        {U"其後也悔", U"其后也悔"},              // kept: 後, after
        {U"發彼小豝", U"髮彼小豝"},              // kept: 發, to send forth
    };
    const Classics &classics = Classics::Shared();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_TRUE(classics.LineHolding(cases[i].received).has_value()) << "case " << i;
        EXPECT_FALSE(classics.LineHolding(cases[i].converted).has_value()) << "case " << i;
    }
    EXPECT_EQ(analysis::SourceText(classics.Line(*classics.LineHolding(U"子張學干祿"))), "《論語·為政》「子張學干祿」");
    EXPECT_EQ(analysis::SourceText(classics.Line(*classics.LineHolding(U"露溥幽草"))), "《宋詞三百首·張鎡·滿庭芳》「露溥幽草」");
}

// A pair's lines are the same whether the index finds them by its two
// searches, as it does for the first few thousand pairs asked, or by the
// table of slots it makes then.
TEST(Classics, FindsAPairAlikeByItsSearchesAndByItsTable) {
    const Classics classics(Classics::DefaultPath());
    const std::u32string characters = U"靜女其姝思齊大任明德學而時習之浩然誠意率性修遠正則嬋娟瓊宇于歸云誰如雲天地";
    const auto asked = [&] {
        std::vector<std::vector<std::uint32_t>> lines;
        for (const char32_t first : characters) {
            for (const char32_t second : characters) {
                const auto found = classics.LinesOf(first, second);
                lines.emplace_back(found.begin(), found.end());
            }
        }
        return lines;
    };
    const auto source = [&](char32_t first, char32_t second) {
        const auto lines = classics.LinesOf(first, second);
        return lines.empty() ? "" : analysis::SourceText(classics.Line(lines.front()));
    };
    EXPECT_EQ(source(U'靜', U'姝'), "《詩經·邶風·靜女》「靜女其姝」");
    EXPECT_EQ(source(U'姝', U'靜'), "");
    const auto searched = asked();
    ASSERT_GT(searched.size(), 1000u);
    for (int round = 0; round < 4; ++round) asked();  // past the few thousand
    EXPECT_EQ(asked(), searched);
    EXPECT_EQ(source(U'靜', U'姝'), "《詩經·邶風·靜女》「靜女其姝」");
    EXPECT_EQ(source(U'姝', U'靜'), "");
    EXPECT_GT(std::count_if(searched.begin(), searched.end(), [](const auto &lines) { return !lines.empty(); }), 10);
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

// The index as the build made it.
const std::string &Intact() {
    static const std::string bytes = [] {
        std::ifstream in(Classics::DefaultPath(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

void Write(const std::string &path, const std::string &bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The index with one change made to its bytes.
std::string Changed(const std::function<void(std::string &)> &change) {
    std::string bytes = Intact();
    change(bytes);
    return bytes;
}

// As make-classics-index.py lays the index out: the magic (20 bytes), the
// checksum (8), then six counts (titles, lines, firsts, pairs, ...).
std::size_t Count(const std::string &bytes, std::size_t n) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + 28 + 4 * n, 4);
    return value;
}

// Where the middle pair's row stands: after the counts, the titles, lines and
// firsts (with their end row) in rows of 2, 3 and 2 words, then the pairs in rows of 2.
std::size_t MiddlePairAt(const std::string &bytes) {
    return 4 * (13 + 2 * Count(bytes, 0) + 3 * Count(bytes, 1) + 2 * (Count(bytes, 2) + 1) + 2 * (Count(bytes, 3) / 2));
}

struct Damage {
    const char *name;
    std::function<void(const std::string &path)> make;
    const char *why;  // as the error says it, after the path
};

void PrintTo(const Damage &damage, std::ostream *out) { *out << damage.name; }

class DamagedIndex : public testing::TestWithParam<Damage> {};

// A damaged, foreign or endless file is an error that says what it is,
// never a source, a crash or a wait.
TEST_P(DamagedIndex, IsAnErrorThatSaysSo) {
    ASSERT_GT(Intact().size(), 1000000u);
    const std::string path = testing::TempDir() + "classics-" + std::to_string(getpid()) + "-" + GetParam().name;
    std::filesystem::remove(path);
    GetParam().make(path);
    try {
        const Classics index(path);
        const auto lines = index.LinesOf(U'修', U'遠');
        ADD_FAILURE() << "read, 修遠 from " << (lines.empty() ? "nowhere" : analysis::SourceText(index.Line(lines.front())));
    } catch (const analysis::ClassicsError &error) {
        EXPECT_EQ(error.what(), "the index of the classics " + path + " " + GetParam().why + " (reinstall norvessa)");
    }
    std::filesystem::remove(path);
}

const Damage kDamages[] = {
    {"empty", [](const std::string &path) { Write(path, ""); }, "is not an index"},
    {"text", [](const std::string &path) { Write(path, "not an index at all, but long enough to hold a header of one"); },
     "is not an index"},
    {"previous_format",  // as the last version built it: the same but for its magic and no checksum
     [](const std::string &path) { Write(path, "norvessa-classics 1\n" + Intact().substr(28)); }, "is of another version of norvessa"},
    {"half", [](const std::string &path) { Write(path, Intact().substr(0, Intact().size() / 2)); }, "is cut short or corrupt"},
    {"last_byte_cut", [](const std::string &path) { Write(path, Intact().substr(0, Intact().size() - 1)); },
     "is cut short or corrupt"},
    {"longer", [](const std::string &path) { Write(path, Intact() + "more"); }, "is cut short or corrupt"},
    {"lines_count", [](const std::string &path) { Write(path, Changed([](std::string &b) { b[32] = '\x7F'; })); },
     "is cut short or corrupt"},
    // What was read as 《楚辭·離騷》「」 around 21 NUL characters.
    {"phrase_zeroed",
     [](const std::string &path) {
         Write(path, Changed([](std::string &b) {
                   const std::size_t at = b.find("路漫漫其修遠兮");
                   ASSERT_NE(at, std::string::npos);
                   std::fill_n(b.begin() + static_cast<std::ptrdiff_t>(at), std::string_view("路漫漫其修遠兮").size(), '\0');
               }));
     },
     "is cut short or corrupt"},
    // The middle pair's second character one code point on: still in order,
    // so only its content tells.
    {"pair_changed",
     [](const std::string &path) { Write(path, Changed([](std::string &b) { b[MiddlePairAt(b)] ^= 1; })); },
     "is cut short or corrupt"},
    {"pairs_overwritten",
     [](const std::string &path) {
         Write(path, Changed([](std::string &b) { std::fill_n(b.begin() + static_cast<std::ptrdiff_t>(MiddlePairAt(b)), 64, '\xFF'); }));
     },
     "is cut short or corrupt"},
    // Opened without a writer, a FIFO would wait for one for ever.
    {"fifo", [](const std::string &path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }, "is not a regular file"},
    {"link_to_dev_zero", [](const std::string &path) { std::filesystem::create_symlink("/dev/zero", path); },
     "is not a regular file"},
    {"folder", [](const std::string &path) { std::filesystem::create_directory(path); }, "is not a regular file"},
    // The index, then a hole to 8 GiB: refused by its size, before a byte is read.
    {"huge_sparse",
     [](const std::string &path) {
         Write(path, Intact());
         std::filesystem::resize_file(path, std::uintmax_t{8} << 30);
     },
     "is too large to be an index"},
    {"missing", [](const std::string &) {}, "cannot be read: No such file or directory"},
};

INSTANTIATE_TEST_SUITE_P(Classics, DamagedIndex, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage> &info) { return std::string(info.param.name); });

// A copy of the intact index reads as the build's does, whoever owns it: it is
// installed by root and read by every user.
TEST(Classics, ReadsAnIntactCopyWhoeverOwnsIt) {
    const std::string path = testing::TempDir() + "classics-" + std::to_string(getpid()) + "-intact";
    Write(path, Intact());
    if (geteuid() == 0) {
        const passwd *nobody = getpwnam("nobody");
        ASSERT_NE(nobody, nullptr);
        ASSERT_EQ(chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    const Classics index(path);
    const auto lines = index.LinesOf(U'修', U'遠');
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(analysis::SourceText(index.Line(lines.front())), "《楚辭·離騷》「路漫漫其修遠兮」");
    std::filesystem::remove(path);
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
