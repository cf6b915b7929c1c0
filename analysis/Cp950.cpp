#include "Cp950.h"

#include <memory>
#include <stdexcept>

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

namespace analysis {
namespace {

struct ConverterCloser {
    void operator()(UConverter *converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

void Check(UErrorCode status, const char *what) {
    if (U_FAILURE(status)) throw std::runtime_error(std::string(what) + ": " + u_errorName(status));
}

// A code page 950 desktop writes "?" for each character it cannot represent.
// ICU's own substitute callback would drop the invisible ones (U+200B, U+FEFF
// and the like), letting a name box fill with characters that take no bytes.
// The context is a flag raised for each substitution.
void WriteQuestionMark(const void *context, UConverterFromUnicodeArgs *args, const UChar *, int32_t, UChar32,
                       UConverterCallbackReason reason, UErrorCode *status) {
    if (reason > UCNV_IRREGULAR) return;  // reset, close or clone: nothing to write
    *static_cast<bool *>(const_cast<void *>(context)) = true;
    *status = U_ZERO_ERROR;
    ucnv_cbFromUWriteBytes(args, "?", 1, 0, status);
}

// One converter a thread, opened at its first conversion: opening one costs
// more than converting a name. Each conversion starts from a reset state.
UConverter *Cp950() {
    thread_local const Converter converter = [] {
        UErrorCode status = U_ZERO_ERROR;
        Converter opened(ucnv_open("windows-950", &status));
        Check(status, "cannot open code page 950");
        return opened;
    }();
    return converter.get();
}

}  // namespace

std::u16string Utf16FromUtf8(std::string_view utf8) {
    std::u16string utf16(utf8.size(), u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(reinterpret_cast<UChar *>(utf16.data()), static_cast<int32_t>(utf16.size()), &length,
                         utf8.data(), static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
    Check(status, "cannot read UTF-8");
    utf16.resize(static_cast<std::size_t>(length));
    return utf16;
}

bool Cp950FromUtf16(std::u16string_view utf16, std::string &cp950) {
    cp950.clear();
    if (utf16.empty()) return true;
    UConverter *converter = Cp950();
    bool substituted = false;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setFromUCallBack(converter, WriteQuestionMark, &substituted, nullptr, nullptr, &status);
    Check(status, "cannot set the substitute of code page 950");
    // At most two bytes a UTF-16 unit; a substitute is one byte.
    cp950.resize(utf16.size() * 2);
    const int32_t length = ucnv_fromUChars(converter, cp950.data(), static_cast<int32_t>(cp950.size()),
                                           reinterpret_cast<const UChar *>(utf16.data()),
                                           static_cast<int32_t>(utf16.size()), &status);
    Check(status, "cannot write code page 950");
    cp950.resize(static_cast<std::size_t>(length));
    return !substituted;
}

std::string Cp950FromUtf16(std::u16string_view utf16) {
    std::string cp950;
    Cp950FromUtf16(utf16, cp950);
    return cp950;
}

std::string Cp950FromUtf8(std::string_view utf8) { return Cp950FromUtf16(Utf16FromUtf8(utf8)); }

std::u16string Utf16FromCp950(std::string_view cp950) {
    if (cp950.empty()) return {};
    std::u16string utf16(cp950.size() * 2, u'\0');  // ample: a character takes one unit
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        ucnv_toUChars(Cp950(), reinterpret_cast<UChar *>(utf16.data()), static_cast<int32_t>(utf16.size()),
                      cp950.data(), static_cast<int32_t>(cp950.size()), &status);
    Check(status, "cannot read code page 950");
    utf16.resize(static_cast<std::size_t>(length));
    return utf16;
}

std::string Utf8FromCp950(std::string_view cp950) {
    const std::u16string utf16 = Utf16FromCp950(cp950);
    std::string utf8(utf16.size() * 3, '\0');  // a BMP character takes at most three bytes
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(utf8.data(), static_cast<int32_t>(utf8.size()), &length,
                       reinterpret_cast<const UChar *>(utf16.data()), static_cast<int32_t>(utf16.size()),
                       0xFFFD, nullptr, &status);
    Check(status, "cannot write UTF-8");
    utf8.resize(static_cast<std::size_t>(length));
    return utf8;
}

std::u32string Utf32FromUtf8(std::string_view utf8) {
    std::u32string text;
    for (int32_t at = 0; at < static_cast<int32_t>(utf8.size());) {
        UChar32 character;
        U8_NEXT(utf8.data(), at, static_cast<int32_t>(utf8.size()), character);
        if (character >= 0) text += static_cast<char32_t>(character);
    }
    return text;
}

std::string Utf8(char32_t character) {
    char bytes[U8_MAX_LENGTH];
    int32_t length = 0;
    U8_APPEND_UNSAFE(bytes, length, character);
    return {bytes, static_cast<std::size_t>(length)};
}

}  // namespace analysis
