// Three arbitrary byte strings as the name: every count, grid, digit, element
// and text must be one that the analysis can give.

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdlib>
#include <set>

#include "CharTw.h"
#include "Cp950.h"
#include "DetailedExplanation.h"
#include "Grids.h"
#include "SimpleExplanation.h"

using namespace analysis;

namespace {

// An abort ends the process, which libFuzzer reports as a crash and saves the input for; unlike
// assert, the check stays in builds that define NDEBUG.
void Require(bool condition) {
    if (!condition) std::abort();
}

// Converted once, on the first call, and held as code page 950 bytes so that they compare directly
// with the Elements of an analysis.
const std::array<std::string, 5> &ElementNames() {
    static const std::array<std::string, 5> names = {Cp950FromUtf8("木"), Cp950FromUtf8("火"),
                                                     Cp950FromUtf8("土"), Cp950FromUtf8("金"),
                                                     Cp950FromUtf8("水")};
    return names;
}

// The simple text of each grid for each element, from records that hold one element everywhere.
std::string SimpleText(const std::string &element, std::size_t position) {
    NameAnalysis uniform;
    // With the same element in all five places the text depends on that element and the position
    // alone, so a text built from the wrong grid shows up as a difference.
    uniform.Elements.fill(element);
    return SimpleExplanationTexts(uniform).at(position);
}

// The nine detailed texts: heaven 木 against 土 (greater), 水 (less) and 木 (equal).
const std::set<std::string> &DetailedTexts() {
    static const std::set<std::string> texts = [] {
        std::set<std::string> all;
        for (const char *other : {"土", "水", "木"}) {
            NameAnalysis analysis;
            analysis.Elements.fill(Cp950FromUtf8(other));
            // Set after the fill, which would overwrite it.
            analysis.Elements[Index(GridKind::Heaven)] = Cp950FromUtf8("木");
            for (const std::string &text : DetailedExplanationTexts(analysis)) all.insert(text);
        }
        return all;
    }();
    return texts;
}

// 0 to 33, 35, 36 and 48 pass; 34 or 37 fails.
bool IsCount(int strokes) {
    return (strokes >= 0 && strokes <= 33) || strokes == 35 || strokes == 36 || strokes == 48;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string surname = input.ConsumeRandomLengthString(8);
    const std::string given1 = input.ConsumeRandomLengthString(8);
    // Takes all that is left, so it must come last; the first two strings hold at most 8 bytes.
    const std::string given2 = input.ConsumeRemainingBytesAsString();

    const NameAnalysis result = AnalyseName(surname, given1, given2);
    const int s = result.SurnameStrokes, g1 = result.Given1Strokes, g2 = result.Given2Strokes;
    Require(s == GetStrokeCount(surname) && g1 == GetStrokeCount(given1) && g2 == GetStrokeCount(given2));
    Require(IsCount(s) && IsCount(g1) && IsCount(g2));
    // In Index order: strokes 4, 3 and 8 give 5, 7, 11, 15 and 9, and so the digits 5, 7, 1, 5 and
    // 9.
    Require(result.Grids == (std::array<std::int32_t, 5>{s + 1, s + g1, g1 + g2, s + g1 + g2, g2 + 1}));
    for (std::size_t grid = 0; grid < kGridCount; ++grid) {
        Require(result.Digits[grid] == result.Grids[grid] % 10);
        Require(result.Elements[grid] == ElementOfDigit(result.Digits[grid]));
        Require(std::find(ElementNames().begin(), ElementNames().end(), result.Elements[grid]) !=
                ElementNames().end());
    }

    const std::vector<std::string> simple = SimpleExplanationTexts(result);
    Require(simple.size() == 5);
    // The texts put Outer before Total, while the sums above have the total fourth and the outer
    // grid fifth, so the index must go through this list.
    const GridKind shown[] = {GridKind::Heaven, GridKind::Ground, GridKind::Person, GridKind::Outer,
                              GridKind::Total};
    for (std::size_t i = 0; i < 5; ++i) Require(simple[i] == SimpleText(result.Elements[Index(shown[i])], i));

    const std::vector<std::string> detailed = DetailedExplanationTexts(result);
    Require(detailed.size() == 3);
    for (const std::string &text : detailed) Require(DetailedTexts().count(text) == 1);
    return 0;
}
