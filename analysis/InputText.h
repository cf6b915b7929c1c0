#pragma once
// What the analysis receives of text a user types: its code page 950 bytes,
// where a character that code page 950 lacks first becomes its traditional
// (Taiwan) form, as numerology counts the strokes of that form.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace analysis {

// The traditional forms of single characters, from OpenCC's s2tw tables, read
// at the first character asked for. Tables that cannot be read convert nothing.
class TraditionalForms {
public:
    explicit TraditionalForms(std::string config = "s2tw.json");
    ~TraditionalForms();
    TraditionalForms(const TraditionalForms &) = delete;
    TraditionalForms &operator=(const TraditionalForms &) = delete;

    // The traditional form of a character where that is one other character;
    // otherwise the character itself.
    char32_t Of(char32_t character);

    // Whether the tables have been read.
    bool Loaded() const;

    // The one instance that the program's input goes through.
    static TraditionalForms &Shared();

private:
    class Tables;
    std::string config_;
    mutable std::mutex mutex_;
    bool opened_ = false;
    std::unique_ptr<Tables> tables_;  // none: not opened yet, or unreadable
    std::unordered_map<char32_t, char32_t> known_;
};

// The code page 950 bytes of typed text, character by character (a name is not
// a phrase): a character that code page 950 holds stays as it is, even where it
// is also a simplified form (后, 干); one it lacks becomes its traditional form
// where code page 950 holds that; what remains, control characters included,
// becomes "?".
std::string Cp950FromInput(std::u16string_view text, TraditionalForms &forms = TraditionalForms::Shared());
std::string Cp950FromInput(std::string_view utf8, TraditionalForms &forms = TraditionalForms::Shared());

// The characters of typed text as the 康熙 count receives them, by the same
// step: one that code page 950 holds stays as it is; else its traditional
// form, where the 康熙 table counts that (陈 as 陳, whose count numerology
// uses); else the character itself, where the table counts it (堃). What the
// table does not count, a code page 950 symbol included, becomes "?".
std::u32string KangXiFromInput(std::u16string_view text, TraditionalForms &forms = TraditionalForms::Shared());

}  // namespace analysis
