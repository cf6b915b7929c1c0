#include "Romanization.h"

#include <algorithm>

#include "CompoundSurnames.h"
#include "Readings.h"
#include "RomanizationTable.h"

namespace analysis {
namespace {

// In the order of RomanizationSystem.
constexpr std::array<std::string_view, kRomanizationSystems> kNames = {"漢語拼音", "通用拼音", "威妥瑪", "國音第二式"};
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
    const auto found = std::lower_bound(syllables.begin(), syllables.end(), zhuyin,
                                        [](const RomanizedSyllable &row, std::string_view text) { return row.zhuyin < text; });
    return found == syllables.end() || found->zhuyin != zhuyin ? nullptr : &*found;
}

std::string_view RomanizedSyllableOf(std::string_view zhuyin, RomanizationSystem system) {
    return SpellingOf(RomanizedSyllableRow(zhuyin), system);
}

namespace {

std::string_view SpeltReading(const CharacterReading *reading, RomanizationSystem system) {
    return reading ? RomanizedSyllableOf(reading->reading.syllable, system) : kUnspelt;
}

// A compound surname of the table by its reading there, two syllables with
// their tones, a space between; any other surname character by character.
void AppendSurname(std::string &out, std::u32string_view surname, RomanizationSystem system, const Readings &readings) {
    const CompoundSurname *compound = surname.size() == 2 ? CompoundSurnameOf(surname[0], surname[1]) : nullptr;
    if (!compound) {
        for (const char32_t character : surname) out += SpeltReading(readings.OfSurname(character), system);
        return;
    }
    const std::size_t space = compound->zhuyin.find(' ');
    for (const std::string_view syllable : {compound->zhuyin.substr(0, space), compound->zhuyin.substr(space + 1)})
        out += RomanizedSyllableOf(ParsedReading(syllable).syllable, system);
}

}  // namespace

std::string RomanizedName(std::u32string_view name, std::size_t surnameSize, RomanizationSystem system,
                          const Readings &readings) {
    const std::size_t surname = std::min(surnameSize, name.size());
    std::string out;
    AppendSurname(out, name.substr(0, surname), system, readings);
    out += ", ";
    for (std::size_t at = surname; at < name.size(); ++at) {
        if (at > surname) out += '-';
        out += SpeltReading(readings.OfGiven(name[at]), system);
    }
    return out;
}

}  // namespace analysis
