#pragma once
// The simple explanation: one personality text for each grid, chosen by its element.

#include <string>
#include <vector>

#include "Grids.h"

namespace analysis {

// Big5 texts in the order they are shown: heaven, ground, person, outer, total.
std::vector<std::string> SimpleExplanationTexts(const NameAnalysis &analysis);

}  // namespace analysis
