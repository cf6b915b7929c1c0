#pragma once
// How a name sounds in Mandarin as Taiwan reads it: each character's reading
// in 注音 with its tone, its other readings (多音字), its 平仄; the name's tone
// pattern; whether two characters sound alike; and whether the name sounds
// like an unfortunate word.
//
// A character's reading takes its syllable from Unihan's kMandarin (Taiwan's
// value where it gives two) and its tone from libchewing, the data of the
// Taiwanese 注音 input method: of the tones libchewing gives the character
// on that syllable, the one under which it comes earliest in libchewing's
// frequency order. Where libchewing does not read the character on Unihan's
// syllable, libchewing's earliest reading; where libchewing does not read it
// at all, Unihan's. Its other readings are those libchewing gives that Unihan
// also lists. A surname of several readings is read as a surname (沈 ㄕㄣˇ,
// 曾 ㄗㄥ), one of those readings.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace analysis {

struct Reading {
    std::string syllable;  // in 注音, without its tone: "ㄔㄣ"
    int tone = 0;          // 1 to 4; 5 the neutral tone

    // With its tone mark as Taiwan writes it: "ㄔㄣˊ", the neutral tone first: "˙ㄉㄜ".
    std::string Text() const;
    bool operator==(const Reading &) const = default;
};

// Tones 1 and 2 are 平, 3 and 4 仄; the neutral tone, short and unstressed, is
// counted 仄 with them. Whether a tone is 平; a tone of 0 (no reading) is neither.
inline bool IsPing(int tone) { return tone == 1 || tone == 2; }
inline bool IsZe(int tone) { return tone >= 3 && tone <= 5; }

// What the finder and norvessa-names may ask of a name's three tones.
enum class ToneRule {
    Any,
    AvoidSame,  // not all three the same tone
    Alternate,  // 平仄平 or 仄平仄
};
// Whether three tones follow the rule; a character with no reading cannot be
// shown to alternate, and is never the same as another.
bool FollowsToneRule(ToneRule rule, int surname, int first, int second);

struct CharacterReading {
    Reading reading;
    std::vector<Reading> others;  // 多音字: its other readings; empty for most
    int syllable = 0;             // the reading's syllable as a number, for comparing
};

class Readings {
public:
    // Loaded at the first call, once for the process; safe from any thread.
    // Without libchewing, Unihan's readings alone.
    static const Readings &Shared();
    ~Readings();
    Readings(const Readings &) = delete;
    Readings &operator=(const Readings &) = delete;

    // Null for a character that neither source reads.
    const CharacterReading *Of(char32_t character) const;
    // The same, read as a surname.
    const CharacterReading *OfSurname(char32_t character) const;
    // The readings of a name's characters, surname first.
    const CharacterReading *OfNamePart(char32_t character, std::size_t at) const {
        return at == 0 ? OfSurname(character) : Of(character);
    }
    // The same syllable, tones ignored; never for a character with no reading.
    bool SoundAlike(char32_t a, char32_t b) const;

    // The unfortunate word that two or three adjacent syllables of a name
    // sound like, tones ignored, in UTF-8; empty for none.
    std::string_view UnfortunateWord(std::u32string_view name) const;
    // The same by syllable numbers; 0 stands for a character with no reading.
    // A word's number: 0 for none, else 1 + its place in the word list.
    int UnfortunateWordNumber(const std::vector<int> &syllables) const;
    std::string_view UnfortunateWordOfNumber(int number) const;
    // Every word's syllables, by the word's number less 1.
    const std::vector<std::vector<int>> &UnfortunateWordSyllables() const;
    std::size_t UnfortunateWordCount() const;

    // How many syllables there are, numbered 1 up to that.
    int SyllableCount() const;
    // A syllable's 注音, for ordering: the order of 注音 is its code points'.
    const std::string &SyllableText(int syllable) const;

private:
    Readings();
    struct Data;
    std::unique_ptr<Data> data_;
};

// The surnames read otherwise than their characters, by the reading they take.
struct SurnameReading {
    char32_t character;
    const char *reading;
};
const std::vector<SurnameReading> &SurnameReadings();

// A name's readings, "ㄔㄣˊ ㄓˋ ㄏㄠˊ"; "？" for a character with none.
std::string ReadingsText(std::u32string_view name);
// Its tones, "2-4-2", and their 平仄, "平仄平"; "？" for a character with none.
std::string TonesText(std::u32string_view name);
std::string LevelsText(std::u32string_view name);
// The name's 多音字 with their other readings, "陳：ㄓㄣˋ"; empty for none.
std::string PolyphonicText(std::u32string_view name);

}  // namespace analysis
