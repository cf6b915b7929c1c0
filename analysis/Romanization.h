#pragma once
// A name's passport spelling (外文姓名) as Taiwan's Ministry of Foreign Affairs
// writes it, in any of the four systems it offers: "CHEN, CHIH-HAO". Each
// syllable from this project's own table (data/romanization.tsv), made into a
// table of the program when it is built. A name is spelt by the field
// romanization (NameFields.h), each character read as Readings.h reads it at
// its place in the name.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace analysis {

// In the order of the table's columns.
enum class RomanizationSystem { Pinyin, Tongyong, WadeGiles, Mps2 };
inline constexpr std::size_t kRomanizationSystems = 4;
// A system's name as a user reads it ("威妥瑪"), and its key as
// norvessa-names --romanization and the finder's settings write it ("wade-giles").
std::string_view Utf8NameOf(RomanizationSystem system);
std::string_view KeyOf(RomanizationSystem system);
// The system of that key, none for any other text.
std::optional<RomanizationSystem> RomanizationSystemOf(std::string_view key);

// A syllable of the table: its 注音 without the tone, and its spellings.
struct RomanizedSyllable {
    std::string_view zhuyin;
    std::array<std::string_view, kRomanizationSystems> spellings;
};

// What a passport writes for a character that cannot be spelt (no reading,
// or one of no syllable of the table): a mark that a syllable is missing,
// not a name that looks whole without it.
inline constexpr std::string_view kUnspelt = "?";

// A syllable in 注音 without its tone ("ㄔㄣ") in upper case as a passport
// writes it ("CHEN"); kUnspelt for one the table does not hold.
std::string_view RomanizedSyllableOf(std::string_view zhuyin, RomanizationSystem system);
// The table's row of that syllable, or null.
const RomanizedSyllable *RomanizedSyllableRow(std::string_view zhuyin);
// A row's spelling in that system, kUnspelt for no row.
inline std::string_view SpellingOf(const RomanizedSyllable *row, RomanizationSystem system) {
    return row ? row->spellings[static_cast<std::size_t>(system)] : kUnspelt;
}

// Every row, by the syllable's UTF-8 bytes.
std::span<const RomanizedSyllable> RomanizedSyllables();

}  // namespace analysis
