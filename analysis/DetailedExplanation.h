#pragma once
// The detailed explanation: three relationship texts, chosen by comparing the
// heaven grid's element name with those of the person, ground and outer grids.

#include <compare>
#include <string>
#include <string_view>
#include <vector>

#include "Grids.h"

namespace analysis {

// Plain unsigned byte order of two Big5 texts: 土 < 木 < 水 < 火 < 金.
std::strong_ordering CompareElementNames(std::string_view a, std::string_view b);

// Big5 texts in the order they are shown: person, ground, outer relation.
std::vector<std::string> DetailedExplanationTexts(const NameAnalysis &analysis);

}  // namespace analysis
