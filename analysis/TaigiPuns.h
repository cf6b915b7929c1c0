#pragma once
// The 台語 words a name must not be heard as: this project's own list
// (data/taigi-unfortunate-words.tsv), made into a table of the program when
// it is built. A name is heard as a word where the 台語 reading of two or
// three of its adjacent characters, as TaigiNameOf reads them, the surname's
// included, has the word's syllables: tone sandhi changes every tone of a
// word but its last, so tone marks and capitals are set aside, and the
// finals -h -p -t -k kept. A character with no reading is heard as no word.

#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "Taigi.h"

namespace analysis {

struct TaigiUnfortunateWord {
    std::string_view word;     // in 漢字: "漏屎"
    std::string_view taigi;    // in 臺羅, as it is said: "lāu-sái"
    std::string_view theme;    // 死亡 疾病 身體 侮辱 錢 粗俗
    std::string_view meaning;  // in Mandarin: "拉肚子"
};
// Every word, in the list's order.
std::span<const TaigiUnfortunateWord> TaigiUnfortunateWords();

// A syllable as a pun hears it: a number for its letters, tone marks and
// capitals aside, the same for "Tân" and "tan"; 0 for an empty one and for
// one none of the dictionary's readings has. Each reading's number is found
// once, when it is first asked for.
using TaigiPunSyllable = std::uint16_t;
TaigiPunSyllable TaigiPunSyllableOf(std::string_view syllable);
// A character's as it is read in a name (Taigi.h), 0 where it has no reading.
TaigiPunSyllable TaigiPunSyllableOf(const TaigiCharacter &character);
// A given character's (TaigiGivenCharacterOf), each found once, at the first
// call, for a search that hears thousands of characters.
TaigiPunSyllable TaigiGivenPunSyllableOf(char32_t character);

// The word that adjacent syllables of a name are heard as, the longest
// first, the name's first syllables first; null for none.
const TaigiUnfortunateWord *TaigiUnfortunateWordIn(std::span<const TaigiPunSyllable> syllables);
// The same of a name as TaigiNameOf reads it; null for none.
const TaigiUnfortunateWord *TaigiUnfortunateWordOf(std::u32string_view surname, std::u32string_view given);

// What the given characters of the names of one surname must not be heard
// as, by their syllables, for a search to leave those names out before it
// reads them: whether the surname alone is a word (every name then is);
// the first given syllables that end a word with the surname; the second
// syllables that end one after a first, a word of the two or one that the
// surname's last syllable begins.
struct TaigiPunsAfterSurname {
    bool everyName = false;
    std::unordered_set<TaigiPunSyllable> firsts;
    std::unordered_map<TaigiPunSyllable, std::unordered_set<TaigiPunSyllable>> pairs;
    // The surname as it is read in a name, of one character or two.
    explicit TaigiPunsAfterSurname(std::u32string_view surname);
};

}  // namespace analysis
