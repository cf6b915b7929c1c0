#include "NameCharacters.h"

#include <algorithm>

#include "NameCharactersTable.h"

namespace analysis {
namespace {

template <typename Row>
const Row *Find(std::span<const Row> rows, char32_t character) {
    const auto found = std::lower_bound(rows.begin(), rows.end(), character,
                                        [](const Row &row, char32_t wanted) { return row.character < wanted; });
    return found != rows.end() && found->character == character ? &*found : nullptr;
}

}  // namespace

std::span<const NameCharacter> NameCharacters() { return name_characters::kNameCharacters; }
std::span<const UnfitCharacter> UnfitCharacters() { return name_characters::kUnfitCharacters; }

const NameCharacter *NameCharacterOf(char32_t character) { return Find(NameCharacters(), character); }
const UnfitCharacter *UnfitCharacterOf(char32_t character) { return Find(UnfitCharacters(), character); }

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

NameLean LeanOfGivenName(char32_t first, char32_t second) {
    const NameCharacter *a = NameCharacterOf(first), *b = NameCharacterOf(second);
    if (!a || !b) return NameLean::Unknown;
    const auto lean = [](Lean one) { return static_cast<NameLean>(one); };  // the first three alike
    if (a->lean == Lean::Any) return lean(b->lean);
    if (b->lean == Lean::Any || b->lean == a->lean) return lean(a->lean);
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
