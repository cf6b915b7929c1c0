#pragma once
// Conversion between Unicode and code page 950 (Big5) bytes, on ICU's windows-950.
// A character that code page 950 cannot represent becomes the single byte "?".

#include <string>
#include <string_view>

namespace analysis {

std::string Cp950FromUtf8(std::string_view utf8);
std::string Cp950FromUtf16(std::u16string_view utf16);

// Bytes that form no character of code page 950 become a substitute character.
std::u16string Utf16FromCp950(std::string_view cp950);

}  // namespace analysis
