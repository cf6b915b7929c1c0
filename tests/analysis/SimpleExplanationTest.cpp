/*
 * Tests the five explanation texts made from a name's analysis, one per grid, each a heading and
 * the sentence for that grid's element. The expected texts are put together in UTF-8 and converted
 * to code page 950, the encoding of the results. A second test checks sizes and line breaks in
 * bytes, independently of those constants.
 */
#include <gtest/gtest.h>

#include "Cp950.h"
#include "Grids.h"
#include "SimpleExplanation.h"

using analysis::ComputeGrids;
using analysis::Cp950FromUtf8;
using analysis::NameAnalysis;
using analysis::SimpleExplanationTexts;

namespace {

const char *const kHeaven = "●天格（初運/父母宮）：【1-10歲】";
const char *const kGround = "●地格（基礎運/子女宮）：【11-35歲】";
const char *const kPerson = "●人格（主運/自己）：【36-45歲】";
const char *const kOuter = "●外格（副運/夫妻宮/同輩/兄弟/朋友）：【46-55歲】";
const char *const kTotal = "●總格（老運）：【56歲以後】";

const char *const kWood = "為人正直、仁慈、良心道德，心腸很軟。";
const char *const kFire = "為人性急、脾氣暴燥，易怒，個性剛烈。";
const char *const kEarth = "為人忠厚老實，守信用，重承諾，個性溫和。";
const char *const kMetal = "為人剛毅果決，不屈不撓，個性倔強。";
const char *const kWater = "為人隨和，無脾氣。";

// Only the last text passes an empty end; the others close with a line break.
std::string Text(const char *heading, const char *sentence, const char *end = "\r\n") {
    return Cp950FromUtf8(std::string(heading) + "\r\n" + sentence + end);
}

// Sets nothing but Elements, so the texts have to follow from the elements alone.
NameAnalysis AllGridsOf(const char *element) {
    NameAnalysis analysis;
    analysis.Elements.fill(Cp950FromUtf8(element));
    return analysis;
}

}  // namespace

TEST(SimpleExplanationTexts, GivesOneTextPerGridInAgeOrderTheLastWithoutLineBreak) {
    struct Case {
        const char *name;
        NameAnalysis analysis;
        // The strokes 4, 3, 8 give the grids 5, 7, 11, 9 and 15 in this order, hence 土金木水土. With
        // no strokes they are 1, 0, 0, 1 and 0, hence wood and water.
        std::vector<std::string> texts;
    };
    // clang-format off
    const Case cases[] = {
        {"王小明", ComputeGrids(4, 3, 8),
         {Text(kHeaven, kEarth), Text(kGround, kMetal), Text(kPerson, kWood), Text(kOuter, kWater),
          Text(kTotal, kEarth, "")}},
        {"no counted character", ComputeGrids(0, 0, 0),
         {Text(kHeaven, kWood), Text(kGround, kWater), Text(kPerson, kWater), Text(kOuter, kWood),
          Text(kTotal, kWater, "")}},
        {"one element everywhere", AllGridsOf("火"),
         {Text(kHeaven, kFire), Text(kGround, kFire), Text(kPerson, kFire), Text(kOuter, kFire),
          Text(kTotal, kFire, "")}},
        {"no analysis yet", NameAnalysis{}, {}},
    };
    // clang-format on
    for (const Case &c : cases) {
        EXPECT_EQ(SimpleExplanationTexts(c.analysis), c.texts) << c.name;
    }
}

TEST(SimpleExplanationTexts, AllTwentyFiveTextsHaveTheirByteCounts) {
    const std::size_t headingBytes[] = {33, 36, 32, 49, 28};  // heaven, ground, person, outer, total
    const struct {
        const char *element;
        std::size_t sentenceBytes;
    } elements[] = {{"木", 36}, {"火", 36}, {"土", 40}, {"金", 34}, {"水", 18}};
    for (const auto &element : elements) {
        const auto texts = SimpleExplanationTexts(AllGridsOf(element.element));
        ASSERT_EQ(texts.size(), 5u) << element.element;
        for (std::size_t i = 0; i < 5; ++i) {
            const bool last = i == 4;
            // Heaven with 木 takes 33 + 36 + 4 = 73 bytes, the 4 being two line breaks; total with
            // 木 takes 28 + 36 + 2 = 66.
            EXPECT_EQ(texts[i].size(), headingBytes[i] + element.sentenceBytes + (last ? 2 : 4))
                << element.element << " text " << i;
            EXPECT_EQ(texts[i].substr(0, 2), "\xA1\xB4") << "the bullet ● in Big5";
            EXPECT_EQ(texts[i].substr(headingBytes[i], 2), "\r\n");
            EXPECT_EQ(texts[i].ends_with("\r\n"), !last);
        }
    }
}
