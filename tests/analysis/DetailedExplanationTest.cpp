/*
 * Checks which three explanation texts a name receives. The element of the heaven grid is compared
 * with those of person, ground and outer in that order, and each result of greater, less or equal
 * picks one of three texts for that relation. The comparison works on the code page 950 bytes of
 * the element names, so the helpers here encode their UTF-8 literals first. Some tests start from
 * a real name through AnalyseName, others set the elements directly to reach chosen outcomes.
 */
#include <gtest/gtest.h>

#include "Cp950.h"
#include "DetailedExplanation.h"
#include "Grids.h"

using analysis::AnalyseName;
using analysis::CompareElementNames;
using analysis::ComputeGrids;
using analysis::Cp950FromUtf8;
using analysis::DetailedExplanationTexts;
using analysis::ElementOfDigit;
using analysis::GridKind;
using analysis::Index;
using analysis::NameAnalysis;

namespace {

// Openings of the nine texts: person, ground, outer relation; greater, less, equal.
const char *const kOpenings[3][3] = {
    {"●很聽長輩的話", "●父母親管教嚴厲", "●一般而言，此人與父母長輩"},
    {"●子女較聽他的話", "●子女對他叛逆心較重", "●一般而言，此人與子女"},
    {"●能得到配偶的關心", "●對配偶以『管教』", "一般而言，此人與配偶"},
};
// The values index the columns of kOpenings and of the size table further down, so the order must
// stay greater, less, equal.
enum Outcome { Greater, Less, Equal };

// Fills in the elements alone, with no stroke counts behind them, so combinations can be tried
// without finding a name for each. The arguments follow the order of the texts, person before
// ground, not the order of the slots in the record.
NameAnalysis WithElements(const char *heaven, const char *person, const char *ground, const char *outer,
                          const char *total = "水") {
    NameAnalysis analysis;
    analysis.Elements[Index(GridKind::Heaven)] = Cp950FromUtf8(heaven);
    analysis.Elements[Index(GridKind::Person)] = Cp950FromUtf8(person);
    analysis.Elements[Index(GridKind::Ground)] = Cp950FromUtf8(ground);
    analysis.Elements[Index(GridKind::Outer)] = Cp950FromUtf8(outer);
    analysis.Elements[Index(GridKind::Total)] = Cp950FromUtf8(total);
    return analysis;
}

void ExpectOutcomes(const std::vector<std::string> &texts, Outcome person, Outcome ground, Outcome outer) {
    // Stops this helper before texts is indexed out of range. A fatal assertion needs a function
    // returning void, and it leaves only the helper, not the calling test.
    ASSERT_EQ(texts.size(), 3u);
    const Outcome outcomes[] = {person, ground, outer};
    for (int relation = 0; relation < 3; ++relation) {
        EXPECT_TRUE(texts[relation].starts_with(Cp950FromUtf8(kOpenings[relation][outcomes[relation]])))
            << "relation " << relation;
    }
}

}  // namespace

TEST(CompareElementNames, OrdersByUnsignedBytes) {
    const char *const ascending[] = {"土", "木", "水", "火", "金"};
    for (int a = 0; a < 5; ++a) {
        for (int b = 0; b < 5; ++b) {
            // The order is that of the Big5 codes: A467, A4EC, A4F4, A4F5, AAF7. Since the array
            // is ascending, comparing the two indexes gives the expected ordering.
            EXPECT_EQ(CompareElementNames(Cp950FromUtf8(ascending[a]), Cp950FromUtf8(ascending[b])), a <=> b)
                << ascending[a] << " against " << ascending[b];
        }
    }
    EXPECT_EQ(CompareElementNames("", ""), std::strong_ordering::equal);
    EXPECT_EQ(CompareElementNames("", "\xA4\x67"), std::strong_ordering::less);
    // A name that is a prefix of another sorts before it, as the empty name does.
    EXPECT_EQ(CompareElementNames("\xA4", "\xA4\x67"), std::strong_ordering::less);
    // Where char is signed, 0xAA is negative and would sort below 0x7F. This pair fails if the
    // bytes are not compared as unsigned.
    EXPECT_EQ(CompareElementNames("\xAA\xF7", "\x7F\xFF"), std::strong_ordering::greater);
}

TEST(DetailedExplanationTexts, ChoosesByHeavenAgainstPersonGroundAndOuter) {
    // 王小明: 土 against 木, 金, 水.
    ExpectOutcomes(DetailedExplanationTexts(AnalyseName("\xA4\xFD", "\xA4\x70", "\xA9\xFA")), Less, Less,
                   Less);
    // 王一文: 土 everywhere but total.
    ExpectOutcomes(DetailedExplanationTexts(AnalyseName("\xA4\xFD", "\xA4\x40", "\xA4\xE5")), Equal, Equal,
                   Equal);
    // 柯文明: 水 against 木, 火, 水.
    ExpectOutcomes(DetailedExplanationTexts(AnalyseName("\xAC\x5F", "\xA4\xE5", "\xA9\xFA")), Greater, Less,
                   Equal);
    // Confirms the 水 of the last name: 9 strokes plus 1 make a heaven grid of 10, whose digit is
    // 0.
    EXPECT_EQ(ComputeGrids(9, 4, 8).Elements[Index(GridKind::Heaven)], ElementOfDigit(0));
}

TEST(DetailedExplanationTexts, IgnoresTheTotalGrid) {
    EXPECT_EQ(DetailedExplanationTexts(WithElements("木", "火", "土", "木", "金")),
              DetailedExplanationTexts(WithElements("木", "火", "土", "木", "土")));
}

TEST(DetailedExplanationTexts, AllNineTextsHaveTheirBytes) {
    // Heaven 木 against 土 (greater), 水 (less), 木 (equal) reaches every text.
    const char *const others[] = {"土", "水", "木"};
    // Sizes in code page 950 bytes, where a Chinese character takes two. Rows are relations and
    // columns outcomes, so any edit to a text must update its entry here.
    const std::size_t bytes[3][3] = {{118, 120, 116}, {126, 96, 108}, {100, 160, 104}};
    for (int outcome = 0; outcome < 3; ++outcome) {
        const auto texts =
            DetailedExplanationTexts(WithElements("木", others[outcome], others[outcome], others[outcome]));
        ASSERT_EQ(texts.size(), 3u);
        for (int relation = 0; relation < 3; ++relation) {
            SCOPED_TRACE(testing::Message() << "relation " << relation << ", outcome " << outcome);
            const std::string &text = texts[relation];
            EXPECT_EQ(text.size(), bytes[relation][outcome]);
            // The text for an equal outer grid is the exception: it has neither the leading ● (A1
            // B4) nor the closing line break that the other eight have.
            const bool outerEqual = relation == 2 && outcome == Equal;
            EXPECT_EQ(text.starts_with("\xA1\xB4"), !outerEqual);
            EXPECT_EQ(text.ends_with("\r\n"), !outerEqual);
            // Two paragraphs, an empty line between them, in the greater and less texts.
            EXPECT_EQ(text.find("\r\n\r\n\xA1\xB4") != std::string::npos, outcome != Equal);
        }
    }
}

TEST(DetailedExplanationTexts, GivesThreeTextsForAnEmptyRecord) {
    // With no elements set, each comparison is between two empty names, which are equal.
    ExpectOutcomes(DetailedExplanationTexts(NameAnalysis{}), Equal, Equal, Equal);
}
