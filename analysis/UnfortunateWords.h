#pragma once
// The words a name must not sound like: this project's own list, as readable
// data. Their readings are libchewing's, found when the list is first used.

#include <string_view>
#include <vector>

namespace analysis {

// In UTF-8, two or three characters each, grouped by theme.
const std::vector<std::string_view> &UnfortunateWords();

}  // namespace analysis
