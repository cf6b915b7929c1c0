#pragma once
// The characters of norvessa-names' input and options, as the standard
// analyses them, each converted once.

#include <unicode/utf8.h>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "NameFields.h"
#include "Strokes.h"
#include "Text.h"

namespace names {

// What the rows read of a character as analysed, as a surname (at 0) or a
// given character, made once for the process: every worker's characters
// share them, for each worker of a run over a million names meets the same
// few thousand characters.
const analysis::CharacterParts &SharedPartsOf(char32_t analysed, std::size_t at);

// One character as analysed: the character, in UTF-8, and its strokes in the
// standard counted. Small, for a row reads three: what the rows read of it
// stands apart.
struct Character {
    char32_t analysed = 0;
    char utf8[4];
    std::uint8_t utf8Size = 0;
    std::uint8_t strokes = 0;
    bool itself = false;  // analysed as the character typed
    mutable std::array<const analysis::CharacterParts *, 2> parts{};  // as a surname, as a given character

    std::string_view Utf8() const { return {utf8, utf8Size}; }
    // What the rows read of it as a surname (0) or a given character, found at
    // the first call.
    const analysis::CharacterParts &PartsAt(std::size_t at) const {
        const analysis::CharacterParts *&made = parts[at == 0 ? 0 : 1];
        if (!made) made = &SharedPartsOf(analysed, at);
        return *made;
    }
};

// Each character as analysed, converted at its first occurrence: a run over a
// million names meets a few thousand characters.
class Characters {
public:
    explicit Characters(analysis::StrokeStandard standard) : standard_(standard) {}

    // Calls use on each character of UTF-8 text, as analysed, while it
    // returns true; false where the text is not UTF-8.
    template <typename Use>
    bool ForEach(std::string_view utf8, Use use) {
        const auto size = static_cast<int32_t>(utf8.size());
        for (int32_t at = 0; at < size;) {
            UChar32 c;
            U8_NEXT(utf8.data(), at, size, c);
            if (c < 0) return false;
            if (!use(Of(static_cast<char32_t>(c)))) return IsUtf8(utf8.substr(static_cast<std::size_t>(at)));
        }
        return true;
    }

    // The characters of an option's text; a usage error where it is not UTF-8.
    std::vector<Character> OfOption(const char *option, const std::string &text);

    // A character as analysed; of one already analysed, itself.
    const Character &Of(char32_t codePoint) {
        if (codePoint > 0xFFFF) {
            const auto [at, added] = astral_.try_emplace(codePoint);
            return added ? Analysed(codePoint, at->second) : at->second;
        }
        std::uint16_t &place = bmp_[codePoint];
        if (place) return known_[place - 1u];
        Character &character = known_.emplace_back();
        place = static_cast<std::uint16_t>(known_.size());
        return Analysed(codePoint, character);
    }

private:
    // Met for the first time.
    const Character &Analysed(char32_t codePoint, Character &character);

    analysis::StrokeStandard standard_;
    // Those met, one after another, where they stay put: room for every code
    // point of the BMP is reserved, which costs only the pages used. For each
    // code point, 1 + its place there, 0 for none yet.
    std::vector<Character> known_ = [] {
        std::vector<Character> known;
        known.reserve(0x10000);
        return known;
    }();
    std::vector<std::uint16_t> bmp_ = std::vector<std::uint16_t>(0x10000);
    std::unordered_map<char32_t, Character> astral_;
};

}  // namespace names
