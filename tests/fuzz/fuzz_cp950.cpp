// Arbitrary UTF-16 (lone surrogates, emoji, combining marks, controls, anything
// outside code page 950) and arbitrary UTF-8 bytes into code page 950.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Cp950.h"

using namespace analysis;

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::u16string utf16(size / 2, u'\0');
    for (std::size_t i = 0; i < utf16.size(); ++i)
        utf16[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);

    const std::string big5 = Cp950FromUtf16(utf16);
    // One or two bytes a character, one "?" for what cannot be written.
    Require(big5.size() <= 2 * utf16.size());
    Require(utf16.empty() == big5.empty());
    // Written Big5 reads back to what writes the same bytes again.
    Require(Cp950FromUtf16(Utf16FromCp950(big5)) == big5);
    // ASCII is written as itself.
    if (!utf16.empty() && utf16[0] < 0x80) Require(big5[0] == static_cast<char>(utf16[0]));

    const std::string fromUtf8 = Cp950FromUtf8(std::string_view(reinterpret_cast<const char *>(data), size));
    Require(fromUtf8.size() <= 2 * size);
    Utf16FromCp950(std::string_view(reinterpret_cast<const char *>(data), size));
    return 0;
}
