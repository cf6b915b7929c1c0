#include "Characters.h"

#include <unicode/utf16.h>
#include <stdexcept>

#include "CharTw.h"
#include "Cp950.h"
#include "InputText.h"

namespace names {

std::vector<Character> Characters::OfOption(const char *option, const std::string &text) {
    std::vector<Character> characters;
    const bool utf8 = ForEach(text, [&](const Character &character) {
        characters.push_back(character);
        return true;
    });
    if (!utf8) throw UsageError(std::string(option) + ": invalid UTF-8");
    return characters;
}

const Character &Characters::Analysed(char32_t codePoint, Character &character) {
    char16_t units[U16_MAX_LENGTH];
    int32_t size = 0;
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
    U8_APPEND_UNSAFE(character.utf8, length, character.analysed);
    character.itself = character.analysed == codePoint;
    character.utf8Size = static_cast<std::uint8_t>(length);
    character.parts = &parts_.emplace_back();
    return character;
}

}  // namespace names
