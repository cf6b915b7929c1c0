#pragma once
// Notes on some of a name's characters as one text, each after its
// character: "陳：ㄓㄣˋ；宏：ㄏㄨㄥˊ". The other readings of 多音字, the
// meanings of the given characters and why one is unfit are all written so.

#include <cstddef>
#include <string_view>

namespace analysis {

// A code point in UTF-8, written in place: a row writes several, and a
// string made for each would cost more than the rest of its text.
template <typename Text>
void AppendUtf8(Text &out, char32_t c) {
    char bytes[4];
    std::size_t size = 0;
    if (c < 0x80) {
        bytes[size++] = static_cast<char>(c);
    } else if (c < 0x800) {
        bytes[size++] = static_cast<char>(0xC0 | c >> 6);
        bytes[size++] = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        bytes[size++] = static_cast<char>(0xE0 | c >> 12);
        bytes[size++] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
        bytes[size++] = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        bytes[size++] = static_cast<char>(0xF0 | c >> 18);
        bytes[size++] = static_cast<char>(0x80 | (c >> 12 & 0x3F));
        bytes[size++] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
        bytes[size++] = static_cast<char>(0x80 | (c & 0x3F));
    }
    out.append(bytes, size);
}

// One note after its character, "陳：ㄓㄣˋ"; a character without one is left
// out, and two notes stand with this between them.
inline constexpr std::string_view kBetweenNotes = "；";
template <typename Text>
void AppendCharacterNote(Text &out, char32_t character, std::string_view note) {
    AppendUtf8(out, character);
    (out += std::string_view("：")) += note;
}

}  // namespace analysis
