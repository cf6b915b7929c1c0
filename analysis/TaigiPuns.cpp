#include "TaigiPuns.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <iterator>
#include <limits>
#include <mutex>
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
    // Most syllables of tones 1 and 4 carry no mark: ASCII has nothing to decompose.
    if (std::ranges::all_of(syllable, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        std::string letters(syllable);
        std::ranges::transform(letters, letters.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
        return letters;
    }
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

// The syllables numbered by their letters: the words' and the compound
// surnames' at once, each of the dictionary's rows when it is first read:
// numbering all of them took a run of one name about as long as the rest of
// its analysis.
struct Syllables {
    static constexpr TaigiPunSyllable kNotNumbered = std::numeric_limits<TaigiPunSyllable>::max();
    std::mutex numbering;  // over numbers, everyEntry and what ofEntry has not yet
    std::unordered_map<std::string, TaigiPunSyllable> numbers;
    bool everyEntry = false;
    std::vector<std::atomic<TaigiPunSyllable>> ofEntry = std::vector<std::atomic<TaigiPunSyllable>>(std::size(taigi_readings::kEntries));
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
        for (std::atomic<TaigiPunSyllable> &number : ofEntry) number.store(kNotNumbered, std::memory_order_relaxed);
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
    // Every word's syllable has its number from the start, so one numbered later begins none.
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

    TaigiPunSyllable OfEntry(std::size_t row) {
        if (const TaigiPunSyllable number = ofEntry[row].load(std::memory_order_acquire); number != kNotNumbered) return number;
        const std::scoped_lock lock(numbering);
        return NumberEntry(row);
    }
    TaigiPunSyllable NumberEntry(std::size_t row) {
        TaigiPunSyllable number = ofEntry[row].load(std::memory_order_relaxed);
        if (number == kNotNumbered) {
            number = Number(taigi_readings::kEntries[row].reading);
            ofEntry[row].store(number, std::memory_order_release);
        }
        return number;
    }
    // 0 for letters that none of the dictionary's readings has, which only all its rows numbered can say.
    TaigiPunSyllable OfLetters(const std::string &letters) {
        const std::scoped_lock lock(numbering);
        auto found = numbers.find(letters);
        if (found == numbers.end() && !everyEntry) {
            for (std::size_t row = 0; row < ofEntry.size(); ++row) NumberEntry(row);
            everyEntry = true;
            found = numbers.find(letters);
        }
        return found == numbers.end() ? 0 : found->second;
    }
};

Syllables &Numbered() {
    static Syllables syllables;
    return syllables;
}

}  // namespace

std::span<const TaigiUnfortunateWord> TaigiUnfortunateWords() { return taigi_unfortunate_words::kWords; }

TaigiPunSyllable TaigiPunSyllableOf(std::string_view syllable) {
    const std::string letters = LettersOf(syllable);
    return letters.empty() ? 0 : Numbered().OfLetters(letters);
}

TaigiPunSyllable TaigiPunSyllableOf(const TaigiCharacter &character) {
    if (character.reading.empty()) return 0;
    // Most are read by a whole row's reading, numbered with it; a compound surname's syllable is a part of one.
    const std::span<const TaigiEntry> entries = taigi_readings::kEntries;
    if (character.entry && character.reading.data() == character.entry->reading.data() &&
        character.reading.size() == character.entry->reading.size() && character.entry >= entries.data() &&
        character.entry < entries.data() + entries.size())
        return Numbered().OfEntry(static_cast<std::size_t>(character.entry - entries.data()));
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
