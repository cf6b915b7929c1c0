#pragma once
// Conversion between Unicode and code page 950 (Big5) bytes, on ICU's windows-950.
// A character that code page 950 cannot represent becomes the single byte "?".

#include <string>
#include <string_view>

namespace analysis {

std::string Cp950FromUtf8(std::string_view utf8);
std::string Cp950FromUtf16(std::u16string_view utf16);

// The same, telling whether every character was represented: false when some
// "?" in the bytes stands for a character that code page 950 lacks.
bool Cp950FromUtf16(std::u16string_view utf16, std::string &cp950);

std::u16string Utf16FromUtf8(std::string_view utf8);  // invalid bytes become U+FFFD
std::u32string Utf32FromUtf8(std::string_view utf8);  // invalid bytes left out

// Bytes that form no character of code page 950 become a substitute character.
std::u16string Utf16FromCp950(std::string_view cp950);
std::string Utf8FromCp950(std::string_view cp950);

std::string Utf8(char32_t character);  // one code point

}  // namespace analysis
