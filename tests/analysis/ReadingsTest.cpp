#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Candidates.h"
#include "Cp950.h"
#include "NameCharacters.h"
#include "NameFields.h"
#include "OrdinaryNames.h"
#include "PopularNames.h"
#include "Readings.h"
#include "UnfortunateWords.h"

using analysis::Field;
using analysis::Readings;
using analysis::ToneRule;

namespace {

const Readings &Shared() { return Readings::Shared(); }

std::string ReadingOf(char32_t character) {
    const analysis::CharacterReading *reading = Shared().Of(character);
    return reading ? reading->reading.Text() : "none";
}

// A field of how a name of up to three characters sounds, as every writer gives it.
std::string SoundText(analysis::Field field, std::u32string_view name) {
    return analysis::TextOf(field, analysis::NameRow(name, analysis::StrokeStandard::Big5));
}

std::string Utf8Of(std::u32string_view text) {
    std::string utf8;
    for (const char32_t character : text) utf8 += analysis::Utf8(character);
    return utf8;
}

std::string OthersOf(char32_t character) {
    const analysis::CharacterReading *reading = Shared().Of(character);
    std::string others;
    for (const analysis::Reading &other : reading->others) (others += others.empty() ? "" : " ") += other.Text();
    return others;
}

}  // namespace

// Taiwan's readings, where Unihan's kMandarin has the mainland's tone (期 危 卓)
// or a syllable that libchewing does not read the character on (垃), and
// where the two agree; 多音字 keep the readings that both sources list.
TEST(Readings, TakeUnihansSyllableAndLibchewingsTone) {
    struct Case {
        char32_t character;
        const char *reading, *others;
    };
    const Case cases[] = {
        {U'期', "ㄑㄧˊ", "ㄐㄧ ㄑㄧ"},  // kMandarin qī
        {U'危', "ㄨㄟˊ", "ㄨㄟ"},       // wēi
        {U'卓', "ㄓㄨㄛˊ", "ㄓㄨㄛ"},   // zhuō
        {U'妮', "ㄋㄧˊ", ""},           // nī; libchewing has no ㄋㄧ at all
        {U'垃', "ㄌㄜˋ", ""},           // lā, a syllable libchewing does not give it
        {U'微', "ㄨㄟˊ", "ㄨㄟ"},
        {U'陳', "ㄔㄣˊ", "ㄓㄣˋ"},
        {U'志', "ㄓˋ", ""},
        {U'豪', "ㄏㄠˊ", ""},
        {U'林', "ㄌㄧㄣˊ", ""},
        {U'怡', "ㄧˊ", ""},
        {U'君', "ㄐㄩㄣ", ""},
        {U'行', "ㄒㄧㄥˊ", "ㄏㄤˊ ㄏㄤˋ ㄒㄧㄥˋ"},
        {U'了', "˙ㄌㄜ", "ㄌㄧㄠˇ"},
        // Their own tone, not the one they change to before another (不要 ㄅㄨˊ ㄧㄠˋ).
        {U'不', "ㄅㄨˋ", "ㄅㄨˊ ㄈㄡ ㄈㄡˇ ㄈㄨ"},
        {U'一', "ㄧ", "ㄧˊ ㄧˋ"},
        {U'七', "ㄑㄧ", ""},
        {U'八', "ㄅㄚ", ""},
    };
    for (const Case &c : cases) {
        const std::string character = analysis::Utf8(c.character);
        EXPECT_EQ(ReadingOf(c.character), c.reading) << character;
        EXPECT_EQ(OthersOf(c.character), c.others) << character;
    }
    EXPECT_EQ(ReadingOf(U'a'), "none");
    EXPECT_EQ(ReadingOf(0), "none");
}

TEST(Readings, EveryFrequentlyUsedCharacterHasOne) {
    int without = 0;
    for (unsigned code = 0xA440; code <= 0xC67E; ++code) {
        const unsigned trail = code & 0xFF;
        if (!((trail >= 0x40 && trail <= 0x7E) || (trail >= 0xA1 && trail <= 0xFE))) continue;
        const std::string big5{static_cast<char>(code >> 8), static_cast<char>(trail)};
        const std::u16string character = analysis::Utf16FromCp950(big5);
        if (!Shared().Of(character.front())) ++without;
    }
    EXPECT_EQ(without, 0);
}

// Read as surnames: 沈 ㄕㄣˇ, not its first reading ㄔㄣˊ; elsewhere in a name as any character.
TEST(Readings, SurnamesReadAsSurnames) {
    // As a dictionary gives each as a surname, written here by hand (單 is
    // ㄕㄢˋ, not the ㄔㄢˊ of 單于), and surnames read as the character is.
    const std::pair<char32_t, const char *> kSurnames[] = {
        {U'沈', "ㄕㄣˇ"}, {U'曾', "ㄗㄥ"},   {U'單', "ㄕㄢˋ"}, {U'解', "ㄒㄧㄝˋ"}, {U'區', "ㄡ"},    {U'仇', "ㄑㄧㄡˊ"},
        {U'查', "ㄓㄚ"},  {U'樂', "ㄩㄝˋ"}, {U'朴', "ㄆㄧㄠˊ"}, {U'繁', "ㄆㄛˊ"},  {U'蓋', "ㄍㄜˇ"},  {U'紀', "ㄐㄧˇ"},
        {U'任', "ㄖㄣˊ"}, {U'華', "ㄏㄨㄚˋ"}, {U'燕', "ㄧㄢ"},  {U'員', "ㄩㄣˋ"},  {U'覃', "ㄑㄧㄣˊ"}, {U'翟', "ㄓㄞˊ"},
        {U'召', "ㄕㄠˋ"}, {U'宓', "ㄈㄨˊ"}, {U'秘', "ㄅㄧˋ"},  {U'陳', "ㄔㄣˊ"},  {U'林', "ㄌㄧㄣˊ"}, {U'王', "ㄨㄤˊ"},
    };
    for (const auto &[surname, expected] : kSurnames) {
        const analysis::CharacterReading *reading = Shared().OfSurname(surname);
        ASSERT_NE(reading, nullptr);
        EXPECT_EQ(reading->reading.Text(), expected) << analysis::Utf8(surname);
    }
    for (const analysis::SurnameReading &surname : analysis::SurnameReadings()) {
        EXPECT_TRUE(std::any_of(std::begin(kSurnames), std::end(kSurnames), [&](const auto &known) {
            return known.first == surname.character;
        })) << analysis::Utf8(surname.character) << " is read by hand above too";
    }
    EXPECT_EQ(SoundText(Field::Zhuyin, U"沈曾沈"), "ㄕㄣˇ ㄘㄥˊ ㄔㄣˊ");
    // A surname read as a surname notes no other reading in a name's fields;
    // the window's tooltip of the character still tells its everyday one.
    EXPECT_EQ(SoundText(Field::Polyphonic, U"曾"), "");
    EXPECT_EQ(analysis::CharacterReadingText(U'曾', *Shared().OfSurname(U'曾')), "曾：ㄗㄥ（又讀 ㄘㄥˊ）");
    EXPECT_EQ(ReadingOf(U'沈'), "ㄔㄣˊ");
    // A surname read otherwise is heard in its everyday reading too: 仇 ㄑㄧㄡˊ, and ㄔㄡˊ as in 臭屁.
    EXPECT_EQ(Shared().UnfortunateWord(U"仇屁安"), "臭屁");
    EXPECT_EQ(Shared().SurnameSyllables(U'仇')[1], Shared().Of(U'仇')->syllable);
    EXPECT_EQ(Shared().SurnameSyllables(U'陳')[1], 0) << "read as its character, one reading";
    EXPECT_EQ(Shared().UnfortunateWord(U"陳仇屁"), "臭屁");  // ㄔㄡˊ ㄆㄧˋ
    EXPECT_EQ(Shared().UnfortunateWord(U"沈京兵"), "神經病");  // ㄕㄣˇ, tones ignored
}


// A given character reads as its gloss means it, where the table of name
// characters says so: 朝 glossed 早晨 is ㄓㄠ (朝陽), not ㄔㄠˊ (朝代); 晃
// glossed 明亮 is ㄏㄨㄤˇ, not ㄏㄨㄤˋ. Its everyday reading then comes
// first among its others, in the note of 多音字; as a surname, and as a
// character on its own, it reads as before.
TEST(Readings, GivenCharactersReadAsTheirGloss) {
    const struct {
        std::u32string_view name;
        const char *readings, *tones, *polyphonic;
    } kCases[] = {
        {U"王朝陽", "ㄨㄤˊ ㄓㄠ ㄧㄤˊ", "2-1-2", "朝：ㄔㄠˊ"},  // the surname 王 notes none
        {U"林晃宇", "ㄌㄧㄣˊ ㄏㄨㄤˇ ㄩˇ", "2-3-3", "晃：ㄏㄨㄤˋ"},
        {U"朝林", "ㄔㄠˊ ㄌㄧㄣˊ", "2-2", ""},  // a surname as its character, noting none
    };
    for (const auto &c : kCases) {
        EXPECT_EQ(SoundText(Field::Zhuyin, c.name), c.readings);
        EXPECT_EQ(SoundText(Field::Tones, c.name), c.tones);
        EXPECT_EQ(SoundText(Field::Polyphonic, c.name), c.polyphonic);
    }
    EXPECT_EQ(ReadingOf(U'朝'), "ㄔㄠˊ");
    EXPECT_TRUE(Shared().SoundAlike(U'朝', U'昭')) << "a relative's 昭 ㄓㄠ sounds like a name's 朝";
    EXPECT_FALSE(Shared().SoundAlike(U'朝', U'潮'));
    EXPECT_EQ(Shared().OfNamePart(U'朝', 2), Shared().OfGiven(U'朝'));
    EXPECT_EQ(Shared().OfNamePart(U'朝', 0), Shared().OfSurname(U'朝'));
    // Every row's reading, where it has one, with its everyday one kept.
    std::size_t read = 0;
    for (const analysis::NameCharacter &row : analysis::NameCharacters()) {
        const std::string character = analysis::Utf8(row.character);
        const analysis::CharacterReading *given = Shared().OfGiven(row.character), *everyday = Shared().Of(row.character);
        if (row.reading.empty()) {
            EXPECT_EQ(given, everyday) << character;
            continue;
        }
        ++read;
        ASSERT_NE(given, nullptr) << character;
        EXPECT_EQ(given->text, row.reading) << character;
        if (everyday) {
            EXPECT_NE(everyday->reading.Text(), row.reading) << character << " reads so everyday already";
            ASSERT_FALSE(given->others.empty()) << character;
            EXPECT_EQ(given->others.front(), everyday->reading) << character;
        }
    }
    EXPECT_GE(read, 2u);
}
TEST(Readings, NamesHaveTheirReadingsTonesAndLevels) {
    struct Case {
        std::u32string name;
        const char *readings, *tones, *levels, *polyphonic;
    };
    const Case cases[] = {
        {U"陳志豪", "ㄔㄣˊ ㄓˋ ㄏㄠˊ", "2-4-2", "平仄平", ""},
        {U"林怡君", "ㄌㄧㄣˊ ㄧˊ ㄐㄩㄣ", "2-2-1", "平平平", ""},
        {U"李淑芬", "ㄌㄧˇ ㄕㄨˊ ㄈㄣ", "3-2-1", "仄平平", ""},
        {U"陳了a", "ㄔㄣˊ ˙ㄌㄜ ？", "2-5-？", "平仄？", "了：ㄌㄧㄠˇ"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SoundText(Field::Zhuyin, c.name), c.readings);
        EXPECT_EQ(SoundText(Field::Tones, c.name), c.tones);
        EXPECT_EQ(SoundText(Field::Levels, c.name), c.levels);
        EXPECT_EQ(SoundText(Field::Polyphonic, c.name), c.polyphonic);
    }
}

TEST(Readings, ToneRules) {
    struct Case {
        ToneRule rule;
        int surname, first, second;
        bool follows;
    };
    const Case cases[] = {
        {ToneRule::Any, 2, 2, 2, true},
        {ToneRule::AvoidSame, 2, 2, 2, false},
        {ToneRule::AvoidSame, 2, 2, 1, true},
        {ToneRule::AvoidSame, 0, 0, 0, true},  // no reading: never the same
        {ToneRule::Alternate, 2, 4, 1, true},   // 平仄平
        {ToneRule::Alternate, 3, 1, 5, true},   // 仄平仄, the neutral tone 仄
        {ToneRule::Alternate, 2, 1, 4, false},
        {ToneRule::Alternate, 4, 3, 2, false},
        {ToneRule::Alternate, 2, 0, 1, false},  // no reading: not shown to alternate
    };
    for (const Case &c : cases) {
        EXPECT_EQ(analysis::FollowsToneRule(c.rule, c.surname, c.first, c.second), c.follows)
            << static_cast<int>(c.rule) << ' ' << c.surname << c.first << c.second;
    }
}

TEST(Readings, SoundAlikeIgnoresTones) {
    EXPECT_TRUE(Shared().SoundAlike(U'文', U'聞'));  // ㄨㄣˊ both
    EXPECT_TRUE(Shared().SoundAlike(U'雄', U'兄'));  // ㄒㄩㄥˊ, ㄒㄩㄥ
    EXPECT_TRUE(Shared().SoundAlike(U'志', U'智'));
    EXPECT_FALSE(Shared().SoundAlike(U'志', U'豪'));
    EXPECT_FALSE(Shared().SoundAlike(U'a', U'a'));
}

TEST(UnfortunateWords, MarkTheNamesThatSoundLikeThem) {
    const std::pair<std::u32string, std::string> marked[] = {
        {U"甘蝶美", "乾爹"}, {U"范統一", "飯桶"}, {U"杜子騰", "肚子疼"}, {U"吳仁耀", "無人要"},
        {U"朱逸群", "豬一群"}, {U"王霸天", "王八"}, {U"陳費武", "廢物"}, {U"魏生津", "衛生巾"}, {U"楊偉明", "陽痿"},
        {U"胡麗菁", "狐狸精"}, {U"范劍文", "犯賤"},
        // The well-known joke names, by theme: food and the body, illness, insults, sex and vice, money.
        {U"史珍香", "屎真香"}, {U"杜琦燕", "肚臍眼"}, {U"龐光明", "膀胱"}, {U"姬芭安", "雞巴"},
        {U"沈京兵", "神經病"}, {U"賴月京", "月經"}, {U"童豐安", "痛風"},
        {U"梅良心", "沒良心"}, {U"朱八界", "豬八戒"}, {U"秦壽生", "禽獸"}, {U"夏建仁", "下賤"}, {U"戴綠茂", "戴綠帽"},
        {U"麥茵如", "賣淫"}, {U"包爾乃", "包二奶"},
        {U"瓊光丹", "窮光蛋"}, {U"裴光明", "賠光"},
        // The crude ones: the body's private parts, sex, excrement and vulgar insults.
        {U"苟史", "狗屎"}, {U"劉產", "流產"}, {U"姬從良", "妓從良"}, {U"朱碧石", "豬鼻屎"},
        {U"殷道明", "陰道"}, {U"包丕德", "包皮"}, {U"夏緹雅", "下體"}, {U"左艾琳", "做愛"},
        {U"寇嬌雲", "口交"}, {U"壽銀花", "手淫"}, {U"焦創宇", "叫床"}, {U"欒倫杰", "亂倫"},
        {U"卞泰倫", "變態"}, {U"包賢濤", "保險套"}, {U"魏昇綿", "衛生棉"},
        {U"林倫堅", "輪姦"},  // 倫堅
        {U"陳瑟培", "色胚"},  // 瑟培
        {U"紀百合", "雞掰"},  // 紀百
        {U"陳彪子", "婊子"},  // 彪子
        {U"甘妮娘", "幹你娘"}, {U"曹妮瑪", "操你媽"},
    };
    for (const auto &[name, word] : marked) EXPECT_EQ(Shared().UnfortunateWord(name), word) << word;
}

TEST(UnfortunateWords, LeaveOrdinaryNamesUnmarked) {
    for (const std::u32string_view name : testdata::kOrdinaryNames) {
        EXPECT_EQ(Shared().UnfortunateWord(name), "") << Utf8Of(name);
    }
}

// Every common given name of data/popular-names.tsv, after each surname of
// the ordinary names: a word heard in one is heard in thousands of names.
// 范建 alone is 犯賤 to the tone, the joke name itself.
TEST(UnfortunateWords, LeaveThePopularNamesUnmarked) {
    const std::map<std::u32string, std::string_view> jokes = {{U"范建宏", "犯賤"}};
    std::u32string surnames;
    for (const std::u32string_view name : testdata::kOrdinaryNames) {
        if (surnames.find(name[0]) == std::u32string::npos) surnames += name[0];
    }
    for (const char32_t surname : surnames) {
        for (const analysis::PopularName &line : analysis::PopularNames()) {
            std::u32string name{surname, line.first};
            if (line.second) name += line.second;
            const auto joke = jokes.find(name);
            EXPECT_EQ(Shared().UnfortunateWord(name), joke == jokes.end() ? "" : joke->second) << Utf8Of(name);
        }
    }
}

TEST(UnfortunateWords, EachHasAReadingOfTwoOrThreeSyllables) {
    ASSERT_EQ(Shared().UnfortunateWordCount(), analysis::UnfortunateWords().size());
    for (std::size_t i = 0; i < Shared().UnfortunateWordCount(); ++i) {
        const std::vector<int> &syllables = Shared().UnfortunateWordSyllables()[i];
        const std::string_view word = analysis::UnfortunateWords()[i];
        EXPECT_TRUE(syllables.size() == 2 || syllables.size() == 3) << word;
        EXPECT_EQ(std::count(syllables.begin(), syllables.end(), 0), 0) << word;
    }
}

namespace {

// Every character's reading and others, and every word's syllables, as one text.
std::string Everything(const Readings &readings) {
    std::string text;
    for (const char32_t character : analysis::FrequentlyUsedCharacters()) {
        const analysis::CharacterReading *reading = readings.Of(character);
        const analysis::CharacterReading *surname = readings.OfSurname(character);
        text += analysis::Utf8(character) + (reading ? reading->text + "/" + reading->othersText : "-") +
                (surname ? surname->text : "-") + '\n';
    }
    for (const std::vector<int> &word : readings.UnfortunateWordSyllables()) {
        for (const int syllable : word) text += readings.SyllableText(syllable) + ' ';
        text += '\n';
    }
    return text;
}

}  // namespace

// What libchewing gave is kept where asked and read back the same; a cache
// that is cut short, damaged or made from other data is made anew.
TEST(Readings, TheCacheGivesWhatLibchewingGives) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("norvessa-cache-" + std::to_string(getpid()));
    const std::filesystem::path cache = folder / "norvessa" / "readings";
    std::filesystem::remove_all(folder);
    const Readings fresh(std::nullopt, false);
    ASSERT_FALSE(fresh.FromCache());
    const std::string expected = Everything(fresh);

    const Readings notKept(cache, false);
    EXPECT_FALSE(std::filesystem::exists(cache)) << "written though not asked";
    const Readings kept(cache, true);
    EXPECT_FALSE(kept.FromCache());
    ASSERT_TRUE(std::filesystem::exists(cache));
    const Readings warm(cache, true);
    EXPECT_TRUE(warm.FromCache());
    EXPECT_EQ(Everything(warm), expected);

    std::string text;
    {
        std::ifstream file(cache, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(file), {});
    }
    const auto written = [&](const std::string &content) {
        std::ofstream(cache, std::ios::binary | std::ios::trunc) << content;
    };
    const std::vector<std::pair<const char *, std::string>> damaged = {
        {"cut short", text.substr(0, text.size() / 2)},
        {"another key", "norvessa-readings 2 0\n" + text.substr(text.find('\n') + 1)},
        {"a bad tone", std::string(text).replace(text.find(":1"), 2, ":9")},
        {"empty", ""},
    };
    for (const auto &[what, content] : damaged) {
        written(content);
        const Readings again(cache, true);
        EXPECT_FALSE(again.FromCache()) << what;
        EXPECT_EQ(Everything(again), expected) << what;
        const Readings remade(cache, false);
        EXPECT_TRUE(remade.FromCache()) << what << ": not made anew";
    }
    std::filesystem::remove_all(folder);
}

namespace analysis {
void PrintTo(CacheProblem problem, std::ostream *out) {
    constexpr const char *kNames[] = {"None", "MadeAnew", "NotReplaced", "OthersFile", "OthersFolder"};
    *out << kNames[static_cast<int>(problem)];
}
}  // namespace analysis

namespace {

// How a name sounds as read: "ㄔㄣˊ ㄓˋ ㄏㄠˊ 2-4-2".
std::string HeardAs(const Readings &readings, std::u32string_view name) {
    const analysis::NameSound sound = readings.SoundOf(name);
    std::string heard, tones;
    for (std::size_t at = 0; at < sound.size; ++at) {
        const analysis::SoundKey *key = sound.readings[at] ? &sound.keys[at] : nullptr;
        if (at > 0) (heard += analysis::kBetweenReadings, tones += analysis::kBetweenTones);
        analysis::AppendReadingText(heard, key);
        analysis::AppendToneText(tones, key);
    }
    return heard + ' ' + tones;
}
constexpr const char *kChenZhiHao = "ㄔㄣˊ ㄓˋ ㄏㄠˊ 2-4-2";

// Everything under a folder as it stands: each name, its kind, file, owner,
// size and time, and a small file's bytes. A file replaced or written differs.
std::string Standing(const std::filesystem::path &folder) {
    std::string standing;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        struct stat status {};
        if (lstat(entry->path().c_str(), &status) != 0) continue;
        standing += entry->path().string() + ' ' + std::to_string(status.st_mode) + ' ' + std::to_string(status.st_ino) +
                    ' ' + std::to_string(status.st_uid) + ' ' + std::to_string(status.st_size) + ' ' +
                    std::to_string(status.st_mtim.tv_sec) + '.' + std::to_string(status.st_mtim.tv_nsec) + '\n';
        if (S_ISREG(status.st_mode) && status.st_size < (1 << 20)) {
            std::ifstream file(entry->path(), std::ios::binary);
            standing.append(std::istreambuf_iterator<char>(file), {});
        }
    }
    return standing;
}

// The whole cache's text, as a program that writes it leaves it.
const std::string &WholeCache() {
    static const std::string text = [] {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("norvessa-whole-cache-" + std::to_string(getpid()));
        const Readings kept(folder / "readings", true);
        std::ifstream file(folder / "readings", std::ios::binary);
        std::string whole(std::istreambuf_iterator<char>(file), {});
        std::filesystem::remove_all(folder);
        return whole;
    }();
    return text;
}

struct Place {
    std::filesystem::path folder, cache;  // the cache in folder/norvessa
};

void Write(const std::filesystem::path &path, const std::string &text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// What stands at the cache's name, made as damage, a user or another user leaves it.
struct DamagedCache {
    const char *what;
    void (*make)(const Place &place);
    analysis::CacheProblem window;  // read by a program that writes no cache (the analysis window)
    analysis::CacheProblem writer;  // read by one that does (the finder, norvessa-names)
    bool madeAnew;                  // then whole, and read from the cache
    bool chowned = false;           // made by chown, which only root may do
};

const DamagedCache kDamagedCaches[] = {
    {"cut short", [](const Place &place) { Write(place.cache, WholeCache().substr(0, WholeCache().size() / 2)); },
     analysis::CacheProblem::NotReplaced, analysis::CacheProblem::MadeAnew, true},
    // One byte of a well-formed line: 豪 ㄏㄠˊ would read ㄏㄠˇ.
    {"豪 in another tone",
     [](const Place &place) {
         std::string text = WholeCache();
         const std::size_t at = text.find("\n8c6a ㄏㄠ:2\n");
         ASSERT_NE(at, std::string::npos);
         text[text.find(':', at) + 1] = '3';
         Write(place.cache, text);
     },
     analysis::CacheProblem::NotReplaced, analysis::CacheProblem::MadeAnew, true},
    // An older version's format, whole: made anew without a word.
    {"an older version's",
     [](const Place &place) {
         Write(place.cache, "norvessa-readings 3 6e3ecdca342cf5f6" + WholeCache().substr(WholeCache().find('\n')));
     },
     analysis::CacheProblem::None, analysis::CacheProblem::None, true},
    {"a FIFO", [](const Place &place) { ASSERT_EQ(mkfifo(place.cache.c_str(), 0600), 0); },
     analysis::CacheProblem::NotReplaced, analysis::CacheProblem::MadeAnew, true},
    {"a link to /dev/zero", [](const Place &place) { std::filesystem::create_symlink("/dev/zero", place.cache); },
     analysis::CacheProblem::NotReplaced, analysis::CacheProblem::MadeAnew, true},
    {"a dangling link", [](const Place &place) { std::filesystem::create_symlink(place.folder / "gone", place.cache); },
     analysis::CacheProblem::NotReplaced, analysis::CacheProblem::MadeAnew, true},
    {"a sparse file of 1 GiB",
     [](const Place &place) {
         Write(place.cache, WholeCache());
         std::filesystem::resize_file(place.cache, std::uintmax_t{1} << 30);
     },
     analysis::CacheProblem::NotReplaced, analysis::CacheProblem::MadeAnew, true},
    // No rename replaces a folder: it is left, and not used.
    {"a folder",
     [](const Place &place) {
         std::filesystem::create_directory(place.cache);
         Write(place.cache / "kept", "a user's");
     },
     analysis::CacheProblem::NotReplaced, analysis::CacheProblem::NotReplaced, false},
    // Whole, yet another user's: not read, not written.
    {"another user's file",
     [](const Place &place) {
         Write(place.cache, WholeCache());
         ASSERT_EQ(chown(place.cache.c_str(), 65534, 65534), 0);
     },
     analysis::CacheProblem::OthersFile, analysis::CacheProblem::OthersFile, false, true},
    {"a link to another user's file",
     [](const Place &place) {
         Write(place.folder / "theirs", WholeCache());
         ASSERT_EQ(chown((place.folder / "theirs").c_str(), 65534, 65534), 0);
         std::filesystem::create_symlink(place.folder / "theirs", place.cache);
     },
     analysis::CacheProblem::OthersFile, analysis::CacheProblem::OthersFile, false, true},
    {"none, in another user's folder",
     [](const Place &place) { ASSERT_EQ(chown(place.cache.parent_path().c_str(), 65534, 65534), 0); },
     analysis::CacheProblem::None, analysis::CacheProblem::OthersFolder, false, true},
};

void PrintTo(const DamagedCache &damaged, std::ostream *out) { *out << damaged.what; }

class DamagedCaches : public testing::TestWithParam<DamagedCache> {};

}  // namespace

// No cache damaged, linked anywhere or another user's makes a program block
// (a FIFO would hang for ever; ctest's time-out catches it) or read a name
// wrongly; a program that writes the cache makes anew what is the user's
// own, and leaves another user's as it is; the analysis window writes none.
TEST_P(DamagedCaches, GiveTheRightReadings) {
    const DamagedCache &damaged = GetParam();
    if (damaged.chowned && geteuid() != 0) GTEST_SKIP() << "another user's file is made by chown, which needs root, as CI has";
    ASSERT_FALSE(WholeCache().empty());
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("norvessa-damaged-cache-" + std::to_string(getpid()));
    const Place place{folder, folder / "norvessa" / "readings"};
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(place.cache.parent_path());
    damaged.make(place);
    if (HasFatalFailure()) return;
    const std::string before = Standing(folder);

    const Readings window(place.cache, false);
    EXPECT_EQ(HeardAs(window, U"陳志豪"), kChenZhiHao);
    EXPECT_FALSE(window.FromCache());
    EXPECT_EQ(window.ProblemWithCache(), damaged.window);
    EXPECT_EQ(Standing(folder), before) << "written by a program that writes no cache";

    const Readings writer(place.cache, true);
    EXPECT_EQ(HeardAs(writer, U"陳志豪"), kChenZhiHao);
    EXPECT_FALSE(writer.FromCache());
    EXPECT_EQ(writer.ProblemWithCache(), damaged.writer);
    if (damaged.madeAnew) {
        const Readings next(place.cache, false);
        EXPECT_TRUE(next.FromCache()) << "not made anew";
        EXPECT_EQ(next.ProblemWithCache(), analysis::CacheProblem::None);
        EXPECT_EQ(HeardAs(next, U"陳志豪"), kChenZhiHao);
    } else {
        EXPECT_EQ(Standing(folder), before) << "not left as it was";
    }
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/zero"));
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Readings, DamagedCaches, testing::ValuesIn(kDamagedCaches),
                         [](const testing::TestParamInfo<DamagedCache> &info) {
                             std::string name;
                             for (const char c : std::string_view(info.param.what))
                                 if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) name += c;
                             return name.empty() ? "case" + std::to_string(info.index) : name;
                         });
