#include "CompoundSurnames.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "Cp950.h"

namespace {

std::string Utf8(char32_t first, char32_t second) { return analysis::Utf8(first) + analysis::Utf8(second); }

constexpr std::string_view kAppendix = "台語辭典附錄";
constexpr std::string_view kBaijiaxing = "百家姓";
constexpr std::string_view kBoth = "台語辭典附錄、百家姓";

}  // namespace

// As the Ministry of Education's 重編國語辭典修訂本 reads them as surnames,
// not as the characters read alone (單 ㄕㄢˋ, 長 ㄔㄤˊ, 尉 ㄨㄟˋ); Taiwan's own by
// each character's reading as a surname.
TEST(CompoundSurnames, AreReadAsSurnames) {
    struct Case {
        char32_t first, second;
        std::string_view zhuyin, source;
    } cases[] = {
        {U'歐', U'陽', "ㄡ ㄧㄤˊ", kBoth},           {U'張', U'簡', "ㄓㄤ ㄐㄧㄢˇ", kAppendix},
        {U'万', U'俟', "ㄇㄛˋ ㄑㄧˊ", kBaijiaxing},  {U'長', U'孫', "ㄓㄤˇ ㄙㄨㄣ", kBaijiaxing},
        {U'單', U'于', "ㄔㄢˊ ㄩˊ", kBaijiaxing},    {U'尉', U'遲', "ㄩˋ ㄔˊ", kBoth},
        {U'令', U'狐', "ㄌㄧㄥˊ ㄏㄨˊ", kBoth},      {U'澹', U'臺', "ㄊㄢˊ ㄊㄞˊ", kBaijiaxing},
        {U'范', U'姜', "ㄈㄢˋ ㄐㄧㄤ", kAppendix},   {U'張', U'許', "ㄓㄤ ㄒㄩˇ", kAppendix},
        {U'諸', U'葛', "ㄓㄨ ㄍㄜˊ", kBoth},         {U'第', U'五', "ㄉㄧˋ ㄨˇ", kBaijiaxing},
    };
    for (const Case &c : cases) {
        const analysis::CompoundSurname *surname = analysis::CompoundSurnameOf(c.first, c.second);
        ASSERT_NE(surname, nullptr) << Utf8(c.first, c.second);
        EXPECT_EQ(surname->first, c.first);
        EXPECT_EQ(surname->second, c.second);
        EXPECT_EQ(surname->zhuyin, c.zhuyin) << Utf8(c.first, c.second);
        EXPECT_EQ(surname->source, c.source) << Utf8(c.first, c.second);
    }
}

// The twenty of the 臺灣台語常用詞辭典's appendix of surnames, and no more.
TEST(CompoundSurnames, HoldTheTwentyOfTheDictionarysAppendix) {
    constexpr std::u32string_view kTwenty[] = {U"上官", U"令狐", U"公孫", U"公羊", U"南宮", U"司馬", U"夏侯",
                                               U"尉遲", U"張廖", U"張李", U"張簡", U"張許", U"慕容", U"東方",
                                               U"歐陽", U"皇甫", U"端木", U"范姜", U"諸葛", U"陳廖"};
    for (const std::u32string_view name : kTwenty) {
        const analysis::CompoundSurname *surname = analysis::CompoundSurnameOf(name[0], name[1]);
        ASSERT_NE(surname, nullptr) << Utf8(name[0], name[1]);
        EXPECT_TRUE(surname->source.starts_with(kAppendix)) << Utf8(name[0], name[1]);
    }
    int appendix = 0;
    for (const analysis::CompoundSurname &surname : analysis::CompoundSurnames())
        if (surname.source.starts_with(kAppendix)) ++appendix;
    EXPECT_EQ(appendix, 20);
}

// The 百家姓's sixty-one (万俟 to 第五, 仉督 among them) in its order, then
// Taiwan's own six; each row found by its characters.
TEST(CompoundSurnames, AreEveryRowInTheTablesOrderAndFoundByTheirCharacters) {
    const auto rows = analysis::CompoundSurnames();
    ASSERT_EQ(rows.size(), 67u);
    EXPECT_EQ(Utf8(rows[0].first, rows[0].second), "万俟");
    EXPECT_EQ(Utf8(rows[1].first, rows[1].second), "司馬");
    EXPECT_EQ(Utf8(rows[60].first, rows[60].second), "第五");
    EXPECT_EQ(Utf8(rows[61].first, rows[61].second), "張廖");
    int baijiaxing = 0;
    for (const analysis::CompoundSurname &row : rows) {
        EXPECT_EQ(analysis::CompoundSurnameOf(row.first, row.second), &row) << Utf8(row.first, row.second);
        if (row.source.ends_with(kBaijiaxing)) ++baijiaxing;
    }
    EXPECT_EQ(baijiaxing, 61);
}

// A surname of one character and the first two of a given name, or the two
// characters of a compound surname the other way round, are none.
TEST(CompoundSurnames, TwoOtherCharactersAreNone) {
    constexpr std::u32string_view kNone[] = {U"王小", U"陳林", U"陽歐", U"簡張", U"張陳", U"司司"};
    for (const std::u32string_view name : kNone)
        EXPECT_EQ(analysis::CompoundSurnameOf(name[0], name[1]), nullptr) << Utf8(name[0], name[1]);
    EXPECT_EQ(analysis::CompoundSurnameOf(U'歐', 0), nullptr);
}
