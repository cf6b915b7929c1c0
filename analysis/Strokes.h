#pragma once
// The two ways of counting a character's strokes: as code page 950 orders it
// (the stroke table, the default), and as the 康熙字典 counts it, radical by
// its full form, which is how most name numerology counts.

#include <optional>
#include <string>
#include <string_view>

namespace analysis {

enum class StrokeStandard { Big5, KangXi };

// The standard's name on a command line: "big5" or "kangxi".
std::string_view NameOf(StrokeStandard standard);
std::optional<StrokeStandard> StandardNamed(std::string_view name);

// A character's count, and in 康熙 how it was made.
struct StrokeCount {
    enum class Basis { Table, Radical, Numeral };

    int strokes = 0;  // 0: the standard does not count the character
    Basis basis = Basis::Table;
    char32_t radical = 0;    // the radical's full form (阜 for 陳)
    int radicalStrokes = 0;  // its strokes
    int residual = 0;        // the strokes beyond it, negative for a few (王: −1)

    bool operator==(const StrokeCount &) const = default;
};

// The largest count of a character in the standard.
int MaxStrokes(StrokeStandard standard);

// The count of one character, given as Unicode.
StrokeCount CountStrokes(char32_t character, StrokeStandard standard);

// The 康熙 count alone, as fast as a table read; 0 for a character it lacks.
int KangXiStrokes(char32_t character);

// How a 康熙 count was made, in UTF-8: "陳：阜 8 + 8 = 16", "王：玉 5 − 1 = 4",
// "四：數值 4"; in the code-page standard "陳：11". Empty for no count.
std::string HowCounted(char32_t character, const StrokeCount &count);

}  // namespace analysis
