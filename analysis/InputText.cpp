#include "InputText.h"

#include <algorithm>
#include <stdexcept>

#include <opencc/opencc.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include "Cp950.h"
#include "SharedLibrary.h"
#include "Strokes.h"

namespace analysis {

// OpenCC, through its C interface, from a library opened at the first
// character that needs it: loading it and the libraries it pulls in would
// cost every start of the window, though most names never need it. A
// library or tables that cannot be opened throw.
class TraditionalForms::Tables {
public:
    explicit Tables(const std::string &config) : library_(NORVESSA_OPENCC_SONAME) {
        open_ = library_.Symbol<decltype(&opencc_open)>("opencc_open");
        convert_ = library_.Symbol<decltype(&opencc_convert_utf8)>("opencc_convert_utf8");
        free_ = library_.Symbol<decltype(&opencc_convert_utf8_free)>("opencc_convert_utf8_free");
        close_ = library_.Symbol<decltype(&opencc_close)>("opencc_close");
        converter_ = open_(config.c_str());
        // NOLINTNEXTLINE(performance-no-int-to-ptr): OpenCC says "cannot open" with (opencc_t)-1.
        if (converter_ == reinterpret_cast<opencc_t>(-1)) throw std::runtime_error("cannot read " + config);
    }
    ~Tables() { close_(converter_); }
    Tables(const Tables &) = delete;
    Tables &operator=(const Tables &) = delete;

    std::string Convert(const std::string &utf8) const {
        char *converted = convert_(converter_, utf8.data(), utf8.size());
        if (!converted) return {};
        std::string result(converted);
        free_(converted);
        return result;
    }

private:
    SharedLibrary library_;  // closed last
    decltype(&opencc_open) open_ = nullptr;
    decltype(&opencc_convert_utf8) convert_ = nullptr;
    decltype(&opencc_convert_utf8_free) free_ = nullptr;
    decltype(&opencc_close) close_ = nullptr;
    opencc_t converter_ = nullptr;
};

TraditionalForms::TraditionalForms(std::string config) : config_(std::move(config)) {}
TraditionalForms::~TraditionalForms() = default;

TraditionalForms &TraditionalForms::Shared() {
    static TraditionalForms forms;
    return forms;
}

bool TraditionalForms::Loaded() const {
    const std::lock_guard lock(mutex_);
    return tables_ != nullptr;
}

char32_t TraditionalForms::Of(char32_t character) {
    if (U_IS_SURROGATE(character) || character > 0x10FFFF) return character;
    const std::lock_guard lock(mutex_);
    if (const auto known = known_.find(character); known != known_.end()) return known->second;
    if (!opened_) {
        opened_ = true;
        try {
            tables_ = std::make_unique<Tables>(config_);
        } catch (...) {
            tables_.reset();
        }
    }
    char32_t form = character;
    if (tables_) {
        char utf8[U8_MAX_LENGTH];
        int32_t length = 0;
        U8_APPEND_UNSAFE(utf8, length, character);
        std::string converted;
        try {
            converted = tables_->Convert(std::string(utf8, static_cast<std::size_t>(length)));
        } catch (...) {
            converted.clear();  // tables that fail on it leave the character as it is
        }
        // One character, or the character stays itself.
        int32_t at = 0;
        UChar32 first = U_SENTINEL;
        if (!converted.empty()) U8_NEXT(converted.data(), at, static_cast<int32_t>(converted.size()), first);
        if (first >= 0 && at == static_cast<int32_t>(converted.size())) form = static_cast<char32_t>(first);
    }
    known_.emplace(character, form);
    return form;
}

namespace {

bool IsControl(UChar32 character) { return u_iscntrl(character); }

// The bytes of a character that code page 950 holds, into bytes.
bool Represented(char32_t character, std::string &bytes) {
    char16_t units[U16_MAX_LENGTH];
    int32_t length = 0;
    U16_APPEND_UNSAFE(units, length, character);
    return Cp950FromUtf16(std::u16string_view(units, static_cast<std::size_t>(length)), bytes);
}

// One character's bytes: its own, those of its traditional form, or "?".
void AppendCharacter(char32_t character, TraditionalForms &forms, std::string &cp950) {
    std::string bytes;
    const auto representedAsTraditional = [&] {
        const char32_t form = forms.Of(character);
        return form != character && Represented(form, bytes);
    };
    if (!IsControl(static_cast<UChar32>(character)) && (Represented(character, bytes) || representedAsTraditional())) {
        cp950 += bytes;
    } else {
        cp950 += '?';
    }
}

// One character as the 康熙 count receives it.
char32_t KangXiCharacter(char32_t character, TraditionalForms &forms) {
    std::string bytes;
    if (IsControl(static_cast<UChar32>(character))) return U'?';
    if (Represented(character, bytes)) return KangXiStrokes(character) > 0 ? character : U'?';
    if (const char32_t form = forms.Of(character); form != character && KangXiStrokes(form) > 0) return form;
    return KangXiStrokes(character) > 0 ? character : U'?';
}

}  // namespace

std::u32string KangXiFromInput(std::u16string_view text, TraditionalForms &forms) {
    std::u32string characters;
    for (std::size_t at = 0; at < text.size();) {
        UChar32 character;
        U16_NEXT(text.data(), at, text.size(), character);
        characters += KangXiCharacter(static_cast<char32_t>(character), forms);
    }
    return characters;
}

std::string Cp950FromInput(std::u16string_view text, TraditionalForms &forms) {
    std::string cp950;
    // Nearly every name is plain code page 950 text: one conversion does.
    if (Cp950FromUtf16(text, cp950) &&
        std::none_of(text.begin(), text.end(), [](char16_t unit) { return IsControl(unit); })) {
        return cp950;
    }
    cp950.clear();
    for (std::size_t at = 0; at < text.size();) {
        UChar32 character;
        U16_NEXT(text.data(), at, text.size(), character);
        AppendCharacter(static_cast<char32_t>(character), forms, cp950);
    }
    return cp950;
}

std::string Cp950FromInput(std::string_view utf8, TraditionalForms &forms) {
    return Cp950FromInput(Utf16FromUtf8(utf8), forms);
}

}  // namespace analysis
