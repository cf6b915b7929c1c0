/*
 * Turns a toneless 注音 syllable into its passport spelling, and a system into its name or key and
 * back. A spelling is found by binary search for the syllable's row, then by the system's number
 * as the column.
 */
#include "Romanization.h"

#include <algorithm>

#include "RomanizationTable.h"

namespace analysis {
namespace {

// In the order of RomanizationSystem.
constexpr std::array<std::string_view, kRomanizationSystems> kNames = {"漢語拼音", "通用拼音", "威妥瑪", "國音第二式"};
// Read both ways: "wade-giles" stands at 2, so it is WadeGiles's key and is turned back into
// WadeGiles.
constexpr std::array<std::string_view, kRomanizationSystems> kKeys = {"pinyin", "tongyong", "wade-giles", "mps2"};

}  // namespace

std::string_view Utf8NameOf(RomanizationSystem system) { return kNames[static_cast<std::size_t>(system)]; }
std::string_view KeyOf(RomanizationSystem system) { return kKeys[static_cast<std::size_t>(system)]; }

std::optional<RomanizationSystem> RomanizationSystemOf(std::string_view key) {
    const auto found = std::find(kKeys.begin(), kKeys.end(), key);
    if (found == kKeys.end()) return std::nullopt;
    return static_cast<RomanizationSystem>(found - kKeys.begin());
}

std::span<const RomanizedSyllable> RomanizedSyllables() { return romanization::kSyllables; }

const RomanizedSyllable *RomanizedSyllableRow(std::string_view zhuyin) {
    const std::span<const RomanizedSyllable> syllables = RomanizedSyllables();
    // Needs the rows sorted by the bytes of their 注音; out of order, a syllable the table holds
    // could be missed.
    const auto found = std::lower_bound(syllables.begin(), syllables.end(), zhuyin,
                                        [](const RomanizedSyllable &row, std::string_view text) { return row.zhuyin < text; });
    // The search stops at the first row not below the text, perhaps another syllable's or the end,
    // which must be ruled out before it is read.
    return found == syllables.end() || found->zhuyin != zhuyin ? nullptr : &*found;
}

std::string_view RomanizedSyllableOf(std::string_view zhuyin, RomanizationSystem system) {
    return SpellingOf(RomanizedSyllableRow(zhuyin), system);
}

}  // namespace analysis
