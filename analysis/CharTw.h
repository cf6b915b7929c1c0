#pragma once
// Stroke counts of Big5 (code page 950) characters, from a fixed table of code runs.

#include <cstdint>
#include <span>
#include <string_view>

namespace analysis {

// The code of a double-byte character: lead byte × 256 + trail byte.
using Big5Code = std::uint16_t;

// The codes first to last, both included, that have one stroke count.
struct StrokeRun {
    int strokes;
    Big5Code first;
    Big5Code last;
};

// The table that GetStrokeCount reads, as it is written: its 83 runs, one
// stroke count after the other.
std::span<const StrokeRun> StrokeRuns();

// True for the lead bytes of code page 950, 0x81 to 0xFE.
constexpr bool IsBig5LeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

// Stroke count (0 to 48) of the character formed by the first two bytes of a
// code page 950 text; 0 when the text does not begin with a counted character.
int GetStrokeCount(std::string_view text);

}  // namespace analysis
