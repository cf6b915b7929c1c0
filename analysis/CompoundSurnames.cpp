#include "CompoundSurnames.h"

#include <algorithm>
#include <utility>

#include "CompoundSurnamesTable.h"

namespace analysis {

std::span<const CompoundSurname> CompoundSurnames() { return compound_surnames::kCompoundSurnames; }

const CompoundSurname *CompoundSurnameOf(char32_t first, char32_t second) {
    // Asked of every name a search makes: a search of the rows by code point, not a walk of all.
    const std::span<const CompoundSurname> surnames = CompoundSurnames();
    const auto key = [&](std::uint8_t at) { return std::pair(surnames[at].first, surnames[at].second); };
    const std::pair wanted(first, second);
    const auto *found = std::lower_bound(std::begin(compound_surnames::kByCodePoints),
                                         std::end(compound_surnames::kByCodePoints), wanted,
                                         [&](std::uint8_t at, const auto &name) { return key(at) < name; });
    if (found == std::end(compound_surnames::kByCodePoints) || key(*found) != wanted) return nullptr;
    return &surnames[*found];
}

}  // namespace analysis
