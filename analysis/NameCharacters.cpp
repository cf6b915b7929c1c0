/*
 * Finds a character's row in two tables, characters of given names and characters unfit for them,
 * and judges from the rows how name-like a character is and which sex a name leans to. Both
 * look-ups go through Places, an index by code point built once for each table and kept for the
 * process. The overloads for a name's lean pass the question on: from characters to rows, from
 * rows to leans, unless the common names answer first.
 */
#include "NameCharacters.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "NameCharactersTable.h"
#include "PopularNames.h"

namespace analysis {
namespace {

// Each row's place by code point, made at the first look-up: a row of
// norvessa-names looks its two given characters up six times.
template <typename Row>
class Places {
public:
    explicit Places(std::span<const Row> rows) : rows_(rows) {
        // The rows must ascend by code point: the last one sizes the index, and a greater
        // character before it would be written past the end. No rows leave an empty index, which
        // finds nothing.
        places_.assign(rows.empty() ? 0 : rows.back().character + 1, 0);
        for (std::size_t at = 0; at < rows.size(); ++at) places_[rows[at].character] = static_cast<std::uint16_t>(at + 1);
    }
    const Row *Of(char32_t character) const {
        const std::uint16_t place = character < places_.size() ? places_[character] : 0;
        return place ? &rows_[place - 1u] : nullptr;
    }

private:
    std::span<const Row> rows_;
    std::vector<std::uint16_t> places_;  // 1 + the row's place; 0 for none
};
// A place is stored as the row's number plus one in 16 bits, and the last row's must still fit.
static_assert(std::size(name_characters::kNameCharacters) < UINT16_MAX &&
              std::size(name_characters::kUnfitCharacters) < UINT16_MAX);

}  // namespace

std::span<const NameCharacter> NameCharacters() { return name_characters::kNameCharacters; }
std::span<const UnfitCharacter> UnfitCharacters() { return name_characters::kUnfitCharacters; }

const NameCharacter *NameCharacterOf(char32_t character) {
    static const Places<NameCharacter> places(NameCharacters());
    return places.Of(character);
}

const UnfitCharacter *UnfitCharacterOf(char32_t character) {
    static const Places<UnfitCharacter> places(UnfitCharacters());
    return places.Of(character);
}

int NameLikeness(char32_t character) {
    const NameCharacter *known = NameCharacterOf(character);
    if (!known) return 4;
    // The first test that holds decides, from the best rank down: 20 uses give 1, 5 give 2, 4 give
    // 3, but a row of NameSource::Today gets 1 even with no uses.
    if (known->commonToday || known->uses >= 100) return 0;
    if (known->uses >= 20 || known->source == NameSource::Today) return 1;
    return known->uses >= 5 ? 2 : 3;
}

std::string_view Utf8NameOf(Lean lean) {
    switch (lean) {
        case Lean::Male: return "男";
        case Lean::Female: return "女";
        case Lean::Any: break;
    }
    return "皆可";
}

std::string_view Utf8NameOf(UnfitKind kind) {
    constexpr std::string_view kNames[] = {"死喪", "疾病", "穢物", "卑賤", "罪惡", "凶厄", "惡物", "其他"};
    return kNames[static_cast<std::size_t>(kind)];
}

std::string Utf8WhyUnfit(const UnfitCharacter &unfit) {
    std::string why(Utf8NameOf(unfit.kind));
    return why.append("（").append(unfit.reason).append("）");
}

NameLean LeanOfGivenName(char32_t first, char32_t second) {
    if (const std::optional<Lean> sex = CommonNameSex(first, second)) return static_cast<NameLean>(*sex);
    return LeanOfGivenName(NameCharacterOf(first), NameCharacterOf(second));
}

NameLean LeanOfGivenName(const NameCharacter *first, const NameCharacter *second) {
    if (!first && !second) return NameLean::Unknown;
    // A missing row is replaced by the other one, so the two leans agree and the known one comes
    // out.
    return LeanOfGivenName((first ? first : second)->lean, (second ? second : first)->lean);
}

NameLean LeanOfGivenName(Lean first, Lean second) {
    const auto lean = [](Lean one) { return static_cast<NameLean>(one); };  // the first three alike
    if (first == Lean::Any) return lean(second);
    if (second == Lean::Any || second == first) return lean(first);
    return NameLean::Mixed;
}

std::string_view Utf8NameOf(NameLean lean) {
    switch (lean) {
        case NameLean::Mixed: return "男女不一";
        case NameLean::Unknown: return "";
        default: return Utf8NameOf(static_cast<Lean>(lean));
    }
}

}  // namespace analysis
