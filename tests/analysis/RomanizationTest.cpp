#include "Romanization.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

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
    const analysis::Readings &readings = analysis::Readings::Shared();
    for (const Case &c : cases)
        for (std::size_t system = 0; system < kSystems.size(); ++system)
            EXPECT_EQ(analysis::RomanizedName(c.name, c.surnameSize, kSystems[system], readings), c.spelt[system])
                << c.spelt[2] << " in " << kSystemNames[system];
}
