#include "TaigiPuns.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "Cp950.h"
#include "TaigiReadingsTable.h"
#include "TaigiUnfortunateWordsTable.h"

namespace analysis {

namespace {

// A syllable's letters, tone marks and capitals aside: NFD, the combining
// marks dropped, case folded ("Tsi̍t" → "tsit").
std::string LettersOf(std::string_view syllable) {
    UErrorCode status = U_ZERO_ERROR;
    std::array<UChar, 64> utf16{};
    std::int32_t length = 0;
    u_strFromUTF8(utf16.data(), static_cast<std::int32_t>(utf16.size()), &length, syllable.data(),
                  static_cast<std::int32_t>(syllable.size()), &status);
    std::array<UChar, 128> decomposed{};
    const UNormalizer2 *nfd = unorm2_getNFDInstance(&status);
    length = U_SUCCESS(status) ? unorm2_normalize(nfd, utf16.data(), length, decomposed.data(),
                                                  static_cast<std::int32_t>(decomposed.size()), &status)
                               : 0;
    std::string letters;
    if (U_FAILURE(status)) return letters;
    for (std::int32_t at = 0; at < length;) {
        UChar32 c = 0;
        U16_NEXT(decomposed.data(), at, length, c);
        if (u_charType(c) != U_NON_SPACING_MARK) letters += Utf8(static_cast<char32_t>(u_foldCase(c, U_FOLD_CASE_DEFAULT)));
    }
    return letters;
}

// Every syllable of the dictionary's readings numbered by its letters, each
// reading's number by its row, and the words' syllables: made once.
struct Syllables {
    std::unordered_map<std::string, TaigiPunSyllable> numbers;
    std::vector<TaigiPunSyllable> ofEntry;
    std::vector<std::vector<TaigiPunSyllable>> ofWord;
    // The words by their syllables, packed, the longest looked up first.
    std::unordered_map<std::uint64_t, std::size_t> wordOf;
    // By its number, whether a word begins with the syllable: most of a
    // name's begin none, and a bit says so before any look-up.
    std::vector<bool> beginsWord;

    TaigiPunSyllable Number(std::string_view syllable) {
        const std::string letters = LettersOf(syllable);
        if (letters.empty()) return 0;
        return numbers.try_emplace(letters, static_cast<TaigiPunSyllable>(numbers.size() + 1)).first->second;
    }

    Syllables() {
        for (const TaigiEntry &entry : taigi_readings::kEntries) ofEntry.push_back(Number(entry.reading));
        for (const taigi_readings::Compound &compound : taigi_readings::kCompounds) {
            Number(compound.firstSyllable);
            Number(compound.secondSyllable);
        }
        for (std::size_t at = 0; at < std::size(taigi_unfortunate_words::kWords); ++at) {
            std::vector<TaigiPunSyllable> syllables;
            std::string_view rest = taigi_unfortunate_words::kWords[at].taigi;
            for (std::size_t hyphen = 0; hyphen != std::string_view::npos; rest.remove_prefix(hyphen + 1)) {
                hyphen = rest.find('-');
                syllables.push_back(Number(rest.substr(0, hyphen)));
                if (hyphen == std::string_view::npos) break;
            }
            wordOf.try_emplace(Key(syllables), at);
            ofWord.push_back(std::move(syllables));
        }
        beginsWord.assign(numbers.size() + 1, false);
        for (const std::vector<TaigiPunSyllable> &word : ofWord) {
            if (!word.empty()) beginsWord[word.front()] = true;
        }
    }
    bool BeginsWord(TaigiPunSyllable syllable) const { return syllable < beginsWord.size() && beginsWord[syllable]; }

    static std::uint64_t Key(std::span<const TaigiPunSyllable> syllables) {
        std::uint64_t key = syllables.size();
        for (const TaigiPunSyllable syllable : syllables) key = key << 16U | syllable;
        return key;
    }
    const TaigiUnfortunateWord *WordOf(std::span<const TaigiPunSyllable> syllables) const {
        const auto found = wordOf.find(Key(syllables));
        return found == wordOf.end() ? nullptr : &taigi_unfortunate_words::kWords[found->second];
    }
};

const Syllables &Numbered() {
    static const Syllables syllables;
    return syllables;
}

}  // namespace

std::span<const TaigiUnfortunateWord> TaigiUnfortunateWords() { return taigi_unfortunate_words::kWords; }

TaigiPunSyllable TaigiPunSyllableOf(std::string_view syllable) {
    const Syllables &numbered = Numbered();
    const auto found = numbered.numbers.find(LettersOf(syllable));
    return found == numbered.numbers.end() ? 0 : found->second;
}

TaigiPunSyllable TaigiPunSyllableOf(const TaigiCharacter &character) {
    if (character.reading.empty()) return 0;
    // Most are read by a whole row's reading, numbered with it; a compound surname's syllable is a part of one.
    const std::span<const TaigiEntry> entries = taigi_readings::kEntries;
    if (character.entry && character.reading.data() == character.entry->reading.data() &&
        character.reading.size() == character.entry->reading.size() && character.entry >= entries.data() &&
        character.entry < entries.data() + entries.size())
        return Numbered().ofEntry[static_cast<std::size_t>(character.entry - entries.data())];
    return TaigiPunSyllableOf(character.reading);
}

TaigiPunSyllable TaigiGivenPunSyllableOf(char32_t character) {
    // Only the characters with rows, and those read by a standard form's, have one.
    static const std::unordered_map<char32_t, TaigiPunSyllable> syllables = [] {
        std::unordered_map<char32_t, TaigiPunSyllable> found;
        const auto add = [&](char32_t given) {
            if (const TaigiPunSyllable syllable = TaigiPunSyllableOf(TaigiGivenCharacterOf(given))) found.emplace(given, syllable);
        };
        for (const taigi_readings::Rows &rows : taigi_readings::kCharacters) add(rows.character);
        for (const taigi_readings::Variant &variant : taigi_readings::kVariants) add(variant.character);
        return found;
    }();
    const auto found = syllables.find(character);
    return found == syllables.end() ? 0 : found->second;
}

const TaigiUnfortunateWord *TaigiUnfortunateWordIn(std::span<const TaigiPunSyllable> syllables) {
    const Syllables &numbered = Numbered();
    for (const std::size_t size : {3U, 2U}) {
        for (std::size_t at = 0; at + size <= syllables.size(); ++at) {
            const std::span<const TaigiPunSyllable> heard = syllables.subspan(at, size);
            if (!numbered.BeginsWord(heard.front()) || std::ranges::find(heard, TaigiPunSyllable{0}) != heard.end()) continue;
            if (const TaigiUnfortunateWord *word = numbered.WordOf(heard)) return word;
        }
    }
    return nullptr;
}

const TaigiUnfortunateWord *TaigiUnfortunateWordOf(std::u32string_view surname, std::u32string_view given) {
    const TaigiName name = TaigiNameOf(surname, given);
    std::array<TaigiPunSyllable, 4> syllables{};
    for (std::size_t at = 0; at < name.size; ++at) syllables[at] = TaigiPunSyllableOf(name.characters[at]);
    return TaigiUnfortunateWordIn(std::span(syllables).first(name.size));
}

TaigiPunsAfterSurname::TaigiPunsAfterSurname(std::u32string_view surname) {
    if (surname.empty() || surname.size() > 2) return;
    std::array<TaigiPunSyllable, 2> heard{};
    for (std::size_t at = 0; at < surname.size(); ++at)
        heard[at] = TaigiPunSyllableOf(TaigiSurnameCharacterOf(surname, at));
    const TaigiPunSyllable last = heard[surname.size() - 1];
    const bool compound = surname.size() == 2;
    for (const std::vector<TaigiPunSyllable> &word : Numbered().ofWord) {
        if (std::ranges::find(word, TaigiPunSyllable{0}) != word.end()) continue;
        const bool afterLast = last && word[0] == last;
        if (word.size() == 2) {
            if (compound && heard[0] && word[0] == heard[0] && word[1] == last) everyName = true;
            if (afterLast) firsts.insert(word[1]);
            pairs[word[0]].insert(word[1]);
        } else if (word.size() == 3) {
            if (compound && heard[0] && word[0] == heard[0] && word[1] == last) firsts.insert(word[2]);
            if (afterLast) pairs[word[1]].insert(word[2]);
        }
    }
}

}  // namespace analysis
