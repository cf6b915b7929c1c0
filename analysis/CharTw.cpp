#include "CharTw.h"

#include <array>

namespace analysis {
namespace {

// Big5 orders the Han characters of each block by stroke count, so every count
// is a run of codes per block. One row of runs per count: the frequently-used
// block (A440–C67E), the less-frequently-used block (C940–F9D5), then the
// single codes outside the blocks.
// clang-format off
constexpr StrokeRun kStrokeRuns[] = {
    {1, 0xA440, 0xA441},
    {2, 0xA442, 0xA453}, {2, 0xC940, 0xC944},
    {3, 0xA454, 0xA47E}, {3, 0xC945, 0xC94C},
    {4, 0xA4A1, 0xA4FD}, {4, 0xC94D, 0xC962},
    {5, 0xA4FE, 0xA5DF}, {5, 0xC963, 0xC9AA},
    {6, 0xA5E0, 0xA6E9}, {6, 0xC9AB, 0xCA59},
    {7, 0xA6EA, 0xA8C2}, {7, 0xCA5A, 0xCBB0},
    {8, 0xA8C3, 0xAB44}, {8, 0xCBB1, 0xCDDC}, {8, 0xA260, 0xA260},
    {9, 0xAB45, 0xADBB}, {9, 0xCDDD, 0xD0C7}, {9, 0xA259, 0xA259}, {9, 0xF9DA, 0xF9DA},
    {10, 0xADBC, 0xB0AD}, {10, 0xD0C8, 0xD44A}, {10, 0xA25A, 0xA25A},
    {11, 0xB0AE, 0xB3C2}, {11, 0xD44B, 0xD850}, {11, 0xA25B, 0xA25C},
    {12, 0xB3C3, 0xB6C2}, {12, 0xD851, 0xDCB0}, {12, 0xF9DB, 0xF9DB},
    {13, 0xB6C3, 0xB9AB}, {13, 0xDCB1, 0xE0EF}, {13, 0xA25D, 0xA25D}, {13, 0xA25F, 0xA25F},
                                               {13, 0xC6A1, 0xC6A1}, {13, 0xF9D6, 0xF9D6},
                                               {13, 0xF9D8, 0xF9D8},
    {14, 0xB9AC, 0xBBF4}, {14, 0xE0F0, 0xE4E5}, {14, 0xF9DC, 0xF9DC},
    {15, 0xBBF5, 0xBEA6}, {15, 0xE4E6, 0xE8F3}, {15, 0xA261, 0xA261},
    {16, 0xBEA7, 0xC074}, {16, 0xE8F4, 0xECB8}, {16, 0xA25E, 0xA25E}, {16, 0xF9D7, 0xF9D7},
                                               {16, 0xF9D9, 0xF9D9},
    {17, 0xC075, 0xC24E}, {17, 0xECB9, 0xEFB6},
    {18, 0xC24F, 0xC35E}, {18, 0xEFB7, 0xF1EA},
    {19, 0xC35F, 0xC454}, {19, 0xF1EB, 0xF3FC},
    {20, 0xC455, 0xC4D6}, {20, 0xF3FD, 0xF5BF},
    {21, 0xC4D7, 0xC56A}, {21, 0xF5C0, 0xF6D5},
    {22, 0xC56B, 0xC5C7}, {22, 0xF6D6, 0xF7CF},
    {23, 0xC5C8, 0xC5F0}, {23, 0xF7D0, 0xF8A4},
    {24, 0xC5F1, 0xC654}, {24, 0xF8A5, 0xF8ED},
    {25, 0xC655, 0xC664}, {25, 0xF8EE, 0xF96A},
    {26, 0xC665, 0xC66B}, {26, 0xF96B, 0xF9A1},
    {27, 0xC66C, 0xC675}, {27, 0xF9A2, 0xF9B9},
    {28, 0xC676, 0xC678}, {28, 0xF9BA, 0xF9C5},
    {29, 0xC679, 0xC67C}, {29, 0xF9C7, 0xF9CB},
    {30, 0xC67D, 0xC67D}, {30, 0xF9CC, 0xF9CF},
                          {31, 0xF9D0, 0xF9D0},
    {32, 0xC67E, 0xC67E}, {32, 0xF9D1, 0xF9D1},
                          {33, 0xF9C6, 0xF9C6}, {33, 0xF9D2, 0xF9D2},
                          {35, 0xF9D3, 0xF9D3},
                          {36, 0xF9D4, 0xF9D4},
                          {48, 0xF9D5, 0xF9D5},
};
// clang-format on
static_assert(std::size(kStrokeRuns) == 83);

// Every code's count, built from the runs when the program is compiled.
// Overlapping runs would make the order of the rows matter: refuse them. A run
// outside the codes that begin with a lead byte would count a text that does
// not begin with a double-byte character: refuse that too, so that the table
// holds 0 for every such code.
constexpr auto kStrokesByCode = [] {
    std::array<std::uint8_t, 0x10000> strokes{};
    for (const StrokeRun &run : kStrokeRuns) {
        for (unsigned code = run.first; code <= run.last; ++code) {
            if (strokes[code] != 0) throw "overlapping stroke runs";
            if (!IsBig5LeadByte(static_cast<unsigned char>(code >> 8))) throw "a stroke run without a lead byte";
            strokes[code] = static_cast<std::uint8_t>(run.strokes);
        }
    }
    return strokes;
}();

}  // namespace

std::span<const StrokeRun> StrokeRuns() { return kStrokeRuns; }

int GetStrokeCount(std::string_view text) {
    if (text.size() < 2) return 0;
    const auto lead = static_cast<unsigned char>(text[0]);
    const auto trail = static_cast<unsigned char>(text[1]);
    // Any trail byte makes a code, used by Big5 or not; a code whose first
    // byte is not a lead byte counts 0 in the table itself.
    return kStrokesByCode[lead * 256u + trail];
}

}  // namespace analysis
