/*
 * Gives a text for each grid whose element is one of the five known, made of the grid's age
 * heading and the sentence for that element. The tables are written in UTF-8 but NameAnalysis
 * holds its elements in code page 950, so Big5 converts them once and SimpleExplanationTexts
 * compares and joins the converted strings. The order of kHeadings is the order of the result.
 */
#include "SimpleExplanation.h"

#include <array>

#include "Cp950.h"

namespace analysis {
namespace {

struct GridHeading {
    GridKind grid;
    const char *heading;
};

// In the order of the age spans, youngest first: outer comes before total.
constexpr GridHeading kHeadings[] = {
    {GridKind::Heaven, "●天格（初運/父母宮）：【1-10歲】"},
    {GridKind::Ground, "●地格（基礎運/子女宮）：【11-35歲】"},
    {GridKind::Person, "●人格（主運/自己）：【36-45歲】"},
    {GridKind::Outer, "●外格（副運/夫妻宮/同輩/兄弟/朋友）：【46-55歲】"},
    {GridKind::Total, "●總格（老運）：【56歲以後】"},
};

struct ElementSentence {
    const char *element;
    const char *sentence;
};

constexpr ElementSentence kSentences[] = {
    {"木", "為人正直、仁慈、良心道德，心腸很軟。"},
    {"火", "為人性急、脾氣暴燥，易怒，個性剛烈。"},
    {"土", "為人忠厚老實，守信用，重承諾，個性溫和。"},
    {"金", "為人剛毅果決，不屈不撓，個性倔強。"},
    {"水", "為人隨和，無脾氣。"},
};

constexpr std::string_view kCrLf = "\r\n";

// The tables above in code page 950, converted once.
struct Big5Tables {
    // Kept parallel to the source tables: headings[i] belongs to kHeadings[i], and elements[i] and
    // sentences[i] both to kSentences[i].
    std::array<std::string, std::size(kHeadings)> headings;
    std::array<std::string, std::size(kSentences)> elements;
    std::array<std::string, std::size(kSentences)> sentences;
};

const Big5Tables &Big5() {
    // Converted on the first call; C++ makes threads that arrive meanwhile wait until the tables
    // are complete.
    static const Big5Tables tables = [] {
        Big5Tables big5;
        for (std::size_t i = 0; i < std::size(kHeadings); ++i) {
            big5.headings[i] = Cp950FromUtf8(kHeadings[i].heading);
        }
        for (std::size_t i = 0; i < std::size(kSentences); ++i) {
            big5.elements[i] = Cp950FromUtf8(kSentences[i].element);
            big5.sentences[i] = Cp950FromUtf8(kSentences[i].sentence);
        }
        return big5;
    }();
    return tables;
}

}  // namespace

std::vector<std::string> SimpleExplanationTexts(const NameAnalysis &analysis) {
    const Big5Tables &big5 = Big5();
    std::vector<std::string> texts;
    for (std::size_t h = 0; h < std::size(kHeadings); ++h) {
        const GridKind grid = kHeadings[h].grid;
        for (std::size_t e = 0; e < std::size(kSentences); ++e) {
            // A comparison of bytes, so both sides must be in code page 950. The five elements
            // differ, so a grid matches at most one; an element outside the table gives no text,
            // and the result is then shorter than five.
            if (analysis.Elements[Index(grid)] != big5.elements[e]) continue;
            std::string text = big5.headings[h];
            text += kCrLf;
            text += big5.sentences[e];
            // Total, the last text, ends without a line break.
            if (grid != GridKind::Total) text += kCrLf;
            texts.push_back(std::move(text));
        }
    }
    return texts;
}

}  // namespace analysis
