/*
 * Splits text into characters and finds for each the form it is analysed as under the chosen
 * standard, with its strokes and UTF-8 bytes. The parts of analysed characters are kept once for
 * the whole process, shared by its threads.
 */
#include "Characters.h"

#include <unicode/utf16.h>
#include <array>
#include <atomic>
#include <deque>
#include <mutex>
#include <stdexcept>

#include "CharTw.h"
#include "Cp950.h"
#include "InputText.h"

namespace names {

// The reference stays good until the program ends: nothing is removed from the deque, and adding
// at its end does not move what it holds. Position 0 has its own slot and all later ones share the
// other, so at 1 and at 2 give the same object.
const analysis::CharacterParts &SharedPartsOf(char32_t analysed, std::size_t at) {
    // For each code point of the BMP, which every character is analysed as,
    // its two, once made; made outside the lock, so that workers make
    // different characters' at once, and the first made kept.
    static std::array<std::array<std::atomic<const analysis::CharacterParts *>, 2>, 0x10000> made;
    static std::mutex mutex;
    static std::deque<analysis::CharacterParts> kept;
    std::atomic<const analysis::CharacterParts *> &slot = made.at(analysed)[at == 0 ? 0 : 1];
    if (const analysis::CharacterParts *parts = slot.load(std::memory_order_acquire)) return *parts;
    analysis::CharacterParts parts = analysis::PartsOf(analysed, at);
    const std::lock_guard lock(mutex);
    // Looked at again under the lock: of two threads that both found the slot empty, the second
    // drops its parts and returns the first's. The release pairs with the acquire above, so a
    // reader that sees the pointer sees finished parts.
    if (slot.load(std::memory_order_relaxed) == nullptr) slot.store(&kept.emplace_back(std::move(parts)), std::memory_order_release);
    return *slot.load(std::memory_order_relaxed);
}

std::vector<Character> Characters::OfOption(const char *option, const std::string &text) {
    std::vector<Character> characters;
    const bool utf8 = ForEach(text, [&](const Character &character) {
        characters.push_back(character);
        return true;
    });
    // Text that is not UTF-8 throws as a whole; the characters read before the bad byte are not
    // returned.
    if (!utf8) throw UsageError(std::string(option) + ": invalid UTF-8");
    return characters;
}

const Character &Characters::Analysed(char32_t codePoint, Character &character) {
    char16_t units[U16_MAX_LENGTH];
    int32_t size = 0;
    // Writes one unit for U+5F35 but a surrogate pair for U+2000B, hence the size taken from it.
    U16_APPEND_UNSAFE(units, size, codePoint);
    const std::u16string_view typed(units, static_cast<std::size_t>(size));
    if (standard_ == analysis::StrokeStandard::Big5) {
        const std::string big5 = analysis::Cp950FromInput(typed);
        const std::u16string analysed = analysis::Utf16FromCp950(big5);
        if (analysed.size() != 1) throw std::logic_error("a character of code page 950 beyond the BMP");
        character.analysed = analysed.front();
        character.strokes = static_cast<std::uint8_t>(analysis::GetStrokeCount(big5));
    } else {
        character.analysed = analysis::KangXiFromInput(typed).front();
        character.strokes = static_cast<std::uint8_t>(analysis::KangXiStrokes(character.analysed));
    }
    int32_t length = 0;
    // The bytes are those of the analysed character, not of the one typed; "itself" tells whether
    // the two are the same.
    U8_APPEND_UNSAFE(character.utf8, length, character.analysed);
    character.itself = character.analysed == codePoint;
    character.utf8Size = static_cast<std::uint8_t>(length);
    return character;
}

}  // namespace names
