#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classics.h"
#include "Cp950.h"
#include "NameFields.h"

namespace {

using analysis::Classics;

struct Judged {
    const char *name;
    std::string source;  // the 出處 field: the first line that honours the name, "" for none
    const char *why;
};

void PrintTo(const Judged &judged, std::ostream *out) { *out << judged.name; }

class SourceJudgement : public testing::TestWithParam<Judged> {};

// Each line held against the texts by hand, and against data/source-judgement.tsv.
TEST_P(SourceJudgement, GivesTheFirstLineThatHonoursTheName) {
    const analysis::NameRow row(analysis::Utf32FromUtf8(GetParam().name), analysis::StrokeStandard::Big5);
    EXPECT_EQ(analysis::TextOf(analysis::Field::Source, row), GetParam().source) << GetParam().why;
    // 只要有出處 and the sort by 出處 count it alike.
    const std::u32string given = analysis::Utf32FromUtf8(GetParam().name).substr(1);
    EXPECT_EQ(Classics::Shared().Has(given[0], given[1]), !GetParam().source.empty()) << GetParam().why;
}

const Judged kJudged[] = {
    // Lines that honour.
    {"王靜好", "《詩經·鄭風·女曰雞鳴》「莫不靜好」", "莫不 affirms: neither of its words is a negation"},
    {"王弘毅", "《論語·泰伯》「士不可以不弘毅」", "不可以不 affirms"},
    {"王城高", "《孟子·公孫丑下》「城非不高也」", "非不 affirms"},
    {"王威武", "《孟子·滕文公下》「威武不能屈」", "a negation after the second character says nothing of the name"},
    {"王修遠", "《楚辭·離騷》「路漫漫其修遠兮」", "the first in the works' rank"},
    {"王三仁", "《論語·微子》「殷有三仁焉」", "論語·雍也's 其心三月不違仁, before it, has 不 before 仁"},
    {"王永懷", "《詩經·小雅·正月》「終其永懷」", "周南·卷耳's 維以不永懷, before it, has 不 before both"},
    {"王仰天", "《宋詞三百首·岳飛·滿江紅》「仰天長嘯」", "楚辭's 仰天兮增嘆 holds 嘆, an unfit character"},
    {"王月照", "《唐詩三百首·沈佺期·古意呈補闕喬知之》「更教明月照流黃」",
     "side by side before 詩經's 月出照兮, where they stand apart"},
    // Names whose only lines do not honour them.
    {"林富仁", "", "為富不仁矣: 不 stands between them"},
    {"黃小懷", "", "小人懷土 and 小人懷惠: 小人, a word of contempt"},
    {"王小文", "", "小人之過也必文: 小人"},
    {"王才明", "", "不才明主棄: 不 stands before both"},
    {"王英滿", "", "長使英雄淚滿襟: 淚, an unfit character"},
};

INSTANTIATE_TEST_SUITE_P(Classics, SourceJudgement, testing::ValuesIn(kJudged),
                         [](const testing::TestParamInfo<Judged> &info) { return std::to_string(info.index); });

// The lines that do not honour a name still stand among its sources, after
// those that do, said to be so.
TEST(SourceJudgement, ListsTheLinesThatDoNotHonourLast) {
    const analysis::NameRow row(U"王修遠", analysis::StrokeStandard::Big5);
    const analysis::NameSources sources = analysis::SourcesOf(row, analysis::kSourcesListed);
    ASSERT_EQ(sources.count, 6u);
    std::vector<std::string> phrases;
    std::vector<bool> honours;
    for (const analysis::ClassicSource &source : sources.first) {
        phrases.push_back(source.phrase);
        honours.push_back(source.honours);
    }
    EXPECT_EQ(phrases, (std::vector<std::string>{"路漫漫其修遠兮", "路修遠以周流", "路漫漫其修遠兮", "山修遠其遼遼兮",
                                                 "路修遠以多艱兮", "道修遠其難遷兮"}));  // 艱 and 難 are unfit
    EXPECT_EQ(honours, (std::vector<bool>{true, true, true, true, false, false}));
    EXPECT_EQ(sources.first[2].work, "楚辭");
    EXPECT_EQ(sources.first[2].parts, "遠遊");

    // A line the parent typed is never judged.
    const analysis::FromLine line(U"為富不仁矣");
    analysis::NameRow typed(U"林富仁", analysis::StrokeStandard::Big5);
    typed.SetFromLine(&line);
    EXPECT_EQ(analysis::TextOf(analysis::Field::Source, typed), "《孟子·滕文公上》「為富不仁矣」");
    ASSERT_EQ(analysis::SourcesOf(typed, analysis::kSourcesListed).first.size(), 1u);
    EXPECT_TRUE(analysis::SourcesOf(typed, analysis::kSourcesListed).first.front().honours);
}

// The phrase within its sentence, as a family reads it: the sentence whole,
// or cut to 40 characters around the phrase, with … where it goes on.
TEST(SourceJudgement, ShowsThePhraseWithinItsSentence) {
    const struct {
        const char *name;
        std::string sentence;
    } cases[] = {
        {"王靜好", "《詩經·鄭風·女曰雞鳴》「琴瑟在御，莫不靜好。」"},
        {"王修遠", "《楚辭·離騷》「路漫漫其修遠兮，吾將上下而求索。」"},
        // Of 41 characters, the phrase at its start: its first 40.
        {"王城高", "《孟子·公孫丑下》「城非不高也，池非不深也，兵革非不堅利也，米粟非不多也；委而去之，是地利不如人和也…」"},
    };
    for (const auto &[name, sentence] : cases) {
        const analysis::NameRow row(analysis::Utf32FromUtf8(name), analysis::StrokeStandard::Big5);
        const analysis::NameSources sources = analysis::SourcesOf(row, 1);
        ASSERT_EQ(sources.first.size(), 1u) << name;
        EXPECT_EQ(sources.first.front().sentence, sentence) << name;
    }
}

}  // namespace
