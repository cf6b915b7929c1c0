#include "TaigiPuns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "Candidates.h"
#include "Cp950.h"
#include "NameFields.h"
#include "OrdinaryNames.h"

namespace {

std::string Utf8Of(std::u32string_view text) {
    std::string utf8;
    for (const char32_t character : text) utf8 += analysis::Utf8(character);
    return utf8;
}

// The word a name is heard as, "" for none: its surname of surnameSize characters.
std::string_view HeardAs(std::u32string_view name, std::size_t surnameSize = 1) {
    const analysis::TaigiUnfortunateWord *word =
        analysis::TaigiUnfortunateWordOf(name.substr(0, surnameSize), name.substr(surnameSize));
    return word ? word->word : std::string_view();
}

struct Marked {
    std::u32string_view name;
    std::size_t surnameSize;
    std::string_view word;
};

class TaigiPunsMarked : public testing::TestWithParam<Marked> {};

}  // namespace

// Each name read from the rows of data/taigi-readings.tsv as a name is read
// (the surname by its 姓 reading, a given character by its 文讀 or its one
// reading), against a word's 臺羅 from its characters' rows, tones set aside:
// 死亡 施 Si 姓, 貴 kuì 一 → si-kui, 死鬼 sí-kuí; 姚 Iâu 姓, 秀 siù 一 → 夭壽
// iáu-siū; 侯 Hâu 姓, 南 lâm 一 → 孝男 hàu-lâm; 毛 Môo 姓, 信 sìn 一, 亞 a 替
// (its only reading) → 魔神仔 môo-sîn-á, three syllables with the surname;
// 施 Si, 恆 hîng 一 → 死刑 sí-hîng; 克 khik 一, 富 hù 文 → 剋夫 khik-hu.
// 曹 Tsô 姓, 桂 kuì 一 → 做鬼 tsò-kuí; 宋 Sòng 姓, 麗 lê 一 → 喪禮 song-lé.
// 疾病 施 Si, 正 tsìng 文 → 死症 sí-tsìng; 蕭 Siau 姓, 教 kàu 文 → 痟狗
// siáu-káu. 身體 杜 Tōo 姓, 財 tsâi 一 → 肚臍 tōo-tsâi; 蘭 lân 一, 昭 tsiau 一
// → 𡳞鳥 lān-tsiáu. 侮辱 胡 Ôo 姓, 貴 kuì → 烏龜 oo-kui; 智 tì 一, 高 ko 一 →
// 豬哥 ti-ko; 涂 Thôo 姓, 輝 hui 一 → 土匪 thóo-huí; 世 sè 文, 怡 î 一 → 細姨
// sè-î. 錢 道 tō 一, 濟 tsè 一 → 倒債 tó-tsè; 廖 Liāu 姓, 然 jiân 一 → 了然
// liáu-jiân. 粗俗 簡 Kán 姓, 喬 kiâu 一 → 姦撟 kàn-kiāu; 巧 kháu 文, 武 bú 一 →
// 哭母 khàu-bú; and 張簡 Tiunn-Kán, the compound surname's second syllable,
// with 喬 → 姦撟.
INSTANTIATE_TEST_SUITE_P(ByTheme, TaigiPunsMarked,
                         testing::Values(Marked{U"施貴明", 1, "死鬼"}, Marked{U"姚秀英", 1, "夭壽"},
                                         Marked{U"侯南雄", 1, "孝男"}, Marked{U"毛信亞", 1, "魔神仔"},
                                         Marked{U"施正雄", 1, "死症"}, Marked{U"蕭教仁", 1, "痟狗"},
                                         Marked{U"杜財旺", 1, "肚臍"}, Marked{U"陳蘭昭", 1, "𡳞鳥"},
                                         Marked{U"胡貴雄", 1, "烏龜"}, Marked{U"王智高", 1, "豬哥"},
                                         Marked{U"涂輝明", 1, "土匪"}, Marked{U"王道濟", 1, "倒債"},
                                         Marked{U"廖然生", 1, "了然"}, Marked{U"簡喬安", 1, "姦撟"},
                                         Marked{U"王巧武", 1, "哭母"}, Marked{U"張簡喬", 2, "姦撟"},
                                         Marked{U"施恆宇", 1, "死刑"}, Marked{U"王克富", 1, "剋夫"},
                                         Marked{U"王世怡", 1, "細姨"}, Marked{U"曹桂英", 1, "做鬼"},
                                         Marked{U"宋麗華", 1, "喪禮"}));

TEST_P(TaigiPunsMarked, AsTheWordTheyAreHeardAs) {
    const Marked &c = GetParam();
    EXPECT_EQ(HeardAs(c.name, c.surnameSize), c.word) << Utf8Of(c.name);
    // The field reads the same, through each character's syllable found once.
    const analysis::NameRow row(c.name, analysis::StrokeStandard::Big5, c.surnameSize);
    EXPECT_EQ(analysis::TextOf(analysis::Field::TaigiUnfortunateWord, row), c.word) << Utf8Of(c.name);
    EXPECT_EQ(row.Sound().taigiUnfortunateWord, c.word) << Utf8Of(c.name);
}

// Tones and capitals aside, every other letter counts: 食 tsia̍h keeps its -h,
// a nasal its nn; a character with no reading (翊) is heard as nothing.
TEST(TaigiPuns, HearLettersNotTones) {
    using analysis::TaigiPunSyllableOf;
    EXPECT_NE(TaigiPunSyllableOf("tân"), 0);
    EXPECT_EQ(TaigiPunSyllableOf("Tân"), TaigiPunSyllableOf("tan"));
    EXPECT_EQ(TaigiPunSyllableOf("tsia̍h"), TaigiPunSyllableOf("tsiah"));
    EXPECT_NE(TaigiPunSyllableOf("tsia̍h"), TaigiPunSyllableOf("tsiâ"));
    EXPECT_NE(TaigiPunSyllableOf("suann"), TaigiPunSyllableOf("suan"));
    EXPECT_EQ(TaigiPunSyllableOf(""), 0);
    EXPECT_EQ(TaigiPunSyllableOf(analysis::TaigiGivenCharacterOf(U'翊')), 0);
    // 智 tì, 高 ko: 豬哥; 智 then 翊 and 高 is no word.
    EXPECT_EQ(HeardAs(U"王智翊"), "");
    EXPECT_EQ(HeardAs(U"翊智高"), "豬哥");
}

TEST(TaigiPuns, LeaveOrdinaryNamesUnmarked) {
    for (const std::u32string_view name : testdata::kOrdinaryNames) EXPECT_EQ(HeardAs(name), "") << Utf8Of(name);
}

// Every common given name of data/popular-names.tsv, read from the source
// as it stands, after each surname of the ordinary names: a word heard in
// one is heard in thousands of names.
TEST(TaigiPuns, LeaveThePopularNamesUnmarked) {
    std::ifstream table(NORVESSA_DATA_DIR "/popular-names.tsv");
    ASSERT_TRUE(table) << NORVESSA_DATA_DIR "/popular-names.tsv";
    std::set<std::u32string> given;
    for (std::string line; std::getline(table, line);) {
        if (line.empty() || line.starts_with('#') || line.starts_with("born_from\t")) continue;
        std::stringstream fields(line);
        std::string field;
        for (int column = 0; column < 5; ++column) std::getline(fields, field, '\t');  // name, the fifth
        given.insert(analysis::Utf32FromUtf8(field));
    }
    ASSERT_GE(given.size(), 100U);
    std::set<char32_t> surnames;
    for (const std::u32string_view name : testdata::kOrdinaryNames) surnames.insert(name[0]);
    for (const char32_t surname : surnames) {
        for (const std::u32string &name : given) EXPECT_EQ(HeardAs(surname + name), "") << Utf8Of(surname + name);
    }
}

// Each word of two or three characters, as many syllables, each one of its
// character's readings in the dictionary (any variant, capitals aside); a
// hundred and more, of every theme.
TEST(TaigiPuns, EachSyllableIsOneOfItsCharactersReadings) {
    const auto lower = [](std::string_view text) {
        std::string lowered(text);
        if (!lowered.empty()) lowered[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(lowered[0])));
        return lowered;
    };
    std::set<std::string_view> themes, words;
    for (const analysis::TaigiUnfortunateWord &word : analysis::TaigiUnfortunateWords()) {
        const std::u32string characters = analysis::Utf32FromUtf8(word.word);
        ASSERT_TRUE(characters.size() == 2 || characters.size() == 3) << word.word;
        std::vector<std::string_view> syllables;
        for (std::string_view rest = word.taigi;;) {
            const std::size_t hyphen = rest.find('-');
            syllables.push_back(rest.substr(0, hyphen));
            if (hyphen == std::string_view::npos) break;
            rest.remove_prefix(hyphen + 1);
        }
        ASSERT_EQ(syllables.size(), characters.size()) << word.word;
        for (std::size_t at = 0; at < characters.size(); ++at) {
            std::vector<std::string> readings;
            for (const analysis::TaigiEntry &entry : analysis::TaigiEntriesOf(characters[at])) {
                for (std::string_view rest = entry.written;;) {
                    const std::size_t slash = rest.find('/');
                    readings.push_back(lower(rest.substr(0, slash)));
                    if (slash == std::string_view::npos) break;
                    rest.remove_prefix(slash + 1);
                }
            }
            EXPECT_NE(std::ranges::find(readings, lower(syllables[at])), readings.end())
                << word.word << " " << syllables[at];
        }
        themes.insert(word.theme);
        EXPECT_TRUE(words.insert(word.word).second) << word.word << " twice";
    }
    EXPECT_GE(analysis::TaigiUnfortunateWords().size(), 100U);
    EXPECT_EQ(themes, (std::set<std::string_view>{"死亡", "疾病", "身體", "侮辱", "錢", "粗俗"}));
}

// What a search leaves out of a surname's names before it reads them: 姚
// Iâu with 秀 siù is 夭壽 whatever follows, and 夭壽骨 after 秀 ends with 骨
// kut; 道 tō then 濟 tsè is 倒債 after any surname; 張簡 Tiunn-Kán with 喬
// kiâu is 姦撟.
TEST(TaigiPuns, AfterASurname) {
    using analysis::TaigiPunSyllableOf;
    const analysis::TaigiPunsAfterSurname yao(U"姚");
    EXPECT_FALSE(yao.everyName);
    EXPECT_TRUE(yao.firsts.count(TaigiPunSyllableOf("siu")));
    EXPECT_TRUE(yao.pairs.at(TaigiPunSyllableOf("siu")).count(TaigiPunSyllableOf("kut")));
    EXPECT_TRUE(yao.pairs.at(TaigiPunSyllableOf("to")).count(TaigiPunSyllableOf("tse")));
    const analysis::TaigiPunsAfterSurname zhangJian(U"張簡");
    EXPECT_TRUE(zhangJian.firsts.count(TaigiPunSyllableOf("kiau")));
    EXPECT_FALSE(analysis::TaigiPunsAfterSurname(U"王").firsts.count(TaigiPunSyllableOf("siu")));
}

// The search leaves out what the list marks, and no more: of 姚 with 秀 or
// 英 then 英 or 骨, 姚秀英 and 姚秀骨 (夭壽, 夭壽骨) leave; of 王 with 道 or
// 英 then 濟 or 英, 王道濟 (倒債).
TEST(TaigiPuns, LeaveASearchAsEachNameIsMarked) {
    const auto found = [](char32_t surname, std::vector<char32_t> first, std::vector<char32_t> second) {
        analysis::CandidateQuery query;
        query.surname = surname;
        query.first = std::move(first);
        query.second = std::move(second);
        query.noUnfortunateWords = true;
        analysis::Candidates candidates(query);
        std::vector<std::string> names;
        for (std::size_t at = 0; at < candidates.Size(); ++at) names.push_back(Utf8Of(candidates.At(at).Name()));
        std::ranges::sort(names);
        return names;
    };
    EXPECT_EQ(found(U'姚', {U'秀', U'英'}, {U'英', U'骨'}), (std::vector<std::string>{"姚英英", "姚英骨"}));
    EXPECT_EQ(found(U'王', {U'道', U'英'}, {U'濟', U'英'}), (std::vector<std::string>{"王英濟", "王英英", "王道英"}));
}

// 諧音's order puts the names heard as a 台語 word after the others, each
// part in list order, as it does the Mandarin puns: 姚秀英 and 姚秀骨 (夭壽,
// every name of 姚秀) last; of 王, 王道濟 (倒債) alone, its list split.
TEST(TaigiPuns, SortAfterTheNamesOfNoWord) {
    const auto ordered = [](char32_t surname, std::vector<char32_t> first, std::vector<char32_t> second) {
        analysis::CandidateQuery query;
        query.surname = surname;
        query.first = std::move(first);
        query.second = std::move(second);
        const analysis::Candidates candidates(query);
        const auto order = candidates.Ordered(analysis::CandidateColumn::UnfortunateWord, false);
        std::vector<std::string> names;
        for (std::size_t at = 0; at < candidates.Size(); ++at) names.push_back(Utf8Of(candidates.At(*order, at).Name()));
        return names;
    };
    EXPECT_EQ(ordered(U'姚', {U'秀', U'英'}, {U'英', U'骨'}),
              (std::vector<std::string>{"姚英英", "姚英骨", "姚秀英", "姚秀骨"}));
    EXPECT_EQ(ordered(U'王', {U'道', U'英'}, {U'濟', U'英'}),
              (std::vector<std::string>{"王道英", "王英濟", "王英英", "王道濟"}));
}

// A search hears each given character by its syllable found once, the same
// as the character read in a name: of the ordinary names' characters, one
// the dictionary lacks read by its standard form (睿 by 叡 juē), and none for
// one of no reading (翊).
TEST(TaigiPuns, AGivenCharactersSyllableFoundOnceIsItsReadings) {
    std::u32string characters = U"睿堃恒翊";
    for (const std::u32string_view name : testdata::kOrdinaryNames) characters += name;
    for (const char32_t character : characters) {
        EXPECT_EQ(analysis::TaigiGivenPunSyllableOf(character),
                  analysis::TaigiPunSyllableOf(analysis::TaigiGivenCharacterOf(character)))
            << analysis::Utf8(character);
    }
    EXPECT_EQ(analysis::TaigiGivenPunSyllableOf(U'睿'), analysis::TaigiPunSyllableOf("juē"));
    EXPECT_EQ(analysis::TaigiGivenPunSyllableOf(U'翊'), 0);
}

// A syllable is numbered when it is first read, from whichever thread reads
// it: characters read alike have one number (陳 tîn and 珍 tin, 丹 and 單 tan,
// 景 and 境 kíng, none a word's; 宵 and 消 siau, a word's), which their letters
// written out find too, and other letters another; letters none of the
// dictionary's readings has (臺羅 writes no q) find none. No syllable is read
// before the threads, so that they are the first to number these.
TEST(TaigiPuns, ASyllableReadOnThreadsAtOnceHasOneNumber) {
    using analysis::TaigiPunSyllable;
    using analysis::TaigiPunSyllableOf;
    const std::u32string characters = U"陳珍丹單景境宵消";
    std::vector<std::vector<TaigiPunSyllable>> read(4, std::vector<TaigiPunSyllable>(characters.size()));
    {
        std::vector<std::jthread> threads;
        for (std::size_t thread = 0; thread < read.size(); ++thread) {
            threads.emplace_back([&, thread] {
                for (std::size_t at = 0; at < characters.size(); ++at) {
                    const std::size_t character = (at + thread * 3) % characters.size();
                    read[thread][character] = TaigiPunSyllableOf(analysis::TaigiGivenCharacterOf(characters[character]));
                }
            });
        }
    }
    for (const std::vector<TaigiPunSyllable> &numbers : read) EXPECT_EQ(numbers, read.front());
    const std::vector<TaigiPunSyllable> &numbers = read.front();
    EXPECT_EQ(TaigiPunSyllableOf("qin"), 0);
    const std::vector<std::string_view> letters{"tin", "tan", "king", "siau"};
    for (std::size_t at = 0; at < characters.size(); at += 2) {
        EXPECT_NE(numbers[at], 0) << analysis::Utf8(characters[at]);
        EXPECT_EQ(numbers[at + 1], numbers[at]) << analysis::Utf8(characters[at + 1]);
        EXPECT_EQ(TaigiPunSyllableOf(letters[at / 2]), numbers[at]) << letters[at / 2];
        EXPECT_EQ(TaigiPunSyllableOf(analysis::TaigiGivenCharacterOf(characters[at])), numbers[at]);
        if (at > 0) {
            EXPECT_NE(numbers[at], numbers[at - 2]) << analysis::Utf8(characters[at]);
        }
    }
}

// Letters written out, asked before any character is read, find the number
// their characters are read by later: tîn is no word's syllable nor a
// compound surname's, only 陳's (文) and 珍's (文).
TEST(TaigiPuns, LettersAskedBeforeTheirCharactersFindTheirNumber) {
    using analysis::TaigiPunSyllableOf;
    const analysis::TaigiPunSyllable written = TaigiPunSyllableOf("Tîn");
    EXPECT_NE(written, 0);
    EXPECT_EQ(TaigiPunSyllableOf(analysis::TaigiGivenCharacterOf(U'陳')), written);
    EXPECT_EQ(TaigiPunSyllableOf(analysis::TaigiGivenCharacterOf(U'珍')), written);
}
