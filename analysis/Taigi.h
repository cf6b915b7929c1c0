#pragma once
// A name's 台語 (Taiwanese Hokkien) reading, as grandparents call a child:
// the surname by its reading as a surname, else its 白讀; each given
// character by its 文讀 (names are read 文讀, though 名從主人: the bearer's own
// reading decides). The readings are those of the Ministry of Education's
// 臺灣台語常用詞辭典 (data/taigi-readings.tsv), made into a table of the
// program when it is built; CC BY-ND 3.0 TW, to be credited wherever they
// are shown (kTaigiCredit).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace analysis {

inline constexpr std::string_view kTaigiCredit = "教育部《臺灣台語常用詞辭典》";
inline constexpr std::string_view kTaigiLicence = "CC BY-ND 3.0 TW";

// How the dictionary classes a reading.
enum class TaigiKind : std::uint8_t {
    Literary,    // 文 文讀
    Colloquial,  // 白 白讀
    Unsplit,     // 一 no 文白 split: the dictionary gives one reading, or marks none
    Substitute,  // 替 替代字 (訓用)
    Second,      // 又 a 又音, or one the dictionary calls 俗
    Surname,     // 姓 as a surname, from its appendix of surnames
};
// "文讀", "白讀", "一", "替代字", "又音", "姓".
std::string_view Utf8NameOf(TaigiKind kind);

// A reading of a character (or of a compound surname) as the dictionary gives it.
struct TaigiEntry {
    std::string_view written;  // as the dictionary writes it, variants and all: "jīm/līm"
    std::string_view reading;  // its first variant: "jīm"
    TaigiKind kind;
    bool fitsGloss;            // of several 文 or 一 readings, the one of its gloss as a name (樂 lo̍k)
};
// Every reading of a character, in the dictionary's order; empty for one it lacks.
std::span<const TaigiEntry> TaigiEntriesOf(char32_t character);

// A character of a name as read in 台語.
struct TaigiCharacter {
    char32_t character = 0;
    // The syllable it is read by, in 臺羅 as the dictionary writes it (a
    // compound surname's row gives each character its syllable: 張簡
    // Tiunn-Kán, 張 "Tiunn"); empty where the dictionary has none to read it by.
    std::string_view reading;
    const TaigiEntry *entry = nullptr;  // the row it is read by, its kind; null where there is none
    // Whether it is read as names are: a surname by its reading as a
    // surname, its 白讀 or its one reading; a given character by its 文讀 or
    // its one reading. False for a given character with only 替, 白 or 又
    // readings, read by the first of them (莉 nī 替), and so not a 文讀; false
    // too where there is no reading.
    bool asNamesAreRead = false;
    std::span<const TaigiEntry> entries;  // its every reading (TaigiEntriesOf)
    // Where the dictionary lacks the character, the standard form (正字) of
    // which it is a variant, whose readings it is read by and its entries are
    // (堃 by 坤's khun); 0 where it is read by its own or by none.
    char32_t standard = 0;
};
// The character's other readings for a tooltip, as 多音字's are: those of
// its entries that are not the one it is read by (nor the same but for a
// capital), each once, in the dictionary's order.
std::vector<const TaigiEntry *> OtherTaigiReadings(const TaigiCharacter &character);

struct TaigiName {
    // As 臺羅 writes a name: the surname capitalised, the given name's
    // syllables hyphenated, its first capitalised: "Tân Tsì-hô", "Tiunn-Kán
    // Bí-lē"; empty where a character has no reading.
    std::string text;
    std::array<TaigiCharacter, 4> characters{};  // the surname's, then the given name's
    std::size_t size = 0;
    std::span<const TaigiCharacter> Characters() const { return {characters.data(), size}; }
};
// A name of a surname of one or two characters and a given name of one or
// two (else nothing is read and the name is empty).
TaigiName TaigiNameOf(std::u32string_view surname, std::u32string_view given);

// A name's characters one at a time, as TaigiNameOf reads them, for a run
// over many names to read each character once: the character at (0 or 1) of
// a surname of one or two characters, and a given character.
TaigiCharacter TaigiSurnameCharacterOf(std::u32string_view surname, std::size_t at);
TaigiCharacter TaigiGivenCharacterOf(char32_t character);
// Its syllable as TaigiNameOf writes it in a name: a compound surname's as
// the dictionary writes it (張簡 Tiunn-Kán), any other with its first letter
// a capital or not: "Tân", "tân".
std::string TaigiSyllableText(const TaigiCharacter &character, bool capital);

}  // namespace analysis
