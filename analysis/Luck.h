#pragma once
// How 姓名學 judges a name's numbers: the luck of each grid number (the 81
// 數理, 吉 半吉 凶) and 三才, the elements of heaven, person and ground taken
// together, with the grade of that triple.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Grids.h"

namespace analysis {

enum class Grade { Good, Fair, Bad };  // 吉, 半吉, 凶
inline constexpr std::size_t kGradeCount = 3;

// "吉", "半吉" or "凶", in UTF-8.
std::string_view Utf8NameOf(Grade grade);
std::optional<Grade> GradeNamed(std::string_view utf8);

// A grid number's grade; above 81 the number 80 less, again until it is at
// most 81 (82 → 2, 161 → 81). None for 0, a grid of characters not counted.
std::optional<Grade> GradeOfNumber(std::int32_t number);
// Lucky is 吉 alone: the reading the sources agree on, what filters and ranks.
inline bool IsLucky(std::int32_t number) { return GradeOfNumber(number) == Grade::Good; }

// 三才 in the tradition's order heaven, person, ground: the sums surname + 1,
// surname + first given character and the two given characters, which this
// system names 天格, 地格 and 人格.
struct SanCai {
    std::array<Element, 3> elements;
    std::optional<Grade> grade;  // none where a sum is 0
};
SanCai SanCaiOf(const NameAnalysis &analysis);
// The three elements as one text, "土金木".
std::string_view Utf8NameOf(const SanCai &sanCai);
// With its grade as a table shows it, "土金木 凶"; the elements alone without one.
std::string Utf8TextOf(const SanCai &sanCai);

// How many of the five grids are lucky.
int LuckyGridCount(const NameAnalysis &analysis);

}  // namespace analysis
