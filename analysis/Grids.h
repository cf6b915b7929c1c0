#pragma once
// The five grids of a three-character name, their units digits and elements.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace analysis {

// The order in which grids are computed, stored and shown in the labels.
enum class GridKind { Heaven, Ground, Person, Total, Outer };
inline constexpr std::size_t kGridCount = 5;

constexpr std::size_t Index(GridKind kind) { return static_cast<std::size_t>(kind); }

struct NameAnalysis {
    std::int32_t SurnameStrokes = 0;
    std::int32_t Given1Strokes = 0;
    std::int32_t Given2Strokes = 0;
    std::array<std::int32_t, kGridCount> Grids{};    // indexed by GridKind
    std::array<std::int32_t, kGridCount> Digits{};   // each grid modulo 10
    std::array<std::string, kGridCount> Elements{};  // Big5 element names; empty before any analysis

    bool operator==(const NameAnalysis &) const = default;
};

// The surname and the two given-name characters, each as code page 950 bytes.
NameAnalysis AnalyseName(std::string_view surname, std::string_view given1, std::string_view given2);

// The grids of the stroke counts s of the surname, g1 and g2 of the given-name characters.
NameAnalysis ComputeGrids(std::int32_t s, std::int32_t g1, std::int32_t g2);

// A name's shape: one or two surname characters (單姓, 複姓), one or two
// given characters (雙名, 單名).
enum class NameShape : std::uint8_t { SingleDouble, SingleSingle, CompoundDouble, CompoundSingle };
// "單姓雙名", "單姓單名", "複姓雙名", "複姓單名", in UTF-8.
std::string_view Utf8NameOf(NameShape shape);
// The shape of so many surname and given characters, each 1 or 2.
NameShape ShapeOf(std::size_t surnameSize, std::size_t givenSize);
constexpr std::size_t SurnameSizeOf(NameShape shape) { return shape >= NameShape::CompoundDouble ? 2 : 1; }
constexpr std::size_t GivenSizeOf(NameShape shape) { return shape == NameShape::SingleDouble || shape == NameShape::CompoundDouble ? 2 : 1; }

// A name of any shape: its grids as a NameAnalysis holds them (in this
// system's naming, GridKind::Ground the last surname character + the first
// given one), SurnameStrokes the first surname character's count, Given2Strokes
// 0 for a single given character; and the second surname character's count,
// 0 for a single surname.
struct ShapedAnalysis {
    NameShape shape = NameShape::SingleDouble;
    std::int32_t Surname2Strokes = 0;
    NameAnalysis grids;

    bool operator==(const ShapedAnalysis &) const = default;
};

// The grids of a name of any shape from its characters' counts, the surname's
// (one or two) and the given name's (one or two), as 熊崎式 counts them: a
// side of one character has a notional 1 (假數) beside it, above a single
// surname and below a single given character, never in 總格.
ShapedAnalysis ComputeShapedGrids(std::span<const std::int32_t> surname, std::span<const std::int32_t> given);

// The Big5 name of the element of a units digit; empty outside 0..9.
std::string ElementOfDigit(std::int32_t digit);

// The five elements in the order the program lists them: 木 火 土 金 水.
enum class Element { Wood, Fire, Earth, Metal, Water };
inline constexpr std::size_t kElementCount = 5;
// The element of a units digit, 0 to 9.
Element ElementNumberOfDigit(std::int32_t digit);
// "木" … "水", in UTF-8.
std::string_view Utf8NameOf(Element element);

}  // namespace analysis
