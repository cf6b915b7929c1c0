#include "NameCharacters.h"
#include "PopularNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "Candidates.h"
#include "Cp950.h"
#include "NameFields.h"

using analysis::Lean;
using analysis::NameLean;
using analysis::UnfitKind;

namespace {

// The characters of the ten most common given names of each sex in each
// decade of birth (內政部戶政司《全國姓名統計分析》112年版).
constexpr char32_t kBoys[] = U"來俊信偉傑冠勝品國子宇宏宗宥家宸廷建強彥德志忠恩成承文明木柏榮正武水泉添清生發睿碩福秀章義翔翰聰興茂華諺豪財輝辰進金銘雄霖龍";
// Shares characters with kBoys, among them 品, 子 and 宥, so the lean test can only rule out the
// opposite lean and cannot demand Female here.
constexpr char32_t kGirls[] = U"佩佳君品妍妤娟娥婉婷子安宜宥庭彤彩思怡惠晴月枝梅欣涵淑玉玥玲珊珠琴禹秀穎筑美羽芬芯芸苡英菊華菲萱蓁蓉蘭詠詩語貞郁金鈺雅雨雪雯雲霏鳳麗";

std::string Utf8(char32_t character) { return analysis::Utf8(character); }

}  // namespace

TEST(NameCharacters, EveryRowHasAGlossALeanAndIsFitForAName) {
    // Without this an empty table would pass, since the loop below would have nothing to check.
    ASSERT_GT(analysis::NameCharacters().size(), 1000u);
    char32_t before = 0;
    for (const analysis::NameCharacter &row : analysis::NameCharacters()) {
        // Starting from 0 and comparing strictly rejects a repeated character as well as one out
        // of order.
        EXPECT_LT(before, row.character) << "by code point, once each";
        before = row.character;
        EXPECT_FALSE(row.gloss.empty()) << Utf8(row.character);
        EXPECT_EQ(analysis::UnfitCharacterOf(row.character), nullptr) << Utf8(row.character);
        // Holds in both directions: a row from Candidates must have uses, and a row from another
        // source must have none.
        EXPECT_EQ(row.uses > 0, row.source == analysis::NameSource::Candidates) << Utf8(row.character);
    }
}

// Every row has an era and a place, each of the three of its kind. The
// characters of the common names born since 1991 are of today or of every
// era; those that only the common names born before 1971 hold are of a
// grandparent's time, but 文, whose row says why (以文、文睿). And as the
// table judges them by hand: 勝 發 財 添 福 進 and 淑 芬 秀 美 麗 玉 珍 a
// grandparent's; 芯 苡 妍 睿 today's; 天 承 put first, 廷 妍 second.
TEST(NameCharacters, EveryRowHasAnEraAndAPlace) {
    const auto era = [](const analysis::NameCharacter &row) -> std::string {
        switch (row.era) {
            case analysis::NameEra::Today: return "今";
            case analysis::NameEra::Every: return "各代";
            case analysis::NameEra::Past: return "昔";
        }
        return "";
    };
    const auto place = [](const analysis::NameCharacter &row) -> std::string {
        switch (row.place) {
            case analysis::NamePlace::First: return "首";
            case analysis::NamePlace::Second: return "末";
            case analysis::NamePlace::Either: return "皆";
        }
        return "";
    };
    std::map<std::string, int> eras, places;
    for (const analysis::NameCharacter &row : analysis::NameCharacters()) {
        ++eras[era(row)];
        ++places[place(row)];
    }
    EXPECT_EQ(eras.size(), 3u);
    EXPECT_EQ(eras.count(""), 0u);
    EXPECT_EQ(places.size(), 3u);
    EXPECT_EQ(places.count(""), 0u);

    std::set<char32_t> since1991, before1971, since1971;
    for (const analysis::PopularName &line : analysis::PopularNames()) {
        if (line.bornFrom == 0) continue;  // of all years
        for (const char32_t character : {line.first, line.second}) {
            if (line.bornFrom >= 1991) since1991.insert(character);
            (line.bornTo < 1971 ? before1971 : since1971).insert(character);
        }
    }
    ASSERT_GT(since1991.size(), 30u);
    for (const char32_t character : since1991) {
        const analysis::NameCharacter *row = analysis::NameCharacterOf(character);
        ASSERT_NE(row, nullptr) << Utf8(character);
        EXPECT_NE(row->era, analysis::NameEra::Past) << Utf8(character);
    }
    std::size_t past = 0;
    for (const char32_t character : before1971) {
        if (since1971.count(character) || character == U'文') continue;
        ++past;
        const analysis::NameCharacter *row = analysis::NameCharacterOf(character);
        ASSERT_NE(row, nullptr) << Utf8(character);
        EXPECT_EQ(row->era, analysis::NameEra::Past) << Utf8(character);
    }
    EXPECT_GT(past, 20u);

    const std::pair<std::u32string_view, std::string_view> kEras[] = {
        {U"勝發財添福進淑芬秀美麗玉珍", "昔"}, {U"芯苡妍睿", "今"}};
    for (const auto &[characters, expected] : kEras) {
        for (const char32_t character : characters) EXPECT_EQ(era(*analysis::NameCharacterOf(character)), expected) << Utf8(character);
    }
    const std::pair<std::u32string_view, std::string_view> kPlaces[] = {{U"天承", "首"}, {U"廷妍", "末"}};
    for (const auto &[characters, expected] : kPlaces) {
        for (const char32_t character : characters) EXPECT_EQ(place(*analysis::NameCharacterOf(character)), expected) << Utf8(character);
    }
}

TEST(NameCharacters, TheCommonNamesCharactersLeanAsTheirLists) {
    // Each list is paired with the lean it must not have, so Any passes for both. The string_view
    // stops before the array's closing zero, which would otherwise be looked up as a character.
    for (const auto &[characters, other] : {std::pair{std::u32string_view(kBoys), Lean::Female},
                                            std::pair{std::u32string_view(kGirls), Lean::Male}}) {
        for (const char32_t character : characters) {
            const analysis::NameCharacter *row = analysis::NameCharacterOf(character);
            ASSERT_NE(row, nullptr) << Utf8(character);
            EXPECT_NE(row->lean, other) << Utf8(character);
        }
    }
    // 品 stands in both lists, so the loop has already ruled out Female and Male for it.
    EXPECT_EQ(analysis::NameCharacterOf(U'品')->lean, Lean::Any) << "in both sexes' names";
    EXPECT_EQ(analysis::NameCharacterOf(U'芯')->source, analysis::NameSource::Today);
}

TEST(NameCharacters, OldNamesCharactersAndForeignFormsAreLeftOut) {
    for (const char32_t character : std::u32string_view(U"罔丑招"))
        EXPECT_EQ(analysis::NameCharacterOf(character), nullptr) << Utf8(character);
    // The lookup goes by exact code point: 啓 finds nothing although 啟 has a row.
    EXPECT_EQ(analysis::NameCharacterOf(U'啓'), nullptr) << "stands as 啟";
    EXPECT_NE(analysis::NameCharacterOf(U'啟'), nullptr);
}

TEST(NameCharacters, UnfitCharactersHaveTheirKind) {
    const std::pair<char32_t, UnfitKind> kUnfit[] = {
        {U'死', UnfitKind::Death},   {U'棺', UnfitKind::Death},      {U'喪', UnfitKind::Death},
        {U'病', UnfitKind::Illness}, {U'癌', UnfitKind::Illness},    {U'屎', UnfitKind::Filth},
        {U'尿', UnfitKind::Filth},   {U'奴', UnfitKind::Lowliness},  {U'娼', UnfitKind::Lowliness},
        {U'賊', UnfitKind::Crime},   {U'殺', UnfitKind::Crime},      {U'窮', UnfitKind::Misfortune},
        {U'禍', UnfitKind::Misfortune}, {U'蛆', UnfitKind::Vermin},
        // of Big5 level 2
        {U'殀', UnfitKind::Death},   {U'癰', UnfitKind::Illness},    {U'屙', UnfitKind::Filth},
        {U'蠊', UnfitKind::Vermin},  {U'桎', UnfitKind::Crime},
    };
    for (const auto &[character, kind] : kUnfit) {
        const analysis::UnfitCharacter *unfit = analysis::UnfitCharacterOf(character);
        ASSERT_NE(unfit, nullptr) << Utf8(character);
        EXPECT_EQ(unfit->kind, kind) << Utf8(character);
        EXPECT_FALSE(unfit->reason.empty());
    }
    // The other direction: ordinary name characters must not be caught by the unfit list.
    for (const char32_t character : std::u32string_view(U"文明志豪婷安龍鳳凡"))
        EXPECT_EQ(analysis::UnfitCharacterOf(character), nullptr) << Utf8(character);
}

TEST(NameCharacters, AGivenNamesLeanIsItsTwoCharactersTogether) {
    struct Case {
        char32_t first, second;
        NameLean lean;
        std::string_view text;
    };
    const Case kCases[] = {
        {U'志', U'豪', NameLean::Male, "男"},   {U'淑', U'芬', NameLean::Female, "女"},
        {U'文', U'豪', NameLean::Male, "男"},   {U'婷', U'安', NameLean::Female, "女"},
        {U'文', U'安', NameLean::Any, "皆可"},  {U'豪', U'婷', NameLean::Mixed, "男女不一"},
        // One the table has no lean for takes the other's; of two, none is known.
        {U'文', U'屎', NameLean::Any, "皆可"},  {U'丁', U'豪', NameLean::Male, "男"},
        {U'婷', U'丁', NameLean::Female, "女"}, {U'丁', U'屎', NameLean::Unknown, ""},
        // A common name of one sex is that sex's, though 秀 英 子 恩 are all 皆可.
        {U'秀', U'英', NameLean::Female, "女"}, {U'子', U'恩', NameLean::Male, "男"},
        {U'家', U'豪', NameLean::Male, "男"},
    };
    for (const Case &c : kCases) {
        EXPECT_EQ(analysis::LeanOfGivenName(c.first, c.second), c.lean) << Utf8(c.first) << Utf8(c.second);
        EXPECT_EQ(analysis::Utf8NameOf(c.lean), c.text);
    }
}

// A name's 性別 field and the sex filter read both given characters: 志 男,
// 玲 女, 文 皆可, 美 女, 豪 男; 丁 and 屎 are in no row, and a name given
// whole is judged as a typed list is, where such a character suits either
// sex. A common name of one sex is that sex's: 秀英 and, of one character,
// 玉 a girl's, 子恩 a boy's.
TEST(NameCharacters, ANamesSexIsReadFromBothGivenCharacters) {
    const struct {
        std::u32string_view name;
        std::string_view field;
        bool male, female;  // suits a search for boys, for girls
    } kCases[] = {
        {U"林志玲", "男女不一", false, false}, {U"林玲志", "男女不一", false, false},
        {U"林文玲", "女", false, true},        {U"林玲文", "女", false, true},
        {U"林文豪", "男", true, false},        {U"林志文", "男", true, false},
        {U"林美玲", "女", false, true},        {U"林文文", "皆可", true, true},
        {U"林文丁", "皆可", true, true},       {U"林丁文", "皆可", true, true},
        {U"林丁豪", "男", true, false},        {U"林丁屎", "", true, true},
        {U"林秀英", "女", false, true},        {U"林子恩", "男", true, false},
        {U"林玉", "女", false, true},          {U"林傑", "男", true, false},
        {U"林文", "皆可", true, true},  // a single given name: its character's lean
    };
    for (const auto &c : kCases) {
        std::string name;
        for (const char32_t character : c.name) name += analysis::Utf8(character);
        const analysis::NameRow row(c.name, analysis::StrokeStandard::Big5);
        EXPECT_EQ(analysis::TextOf(analysis::Field::Sex, row), c.field) << name;
        const std::pair<analysis::SexWanted, bool> kSexes[] = {{analysis::SexWanted::Male, c.male},
                                                               {analysis::SexWanted::Female, c.female}};
        for (const auto &[sex, suits] : kSexes) {
            analysis::CandidateQuery query;
            query.sex = sex;
            EXPECT_EQ(query.Passes(row.Analysis(), row.Sound()), suits)
                << name << (sex == analysis::SexWanted::Male ? " 男" : " 女");
        }
    }
}

// Names given today weigh as much as the candidates' old ones: 芯 never
// occurs among them, 妍 three times, yet both rank with 文 and 雄.
TEST(NameCharacters, NameLikenessWeighsTodaysNamesWithTheOldOnes) {
    const std::pair<char32_t, int> kCases[] = {
        {U'文', 0}, {U'雄', 0}, {U'芯', 0}, {U'妍', 0}, {U'睿', 0},  // common, or today's common names
        {U'中', 1}, {U'曦', 1}, {U'翊', 2}, {U'卓', 3},             // by uses, or judged common today
        {U'丁', 4}, {U'屎', 4},                                     // no name character
    };
    for (const auto &[character, likeness] : kCases)
        EXPECT_EQ(analysis::NameLikeness(character), likeness) << Utf8(character);
    // A higher number means less name-like, so the maximum finds the least name-like row. It must
    // be exactly 3, as for 卓, because 4 is kept for characters outside the table.
    int least = 0;
    for (const analysis::NameCharacter &row : analysis::NameCharacters())
        least = std::max(least, analysis::NameLikeness(row.character));
    EXPECT_EQ(least, 3) << "every character of the table is more name-like than one outside it";
}

// 菜市場名: the overall line first, then every decade the name stands in;
// names one character off, or of one character, are among none.
TEST(PopularNames, SaysEachLineOfTheCommonNamesTable) {
    // Reads given[0] and given[1], so it needs a name of two characters; a name without lines
    // gives an empty string.
    const auto text = [](std::u32string_view given) {
        std::string joined;
        for (const analysis::PopularName &line : analysis::PopularLinesOf(given[0], given[1]))
            joined += (joined.empty() ? "" : "；") + analysis::PopularLineText(line);
        return joined;
    };
    // The last four names must find nothing: 豪家 shows that the order of the characters counts, and
    // 玉梅 that two common characters do not make a common name.
    const std::pair<std::u32string_view, std::string_view> kCases[] = {
        {U"家豪", "不分年代男性第 1 名，14,038 人；1971–1980 年出生男性第 10 名，2,667 人；"
                 "1981–1990 年出生男性第 1 名，4,864 人；1991–2000 年出生男性第 1 名，4,039 人"},
        {U"品妍", "2011–2020 年出生女性第 1 名，2,421 人；2021–2023 年出生女性第 1 名，355 人"},
        {U"淑芬", "不分年代女性第 1 名，31,879 人；1961–1970 年出生女性第 1 名，14,492 人；"
                 "1971–1980 年出生女性第 1 名，10,644 人"},
        {U"家好", ""}, {U"豪家", ""}, {U"品研", ""}, {U"玉梅", ""},
    };
    for (const auto &[given, expected] : kCases) EXPECT_EQ(text(given), expected) << Utf8(given[0]) << Utf8(given[1]);
    // begin() and end() come from separate calls, so PopularNames() must give access to the same
    // storage each time.
    EXPECT_TRUE(std::is_sorted(analysis::PopularNames().begin(), analysis::PopularNames().end(),
                               [](const analysis::PopularName &a, const analysis::PopularName &b) {
                                   return std::tie(a.first, a.second, a.bornFrom) < std::tie(b.first, b.second, b.bornFrom);
                               }));
}

// A search of one sex: a character the table has no lean for (丁 窈 窕 女)
// suits either sex in the parent's own list and in a line, and neither in a
// pool; a common name of the other sex alone leaves whatever its characters
// (秀英 a girl's, 子恩 a boy's, though 秀 英 子 恩 are all 皆可). Each list is
// the parent's unless pooled; 淑 女, 志 男, 文 安 皆可.
TEST(NameCharacters, ASearchOfOneSexKeepsWhatTheTableHasNoLeanFor) {
    using analysis::SexWanted;
    const struct {
        const char *what;
        std::u32string_view first, second, line;
        bool pooled;
        SexWanted sex;
        std::set<std::u32string> names;
    } kCases[] = {
        {"a typed 丁 for a girl", U"丁志文", U"安", U"", false, SexWanted::Female, {U"王丁安", U"王文安"}},
        {"a typed 丁 for a boy", U"丁志文", U"安", U"", false, SexWanted::Male, {U"王丁安", U"王志安", U"王文安"}},
        {"丁 of a pool", U"丁志文", U"安", U"", true, SexWanted::Female, {U"王文安"}},
        {"a line for a girl", U"", U"", U"窈窕淑女", false, SexWanted::Female,
         {U"王窈窕", U"王窈淑", U"王窈女", U"王窕淑", U"王窕女", U"王淑女"}},
        {"a line for a boy", U"", U"", U"窈窕淑女", false, SexWanted::Male, {U"王窈窕", U"王窈女", U"王窕女"}},
        {"秀英 for a boy", U"秀", U"英文", U"", false, SexWanted::Male, {U"王秀文"}},
        {"秀英 for a girl", U"秀", U"英文", U"", false, SexWanted::Female, {U"王秀英", U"王秀文"}},
        {"秀英 of a pool for a boy", U"秀丁", U"英文", U"", true, SexWanted::Male, {U"王秀文"}},
        {"秀英 in a line for a boy", U"", U"", U"秀英", false, SexWanted::Male, {}},
        {"子恩 for a girl", U"子", U"恩安", U"", false, SexWanted::Female, {U"王子安"}},
        {"子恩 for a boy", U"子", U"恩安", U"", false, SexWanted::Male, {U"王子恩", U"王子安"}},
    };
    for (const auto &c : kCases) {
        analysis::CandidateQuery query;
        query.surname = U'王';
        query.first.assign(c.first.begin(), c.first.end());
        query.second.assign(c.second.begin(), c.second.end());
        query.firstPooled = query.secondPooled = c.pooled;
        if (!c.line.empty()) query.fromLine = std::make_shared<const analysis::FromLine>(std::u32string(c.line));
        query.sex = c.sex;
        std::set<std::u32string> found;
        analysis::Candidates(query).ForEach(
            [&](char32_t first, char32_t second) { found.insert(std::u32string{U'王', first, second}); });
        EXPECT_EQ(found.size(), c.names.size()) << c.what;
        for (const std::u32string &name : c.names) {
            EXPECT_TRUE(found.count(name)) << c.what << ": " << Utf8(name[1]) << Utf8(name[2]) << " not found";
            // A name given whole passes as its typed list does.
            const analysis::NameRow row(name, analysis::StrokeStandard::Big5);
            if (!c.pooled) {
                EXPECT_TRUE(query.Passes(row.Analysis(), row.Sound())) << c.what << ": " << Utf8(name[1]) << Utf8(name[2]);
            }
        }
    }
}

// No common name has a character leaning to the other sex: the lists' stage
// of the sex never leaves out a common name of the sex asked for, and the
// pairs are then checked against the common names of the other.
TEST(PopularNames, NoCommonNamesCharacterLeansToTheOtherSex) {
    for (const analysis::PopularName &line : analysis::PopularNames()) {
        for (const char32_t character : {line.first, line.second}) {
            const analysis::NameCharacter *row = analysis::NameCharacterOf(character);
            ASSERT_NE(row, nullptr) << Utf8(character);
            EXPECT_NE(row->lean, line.sex == Lean::Male ? Lean::Female : Lean::Male) << Utf8(line.first) << Utf8(line.second);
        }
        EXPECT_EQ(analysis::CommonNameSex(line.first, line.second), line.sex) << "of one sex's lists alone";
    }
    for (const auto &[character, sex] : {std::pair{U'玉', Lean::Female}, {U'梅', Lean::Female}, {U'雪', Lean::Female},
                                         {U'菊', Lean::Female}, {U'傑', Lean::Male}})
        EXPECT_EQ(analysis::CommonNameSex(character), sex) << Utf8(character);
    EXPECT_EQ(analysis::CommonNameSex(U'文'), std::nullopt);
    EXPECT_EQ(analysis::CommonNameSex(U'文', U'安'), std::nullopt);
}
