/*
 * Counts a character's strokes by one of two standards and words how the count came about.
 * CountStrokes converts the character to code page 950 and looks up its bytes for Big5, or reads
 * generated-style tables indexed by code point for KangXi and splits the count into radical and
 * residual. HowCounted formats that result from its basis. Zero strokes stands for "not counted"
 * throughout.
 */
#include "Strokes.h"

#include <algorithm>

#include "CharTw.h"
#include "Cp950.h"
#include "KangXiTable.h"

namespace analysis {
namespace {

struct StandardName {
    StrokeStandard standard;
    std::string_view name;
};
constexpr StandardName kStandardNames[] = {
    {StrokeStandard::Big5, "big5"},
    {StrokeStandard::KangXi, "kangxi"},
};

int Big5Strokes(char32_t character) {
    if (character > 0xFFFF) return 0;  // code page 950 lies in the BMP
    std::string bytes;
    const char16_t unit = static_cast<char16_t>(character);
    if (!Cp950FromUtf16(std::u16string_view(&unit, 1), bytes)) return 0;
    return GetStrokeCount(bytes);
}

}  // namespace

std::string_view NameOf(StrokeStandard standard) {
    for (const StandardName &known : kStandardNames) {
        if (known.standard == standard) return known.name;
    }
    return {};
}

// The match is exact, case included: "kangxi" is found, "KangXi" gives nullopt.
std::optional<StrokeStandard> StandardNamed(std::string_view name) {
    for (const StandardName &known : kStandardNames) {
        if (known.name == name) return known.standard;
    }
    return std::nullopt;
}

int MaxStrokes(StrokeStandard standard) {
    if (standard == StrokeStandard::KangXi) return kangxi::kMaxStrokes;
    // The runs are walked anew on each call, unlike the KangXi constant, so a caller in a loop
    // does well to keep the result.
    int most = 0;
    for (const StrokeRun &run : StrokeRuns()) most = std::max(most, run.strokes);
    return most;
}

int KangXiStrokes(char32_t character) {
    if (character <= 0xFFFF) return kangxi::kBmpStrokes[character];
    // Unicode ends at 0x10FFFF; a larger value would index past the block table below.
    if (character >= 0x110000) return 0;
    // Two steps: the quotient picks the character's block, the remainder its place there.
    // Characters up to 0xFFFF skip the first step through their flat table.
    return kangxi::kStrokes[kangxi::kBlockOfStrokes[character / kangxi::kBlock]][character % kangxi::kBlock];
}

StrokeCount CountStrokes(char32_t character, StrokeStandard standard) {
    StrokeCount count;
    if (standard == StrokeStandard::Big5) {
        count.strokes = Big5Strokes(character);
        return count;
    }
    count.strokes = KangXiStrokes(character);
    // This return also guards the radical lookup below, which has no range check of its own:
    // values past Unicode have already come back as 0.
    if (count.strokes == 0) return count;
    const int radical =
        kangxi::kRadicals[kangxi::kBlockOfRadicals[character / kangxi::kBlock]][character % kangxi::kBlock];
    // Radical 0 marks a character counted by its numeric value, so there is nothing to split.
    if (radical == 0) {
        count.basis = StrokeCount::Basis::Numeral;
        return count;
    }
    count.basis = StrokeCount::Basis::Radical;
    count.radical = kangxi::kRadicalForms[radical];
    count.radicalStrokes = kangxi::kRadicalStrokes[radical];
    count.residual = count.strokes - count.radicalStrokes;
    return count;
}

std::string HowCounted(char32_t character, const StrokeCount &count) {
    if (count.strokes == 0) return {};
    std::string how = Utf8(character) + "：";
    switch (count.basis) {
        case StrokeCount::Basis::Table: break;
        case StrokeCount::Basis::Numeral: how += "數值 "; break;
        case StrokeCount::Basis::Radical:
            // The sign is written as the operator and the residual as its magnitude: a residual of
            // -1 reads "− 1", not "+ -1", and 0 reads "+ 0".
            how += Utf8(count.radical) + ' ' + std::to_string(count.radicalStrokes) +
                   (count.residual < 0 ? " − " : " + ") + std::to_string(count.residual < 0 ? -count.residual : count.residual) +
                   " = ";
            break;
    }
    return how + std::to_string(count.strokes);
}

}  // namespace analysis
