/*
 * Turns stroke counts into five sums, then into the units digit of each sum and the Big5 name of
 * the element that digit belongs to. AnalyseName gets the counts from characters and hands them to
 * ComputeGrids; ComputeShapedGrids starts from the same function and then replaces the sums for
 * one- or two-character surnames and given names. One table of digit pairs feeds both the Big5
 * names and the Element numbers, so the two agree for digits 0 to 9.
 */
#include "Grids.h"

#include "CharTw.h"
#include "Cp950.h"

namespace analysis {
namespace {

// Rows must stand in the order of enum Element: a row's index is cast to an Element and an Element
// is used as a row index.
struct ElementDigits {
    const char *name;  // UTF-8 here, Big5 once converted
    std::int32_t digits[2];
};

// Tried in this order; 0 goes with 9, not with 1.
// clang-format off
constexpr ElementDigits kElements[] = {
    {"木", {1, 2}},
    {"火", {3, 4}},
    {"土", {5, 6}},
    {"金", {7, 8}},
    {"水", {9, 0}},
};
// clang-format on

}  // namespace

NameAnalysis AnalyseName(std::string_view surname, std::string_view given1, std::string_view given2) {
    const int s = GetStrokeCount(surname);
    const int g1 = GetStrokeCount(given1);
    const int g2 = GetStrokeCount(given2);
    return ComputeGrids(s, g1, g2);
}

// Strokes 8, 9, 4 give heaven 9, ground 17, person 13, total 21 and outer 5, so the digits in grid
// order are 9, 7, 13 % 10 = 3, 1, 5 and the elements 水 金 火 木 土.
NameAnalysis ComputeGrids(std::int32_t s, std::int32_t g1, std::int32_t g2) {
    NameAnalysis result;
    result.SurnameStrokes = s;
    result.Given1Strokes = g1;
    result.Given2Strokes = g2;
    // 地格 here is surname + first given name, 人格 the two given names.
    result.Grids[Index(GridKind::Heaven)] = s + 1;
    result.Grids[Index(GridKind::Ground)] = s + g1;
    result.Grids[Index(GridKind::Person)] = g1 + g2;
    result.Grids[Index(GridKind::Total)] = s + g1 + g2;
    result.Grids[Index(GridKind::Outer)] = g2 + 1;
    for (std::size_t grid = 0; grid < kGridCount; ++grid) {
        result.Digits[grid] = result.Grids[grid] % 10;
        result.Elements[grid] = ElementOfDigit(result.Digits[grid]);
    }
    return result;
}

// The names follow the enumerators' order, so both must change together; the shape is not
// range-checked.
std::string_view Utf8NameOf(NameShape shape) {
    constexpr std::string_view kNames[] = {"單姓雙名", "單姓單名", "複姓雙名", "複姓單名"};
    return kNames[static_cast<std::size_t>(shape)];
}

NameShape ShapeOf(std::size_t surnameSize, std::size_t givenSize) {
    if (surnameSize >= 2) return givenSize >= 2 ? NameShape::CompoundDouble : NameShape::CompoundSingle;
    return givenSize >= 2 ? NameShape::SingleDouble : NameShape::SingleSingle;
}

ShapedAnalysis ComputeShapedGrids(std::span<const std::int32_t> surname, std::span<const std::int32_t> given) {
    ShapedAnalysis result;
    result.shape = ShapeOf(surname.size(), given.size());
    const bool compound = surname.size() >= 2, twoGiven = given.size() >= 2;
    // A missing character counts 0 strokes, and counts past the second are ignored.
    const std::int32_t s1 = surname.empty() ? 0 : surname[0], s2 = compound ? surname[1] : 0;
    const std::int32_t g1 = given.empty() ? 0 : given[0], g2 = twoGiven ? given[1] : 0;
    // Of three characters, the grids as they have always been.
    NameAnalysis &grids = result.grids = ComputeGrids(s1, g1, g2);
    result.Surname2Strokes = s2;
    // Surname 5, 6 with given 7 has one notional stroke: heaven 11, ground 13, person 8, total 18,
    // outer 18 + 1 - 13 = 6. For a single surname with two given characters, outer comes to g2 +
    // 1, as in ComputeGrids.
    const std::int32_t notional = (compound ? 0 : 1) + (twoGiven ? 0 : 1);  // 假數
    const std::int32_t lastSurname = compound ? s2 : s1;
    grids.Grids[Index(GridKind::Heaven)] = compound ? s1 + s2 : s1 + 1;
    grids.Grids[Index(GridKind::Ground)] = lastSurname + g1;
    grids.Grids[Index(GridKind::Person)] = twoGiven ? g1 + g2 : g1 + 1;
    grids.Grids[Index(GridKind::Total)] = s1 + s2 + g1 + g2;
    // What 總格 and the 假數 hold beyond the surname's last and the first given character.
    grids.Grids[Index(GridKind::Outer)] = s1 + s2 + g1 + g2 + notional - (lastSurname + g1);
    // ComputeGrids derived digits and elements from its own sums, so they are derived again from
    // the replaced ones.
    for (std::size_t grid = 0; grid < kGridCount; ++grid) {
        grids.Digits[grid] = grids.Grids[grid] % 10;
        grids.Elements[grid] = ElementOfDigit(grids.Digits[grid]);
    }
    return result;
}

// By the same pairs, as a table: the filters and 三才 read it for every name.
constexpr auto kElementOfDigit = [] {
    // Starts out as Wood throughout, so a digit dropped from kElements would silently read as
    // Wood.
    std::array<Element, 10> elements{};
    for (std::size_t i = 0; i < std::size(kElements); ++i) {
        for (const std::int32_t digit : kElements[i].digits) elements[static_cast<std::size_t>(digit)] = static_cast<Element>(i);
    }
    return elements;
}();

// Outside 0 to 9 this answers Water, where ElementOfDigit answers an empty string.
Element ElementNumberOfDigit(std::int32_t digit) {
    return digit >= 0 && digit < 10 ? kElementOfDigit[static_cast<std::size_t>(digit)] : Element::Water;
}

std::string_view Utf8NameOf(Element element) { return kElements[static_cast<std::size_t>(element)].name; }

std::string ElementOfDigit(std::int32_t digit) {
    // Converted once, at the first call; later calls copy a stored name.
    static const auto big5Names = [] {
        std::array<std::string, std::size(kElements)> names;
        for (std::size_t i = 0; i < names.size(); ++i) names[i] = Cp950FromUtf8(kElements[i].name);
        return names;
    }();
    for (std::size_t i = 0; i < std::size(kElements); ++i) {
        if (digit == kElements[i].digits[0] || digit == kElements[i].digits[1]) return big5Names[i];
    }
    return {};
}

}  // namespace analysis
