#include "CompoundSurnames.h"

#include <algorithm>
#include <bitset>
#include <utility>

#include "CompoundSurnamesTable.h"

namespace analysis {

std::span<const CompoundSurname> CompoundSurnames() { return compound_surnames::kCompoundSurnames; }

namespace {

// The characters of the BMP that begin some surname of the table: almost no
// name read begins one, and a bit says so at once.
constexpr char32_t kBmpEnd = 0x10000;
const std::bitset<kBmpEnd> &CompoundSurnameFirsts() {
    static const std::bitset<kBmpEnd> firsts = [] {
        std::bitset<kBmpEnd> made;
        for (const CompoundSurname &surname : CompoundSurnames()) {
            if (surname.first < kBmpEnd) made.set(surname.first);
        }
        return made;
    }();
    return firsts;
}

}  // namespace

const CompoundSurname *CompoundSurnameOf(char32_t first, char32_t second) {
    if (first < kBmpEnd && !CompoundSurnameFirsts().test(first)) return nullptr;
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
