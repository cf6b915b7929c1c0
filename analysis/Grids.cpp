#include "Grids.h"

#include "CharTw.h"
#include "Cp950.h"

namespace analysis {
namespace {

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

// By the same pairs, as a table: the filters and 三才 read it for every name.
constexpr auto kElementOfDigit = [] {
    std::array<Element, 10> elements{};
    for (std::size_t i = 0; i < std::size(kElements); ++i) {
        for (const std::int32_t digit : kElements[i].digits) elements[static_cast<std::size_t>(digit)] = static_cast<Element>(i);
    }
    return elements;
}();

Element ElementNumberOfDigit(std::int32_t digit) {
    return digit >= 0 && digit < 10 ? kElementOfDigit[static_cast<std::size_t>(digit)] : Element::Water;
}

std::string_view Utf8NameOf(Element element) { return kElements[static_cast<std::size_t>(element)].name; }

std::string ElementOfDigit(std::int32_t digit) {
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
