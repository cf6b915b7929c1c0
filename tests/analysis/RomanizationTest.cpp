#include "Romanization.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "NameFields.h"
#include "Readings.h"

namespace {

using analysis::RomanizationSystem;

constexpr std::array kSystems = {RomanizationSystem::Pinyin, RomanizationSystem::Tongyong,
                                 RomanizationSystem::WadeGiles, RomanizationSystem::Mps2};
constexpr std::array<std::string_view, 4> kSystemNames = {"漢語拼音", "通用拼音", "威妥瑪", "國音第二式"};

// What each system writes, in kSystems' order.
using Spellings = std::array<std::string_view, 4>;

}  // namespace

// As the four systems' tables spell them, without tone marks, apostrophes or
// umlauts, and ü as the passport writes it (呂 LYU in 漢語拼音, LU in 威妥瑪).
TEST(Romanization, SpellsSyllablesAsPassportsDo) {
    struct Case {
        std::string_view zhuyin;
        Spellings spelt;
    } cases[] = {
        // Alone, with no vowel written in 注音.
        {"ㄓ", {"ZHI", "JHIH", "CHIH", "JR"}},
        {"ㄔ", {"CHI", "CHIH", "CHIH", "CHR"}},
        {"ㄕ", {"SHI", "SHIH", "SHIH", "SHR"}},
        {"ㄖ", {"RI", "RIH", "JIH", "R"}},
        {"ㄗ", {"ZI", "ZIH", "TZU", "TZ"}},
        {"ㄘ", {"CI", "CIH", "TZU", "TSZ"}},
        {"ㄙ", {"SI", "SIH", "SZU", "SZ"}},
        // ㄐ ㄑ ㄒ before ㄧ and ㄩ.
        {"ㄐㄧ", {"JI", "JI", "CHI", "JI"}},
        {"ㄑㄧ", {"QI", "CI", "CHI", "CHI"}},
        {"ㄒㄧ", {"XI", "SI", "HSI", "SHI"}},
        {"ㄐㄩ", {"JU", "JYU", "CHU", "JIU"}},
        {"ㄑㄩ", {"QU", "CYU", "CHU", "CHIU"}},
        {"ㄒㄩ", {"XU", "SYU", "HSU", "SHIU"}},
        {"ㄒㄧㄝ", {"XIE", "SIE", "HSIEH", "SHIE"}},
        {"ㄐㄧㄢ", {"JIAN", "JIAN", "CHIEN", "JIAN"}},
        {"ㄒㄧㄠ", {"XIAO", "SIAO", "HSIAO", "SHIAU"}},
        {"ㄒㄩㄥ", {"XIONG", "SYONG", "HSIUNG", "SHIUNG"}},
        // ㄩ alone and after ㄋ ㄌ.
        {"ㄩ", {"YU", "YU", "YU", "YU"}},
        {"ㄩㄝ", {"YUE", "YUE", "YUEH", "YUE"}},
        {"ㄩㄢ", {"YUAN", "YUAN", "YUAN", "YUAN"}},
        {"ㄩㄣ", {"YUN", "YUN", "YUN", "YUN"}},
        {"ㄩㄥ", {"YONG", "YONG", "YUNG", "YUNG"}},
        {"ㄌㄩ", {"LYU", "LYU", "LU", "LIU"}},
        {"ㄋㄩ", {"NYU", "NYU", "NU", "NIU"}},
        {"ㄌㄩㄝ", {"LYUE", "LYUE", "LUEH", "LIUE"}},
        {"ㄦ", {"ER", "ER", "ERH", "ER"}},
        // ㄥ and ㄨㄥ endings.
        {"ㄨㄥ", {"WENG", "WONG", "WENG", "WENG"}},
        {"ㄉㄨㄥ", {"DONG", "DONG", "TUNG", "DUNG"}},
        {"ㄈㄥ", {"FENG", "FONG", "FENG", "FENG"}},
        {"ㄗㄥ", {"ZENG", "ZENG", "TSENG", "TZENG"}},
        // ㄧㄡ ㄨㄟ ㄨㄣ, written short in some systems after a consonant.
        {"ㄧㄡ", {"YOU", "YOU", "YU", "YOU"}},
        {"ㄌㄧㄡ", {"LIU", "LIOU", "LIU", "LIOU"}},
        {"ㄍㄨㄟ", {"GUI", "GUEI", "KUEI", "GUEI"}},
        {"ㄏㄨㄟ", {"HUI", "HUEI", "HUI", "HUEI"}},
        {"ㄨㄣ", {"WEN", "WUN", "WEN", "WEN"}},
        {"ㄙㄨㄣ", {"SUN", "SUN", "SUN", "SUEN"}},
        // ㄜ and ㄨㄛ, which 威妥瑪 writes o after some initials.
        {"ㄍㄜ", {"GE", "GE", "KO", "GE"}},
        {"ㄌㄨㄛ", {"LUO", "LUO", "LO", "LUO"}},
        // No syllable of Mandarin.
        {"ㄅㄩ", {"?", "?", "?", "?"}},
    };
    for (const Case &c : cases)
        for (std::size_t system = 0; system < kSystems.size(); ++system)
            EXPECT_EQ(analysis::RomanizedSyllableOf(c.zhuyin, kSystems[system]), c.spelt[system])
                << c.zhuyin << " in " << kSystemNames[system];
}

// Whatever a character is read as, its syllable has a spelling in every system.
TEST(Romanization, SpellsEverySyllableTheReadingsHave) {
    const analysis::Readings &readings = analysis::Readings::Shared();
    ASSERT_GT(readings.SyllableCount(), 400);
    for (int syllable = 1; syllable <= readings.SyllableCount(); ++syllable)
        for (const RomanizationSystem system : kSystems)
            EXPECT_NE(analysis::RomanizedSyllableOf(readings.SyllableText(syllable), system), analysis::kUnspelt)
                << readings.SyllableText(syllable);
}

// As the passport writes them: the surname read as a surname (曾 ㄗㄥ, not
// ㄘㄥˊ; 許 ㄒㄩˇ, not ㄏㄨˇ), a compound surname joined, the given name's
// syllables hyphened.
TEST(Romanization, SpellsNamesAsPassportsDo) {
    struct Case {
        std::u32string_view name;
        std::size_t surnameSize;
        Spellings spelt;
    } cases[] = {
        {U"陳志豪", 1, {"CHEN, ZHI-HAO", "CHEN, JHIH-HAO", "CHEN, CHIH-HAO", "CHEN, JR-HAU"}},
        {U"許雅婷", 1, {"XU, YA-TING", "SYU, YA-TING", "HSU, YA-TING", "SHIU, YA-TING"}},
        {U"蔡英文", 1, {"CAI, YING-WEN", "CAI, YING-WUN", "TSAI, YING-WEN", "TSAI, YING-WEN"}},
        {U"呂秀蓮", 1, {"LYU, XIU-LIAN", "LYU, SIOU-LIAN", "LU, HSIU-LIEN", "LIU, SHIOU-LIAN"}},
        {U"曾國豪", 1, {"ZENG, GUO-HAO", "ZENG, GUO-HAO", "TSENG, KUO-HAO", "TZENG, GUO-HAU"}},
        {U"王傑", 1, {"WANG, JIE", "WANG, JIE", "WANG, CHIEH", "WANG, JIE"}},
        {U"歐陽志豪", 2, {"OUYANG, ZHI-HAO", "OUYANG, JHIH-HAO", "OUYANG, CHIH-HAO", "OUYANG, JR-HAU"}},
        {U"張簡英", 2, {"ZHANGJIAN, YING", "JHANGJIAN, YING", "CHANGCHIEN, YING", "JANGJIAN, YING"}},
        // A character with no reading keeps its place.
        {U"陳\uE000豪", 1, {"CHEN, ?-HAO", "CHEN, ?-HAO", "CHEN, ?-HAO", "CHEN, ?-HAU"}},
    };
    for (const Case &c : cases) {
        analysis::NameRow row(c.name, analysis::StrokeStandard::Big5, c.surnameSize);
        for (std::size_t system = 0; system < kSystems.size(); ++system) {
            row.SetRomanization(kSystems[system]);
            EXPECT_EQ(analysis::TextOf(analysis::Field::Romanization, row), c.spelt[system])
                << c.spelt[2] << " in " << kSystemNames[system];
        }
    }
}

// The finder keeps a system by its key and shows it by its name; a key it
// does not know (a damaged settings file's) is none of them.
TEST(Romanization, NamesEachSystemAndFindsItByItsKey) {
    const std::array<std::string_view, 4> keys = {"pinyin", "tongyong", "wade-giles", "mps2"};
    for (std::size_t system = 0; system < kSystems.size(); ++system) {
        EXPECT_EQ(analysis::Utf8NameOf(kSystems[system]), kSystemNames[system]);
        EXPECT_EQ(analysis::KeyOf(kSystems[system]), keys[system]);
        EXPECT_EQ(analysis::RomanizationSystemOf(keys[system]), kSystems[system]);
    }
    for (const std::string_view other : {"", "yale", "Pinyin", "wade giles", "漢語拼音", "pinyin "})
        EXPECT_EQ(analysis::RomanizationSystemOf(other), std::nullopt) << other;
}

// Each row is spelt in the system it was given, 漢語拼音 where it was given
// none, in its field and in its TSV and CSV lines alike.
TEST(RomanizationField, SpellsEachRowInItsOwnSystem) {
    struct Case {
        std::u32string_view name;
        std::size_t surnameSize;
        RomanizationSystem system;
        std::string_view spelt;
    } cases[] = {
        {U"陳志豪", 1, RomanizationSystem::WadeGiles, "CHEN, CHIH-HAO"},
        {U"蔡英文", 1, RomanizationSystem::WadeGiles, "TSAI, YING-WEN"},
        {U"陳志豪", 1, RomanizationSystem::Tongyong, "CHEN, JHIH-HAO"},
        {U"陳志豪", 1, RomanizationSystem::Mps2, "CHEN, JR-HAU"},
        {U"歐陽修", 2, RomanizationSystem::WadeGiles, "OUYANG, HSIU"},
        {U"陳志豪", 1, RomanizationSystem::Pinyin, "CHEN, ZHI-HAO"},
    };
    for (const Case &c : cases) {
        analysis::NameRow row(c.name, analysis::StrokeStandard::Big5, c.surnameSize);
        row.SetRomanization(c.system);
        EXPECT_EQ(analysis::TextOf(analysis::Field::Romanization, row), c.spelt);
        std::string tsv, csv;
        analysis::AppendRow(tsv, row, '\t');
        analysis::AppendRow(csv, row, ',');
        EXPECT_NE(tsv.find("\t" + std::string(c.spelt) + "\t"), std::string::npos) << tsv;
        EXPECT_NE(csv.find(",\"" + std::string(c.spelt) + "\","), std::string::npos) << csv;
    }
    const analysis::NameRow unset(U"蔡英文", analysis::StrokeStandard::Big5);
    EXPECT_EQ(analysis::TextOf(analysis::Field::Romanization, unset), "CAI, YING-WEN");
}

// Rows of two systems written at once on two threads, as the finder's export
// writes beside its tables: neither's system changes the other's spelling.
TEST(RomanizationField, RowsOfTwoSystemsWrittenAtOnceKeepTheirOwn) {
    const auto write = [](RomanizationSystem system, std::vector<std::string> &spelt) {
        for (std::string &text : spelt) {
            analysis::NameRow row(U"蔡英文", analysis::StrokeStandard::Big5);
            row.SetRomanization(system);
            text = analysis::TextOf(analysis::Field::Romanization, row);
        }
    };
    std::vector<std::string> wadeGiles(2000), pinyin(2000);
    std::thread one(write, RomanizationSystem::WadeGiles, std::ref(wadeGiles));
    std::thread other(write, RomanizationSystem::Pinyin, std::ref(pinyin));
    one.join();
    other.join();
    EXPECT_EQ(wadeGiles, std::vector<std::string>(2000, "TSAI, YING-WEN"));
    EXPECT_EQ(pinyin, std::vector<std::string>(2000, "CAI, YING-WEN"));
}
