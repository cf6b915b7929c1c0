#include "Taigi.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "Cp950.h"

namespace {

using analysis::TaigiKind;

std::string Utf8(std::u32string_view text) {
    std::string utf8;
    for (const char32_t character : text) utf8 += analysis::Utf8(character);
    return utf8;
}

struct Read {
    std::string_view reading;
    TaigiKind kind;
    bool asNamesAreRead;
};

struct NameCase {
    std::u32string_view surname, given;
    std::string_view text;
    std::vector<Read> characters;
};

class TaigiNames : public testing::TestWithParam<NameCase> {};

}  // namespace

// Each reading as the dictionary gives it (data/taigi-readings.tsv): 陳 tân 白
// tîn 文 Tân 姓; 志 tsì 一; 豪 hô 一; 美 bí 一; 麗 lê 一 and lē 一, lē the gloss's
// (美麗); 家 ka 文 ke 白; 明 bîn 白 bîng 文 mê 白 miâ 白; 山 san 文 suann 白, no
// surname's; 正 tsiànn 白 tsìng 文; 雄 hîng 白 hiông 文; 怡 î 一; 君 kun 一;
// 莉 nī 替 alone; 尹 Ún 姓 alone; 崑 none; 瑜 û 一 jû/lû 一; 任 jīm/līm 一 (the
// gloss's) jîm/lîm 一 Jîm/Līm 姓; 宋 Sòng 一 Sòng 姓; 樂 ga̍k lo̍k ngāu 一, lo̍k
// the gloss's, Ga̍k 姓; 長 tióng 文 ... tiông 文 (the gloss's, 長久); 佛 Hu̍t 文
// Pu̍t 白; 歐陽 Au-iông as a compound surname, though 陽 alone is Iûnn 姓.
INSTANTIATE_TEST_SUITE_P(
    ByHand, TaigiNames,
    testing::Values(
        NameCase{U"陳", U"志豪", "Tân Tsì-hô",
                 {{"Tân", TaigiKind::Surname, true}, {"tsì", TaigiKind::Unsplit, true}, {"hô", TaigiKind::Unsplit, true}}},
        NameCase{U"黃", U"美麗", "N̂g Bí-lē",
                 {{"N̂g", TaigiKind::Surname, true}, {"bí", TaigiKind::Unsplit, true}, {"lē", TaigiKind::Unsplit, true}}},
        // A surname of 文 and 白 readings read by its reading as a surname,
        // the given name by its 文讀s.
        NameCase{U"林", U"家明", "Lîm Ka-bîng",
                 {{"Lîm", TaigiKind::Surname, true}, {"ka", TaigiKind::Literary, true}, {"bîng", TaigiKind::Literary, true}}},
        // A surname with no reading as a surname: its 白讀, or its one reading.
        NameCase{U"山", U"正雄", "Suann Tsìng-hiông",
                 {{"suann", TaigiKind::Colloquial, true}, {"tsìng", TaigiKind::Literary, true},
                  {"hiông", TaigiKind::Literary, true}}},
        NameCase{U"佛", U"明", "Pu̍t Bîng", {{"Pu̍t", TaigiKind::Colloquial, true}, {"bîng", TaigiKind::Literary, true}}},
        NameCase{U"志", U"豪", "Tsì Hô", {{"tsì", TaigiKind::Unsplit, true}, {"hô", TaigiKind::Unsplit, true}}},
        // A first given syllable of an accented vowel capitalised; a later one
        // that the dictionary writes capitalised is not.
        NameCase{U"陳", U"怡君", "Tân Î-kun",
                 {{"Tân", TaigiKind::Surname, true}, {"î", TaigiKind::Unsplit, true}, {"kun", TaigiKind::Unsplit, true}}},
        NameCase{U"林", U"美宋", "Lîm Bí-sòng",
                 {{"Lîm", TaigiKind::Surname, true}, {"bí", TaigiKind::Unsplit, true}, {"Sòng", TaigiKind::Unsplit, true}}},
        // Of several readings the gloss's, else the first; of variants the first.
        NameCase{U"陳", U"樂長", "Tân Lo̍k-tiông",
                 {{"Tân", TaigiKind::Surname, true}, {"lo̍k", TaigiKind::Unsplit, true}, {"tiông", TaigiKind::Literary, true}}},
        NameCase{U"林", U"瑜任", "Lîm Û-jīm",
                 {{"Lîm", TaigiKind::Surname, true}, {"û", TaigiKind::Unsplit, true}, {"jīm", TaigiKind::Unsplit, true}}},
        NameCase{U"任", U"家", "Jîm Ka", {{"Jîm", TaigiKind::Surname, true}, {"ka", TaigiKind::Literary, true}}},
        // Only a 替 reading: read by it, not as names are.
        NameCase{U"林", U"莉", "Lîm Nī", {{"Lîm", TaigiKind::Surname, true}, {"nī", TaigiKind::Substitute, false}}},
        // No reading (尹's is a surname's only): the name has none.
        NameCase{U"陳", U"崑", "", {{"Tân", TaigiKind::Surname, true}, {"", TaigiKind::Surname, false}}},
        NameCase{U"陳", U"尹", "", {{"Tân", TaigiKind::Surname, true}, {"", TaigiKind::Surname, false}}},
        // A compound surname by its own row, each character its syllable.
        NameCase{U"張簡", U"美麗", "Tiunn-Kán Bí-lē",
                 {{"Tiunn", TaigiKind::Surname, true}, {"Kán", TaigiKind::Surname, true}, {"bí", TaigiKind::Unsplit, true},
                  {"lē", TaigiKind::Unsplit, true}}},
        NameCase{U"歐陽", U"樂", "Au-iông Lo̍k",
                 {{"Au", TaigiKind::Surname, true}, {"iông", TaigiKind::Surname, true}, {"lo̍k", TaigiKind::Unsplit, true}}},
        // One the dictionary lacks, read by its characters: 万 and 俟 have none.
        NameCase{U"万俟", U"志", "", {{"", TaigiKind::Surname, false}, {"", TaigiKind::Surname, false},
                                      {"tsì", TaigiKind::Unsplit, true}}}));

TEST_P(TaigiNames, AreReadAsNamesAre) {
    const NameCase &c = GetParam();
    const analysis::TaigiName name = analysis::TaigiNameOf(c.surname, c.given);
    const std::string written = Utf8(c.surname) + Utf8(c.given);
    EXPECT_EQ(name.text, c.text) << written;
    ASSERT_EQ(name.Characters().size(), c.characters.size()) << written;
    const std::u32string characters = std::u32string(c.surname) + std::u32string(c.given);
    for (std::size_t at = 0; at < c.characters.size(); ++at) {
        const analysis::TaigiCharacter &read = name.Characters()[at];
        const Read &expected = c.characters[at];
        EXPECT_EQ(read.character, characters[at]) << written;
        EXPECT_EQ(read.reading, expected.reading) << written << " " << at;
        EXPECT_EQ(read.asNamesAreRead, expected.asNamesAreRead) << written << " " << at;
        ASSERT_EQ(read.entry != nullptr, !expected.reading.empty()) << written << " " << at;
        if (read.entry) {
            EXPECT_EQ(read.entry->kind, expected.kind) << written << " " << at;
        }
    }
}

// Every compound surname of the dictionary's appendix, as it writes them.
TEST(Taigi, ReadsTheAppendixsCompoundSurnames) {
    struct Case {
        std::u32string_view surname;
        std::string_view text;
    } cases[] = {
        {U"上官", "Siōng-kuan"}, {U"令狐", "Lîng-hôo"}, {U"公孫", "Kong-sun"},   {U"公羊", "Kong-iông"},
        {U"南宮", "Lâm-kiong"},  {U"司馬", "Su-má"},    {U"夏侯", "Hā-hôo"},     {U"尉遲", "Ut-tî"},
        {U"張廖", "Tiunn-Liāu"}, {U"張李", "Tiunn-Lí"}, {U"張簡", "Tiunn-Kán"},  {U"張許", "Tiunn-Khóo"},
        {U"慕容", "Bōo-iông"},   {U"東方", "Tong-hong"}, {U"歐陽", "Au-iông"},   {U"皇甫", "Hông-hú"},
        {U"端木", "Tuan-bo̍k"},  {U"范姜", "Huān-Kiong"}, {U"諸葛", "Tsu-kat"},  {U"陳廖", "Tân-Liāu"},
    };
    for (const Case &c : cases) {
        const analysis::TaigiName name = analysis::TaigiNameOf(c.surname, U"豪");
        EXPECT_EQ(name.text, std::string(c.text) + " Hô") << Utf8(c.surname);
        EXPECT_EQ(std::string(name.characters[0].reading) + "-" + std::string(name.characters[1].reading), c.text)
            << Utf8(c.surname);
    }
}

// The others a tooltip shows: every reading but the one read, each once, not
// the same again with a capital (陳 Tân 姓 read, tân 白 left out).
TEST(Taigi, KeepsTheOtherReadingsForATooltip) {
    struct Case {
        std::u32string_view surname, given;
        std::size_t at;
        std::vector<std::string_view> others;
    } cases[] = {
        {U"陳", U"明", 0, {"tîn"}},
        {U"陳", U"明", 1, {"bîn", "mê", "miâ"}},
        {U"陳", U"麗", 1, {"lê"}},
        {U"陳", U"任", 1, {"jîm/lîm"}},  // as written, variants and all; Jîm/Līm 姓 is the same but for its capital
        {U"陳", U"志", 1, {}},
        {U"陳", U"尹", 1, {"Ún"}},  // a reading as a surname shown, though no given name's
        {U"張簡", U"志", 0, {"tng", "tiong"}},  // tiunn 白 is Tiunn but for its capital
    };
    for (const Case &c : cases) {
        const analysis::TaigiName name = analysis::TaigiNameOf(c.surname, c.given);
        std::vector<std::string_view> others;
        for (const analysis::TaigiEntry *entry : analysis::OtherTaigiReadings(name.characters[c.at]))
            others.push_back(entry->written);
        EXPECT_EQ(others, c.others) << Utf8(c.surname) << Utf8(c.given) << " " << c.at;
    }
}

// A character the dictionary lacks read by its standard form (正字), from
// Unihan's variants (Unihan_Variants.txt) and the dictionary's rows of that
// form: 堃 U+5803 kSemanticVariant U+5764 坤, khun 一; 睿 kSemanticVariant 叡,
// juē/luē 一; 恒 kZVariant 恆, hîng 一 (its kTraditionalVariant 恆 恒 names
// itself too); 毓 kSemanticVariant 育, io 替 and io̍k 一, a given name's the
// 一; 壹 kSemanticVariant 一 弌, 一 tsi̍t 替 and it 一; 馭 kSemanticVariant 御
// gū 一 (its kSpecializedSemanticVariant 御 雨 not looked at beside it); 匱
// kSemanticVariant 樻 鐀 櫃 饋, 櫃 and 饋 each kuī 一 alone, so alike; 琅
// kSemanticVariant 瑯, long 替 alone, so not as names are read. And none: 翊
// has no variant; 丰's kTraditionalVariant 丰 豐 names itself, its own
// traditional form; 櫂's kSemanticVariant 棹 has no row and its
// kSpecializedSemanticVariant 掉 is not looked at beside it; 箇's 个 ê and
// 個 kò differ; 玟 (not 玫's muî), 于 (not 於's î) and 万 (not 萬's Bān)
// judged in data/taigi-variants.tsv.
TEST(Taigi, ReadsAVariantByItsStandardForm) {
    const struct Case {
        char32_t character, standard;
        std::string_view reading;
        TaigiKind kind;
        bool asNamesAreRead;
    } cases[] = {
        {U'堃', U'坤', "khun", TaigiKind::Unsplit, true},  {U'睿', U'叡', "juē", TaigiKind::Unsplit, true},
        {U'恒', U'恆', "hîng", TaigiKind::Unsplit, true},  {U'毓', U'育', "io̍k", TaigiKind::Unsplit, true},
        {U'壹', U'一', "it", TaigiKind::Unsplit, true},    {U'馭', U'御', "gū", TaigiKind::Unsplit, true},
        {U'匱', U'櫃', "kuī", TaigiKind::Unsplit, true},   {U'琅', U'瑯', "long", TaigiKind::Substitute, false},
        {U'翊', 0, "", TaigiKind::Unsplit, false},         {U'丰', 0, "", TaigiKind::Unsplit, false},
        {U'櫂', 0, "", TaigiKind::Unsplit, false},         {U'箇', 0, "", TaigiKind::Unsplit, false},
        {U'玟', 0, "", TaigiKind::Unsplit, false},         {U'于', 0, "", TaigiKind::Unsplit, false},
        {U'万', 0, "", TaigiKind::Unsplit, false},
    };
    for (const Case &c : cases) {
        const std::string written = analysis::Utf8(c.character);
        EXPECT_TRUE(analysis::TaigiEntriesOf(c.character).empty()) << written;
        const analysis::TaigiCharacter read = analysis::TaigiGivenCharacterOf(c.character);
        EXPECT_EQ(read.character, c.character) << written;
        EXPECT_EQ(read.standard, c.standard) << written;
        EXPECT_EQ(read.reading, c.reading) << written;
        EXPECT_EQ(read.asNamesAreRead, c.asNamesAreRead) << written;
        ASSERT_EQ(read.entry != nullptr, !c.reading.empty()) << written;
        if (read.entry) {
            EXPECT_EQ(read.entry->kind, c.kind) << written;
            EXPECT_EQ(read.entries.data(), analysis::TaigiEntriesOf(c.standard).data()) << written;
        } else {
            EXPECT_TRUE(read.entries.empty()) << written;
        }
    }
}

// In a name: 堃 read as 坤 among characters of their own; a surname's variant
// by its standard form's reading as a surname (塢 kSemanticVariant 隝 隖 鄔,
// of which 鄔 alone has rows, Oo 姓); a character with no reading at all
// leaves the name unread.
TEST(Taigi, ReadsANameWithAVariant) {
    const analysis::TaigiName name = analysis::TaigiNameOf(U"陳", U"堃豪");
    EXPECT_EQ(name.text, "Tân Khun-hô");
    EXPECT_EQ(name.characters[1].standard, U'坤');
    EXPECT_EQ(name.characters[2].standard, 0U);  // 豪 its own
    const analysis::TaigiName surname = analysis::TaigiNameOf(U"塢", U"志");
    EXPECT_EQ(surname.text, "Oo Tsì");
    ASSERT_NE(surname.characters[0].entry, nullptr);
    EXPECT_EQ(surname.characters[0].entry->kind, TaigiKind::Surname);
    EXPECT_EQ(surname.characters[0].standard, U'鄔');
    EXPECT_EQ(analysis::TaigiNameOf(U"陳", U"堃翊").text, "");
}

// Names of no shape the program makes are not read.
TEST(Taigi, ReadsNoNameOfAnotherShape) {
    EXPECT_EQ(analysis::TaigiNameOf(U"", U"志豪").size, 0U);
    EXPECT_EQ(analysis::TaigiNameOf(U"陳", U"").size, 0U);
    EXPECT_EQ(analysis::TaigiNameOf(U"陳", U"志豪明").size, 0U);
}

// Wherever the readings are shown, the dictionary is credited by this name.
TEST(Taigi, CreditsTheDictionary) { EXPECT_EQ(analysis::kTaigiCredit, "教育部《臺灣台語常用詞辭典》"); }
