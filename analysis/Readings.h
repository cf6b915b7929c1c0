#pragma once
// How a name sounds in Mandarin as Taiwan reads it: each character's reading
// in 注音 with its tone, its other readings (多音字), its 平仄; the name's tone
// pattern; whether two characters sound alike; and whether the name sounds
// like an unfortunate word. Each character is read by the rule of
// ReadingRule.h, from Unihan (UnihanTable.h) and libchewing (Chewing.h); a
// surname of several readings is read as a surname (SurnameReadings.h), and
// a given character by the reading of its gloss where the name characters'
// table gives one (NameCharacters.h: 朝 ㄓㄠ as in 朝陽, not ㄔㄠˊ).
//
// What libchewing gives is kept in the user's cache, where the program asks
// for it (the finder and norvessa-names), and read back by every program
// while libchewing and its data stay the same: typing every syllable in
// every tone takes a quarter of a second. The cache is read only where it is
// whole (a file of the user's own, its checksum right), and written whole
// through UserFiles.h.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Reading.h"
#include "SurnameReadings.h"
#include "TextBuffer.h"

namespace analysis {

// What the finder and norvessa-names may ask of a name's three tones.
enum class ToneRule {
    Any,
    AvoidSame,  // not all three the same tone
    Alternate,  // 平仄平 or 仄平仄
};
// Whether three tones follow the rule; a character with no reading cannot be
// shown to alternate, and is never the same as another.
bool FollowsToneRule(ToneRule rule, int surname, int first, int second);

// How a name sounds, looked up once: each character's reading (the
// surname's as a surname; null for none) and the unfortunate word it sounds
// like ("" for none).
struct NameSound {
    std::array<char32_t, 3> characters{};
    std::array<const CharacterReading *, 3> readings{};
    std::array<SoundKey, 3> keys{};  // the same readings' keys, where they have one
    std::size_t size = 0;
    std::string_view unfortunateWord;
    // The 台語 word it is heard as, "" for none: of a name's whole reading,
    // so found by its row (NameRow::Sound), not here.
    std::string_view taigiUnfortunateWord;

    int Tone(std::size_t at) const { return readings[at] ? keys[at].tone : 0; }
};

// One character's sound at its place in a name, looked up once: its reading
// (a surname's as a surname; null for none), a copy of that reading's key,
// and the syllables a pun hears in it (a surname both its readings, 0 for
// none). A run over many names keeps one for each character it meets.
struct CharacterSound {
    const CharacterReading *reading = nullptr;
    SoundKey key;
    std::array<int, 2> heard{};
};

// What was wrong with the cache, where it was not read.
enum class CacheProblem {
    None,          // read; or none there, or one of another libchewing or version: made anew without a word
    MadeAnew,      // damaged (cut, changed, a FIFO, a device, too large): made anew
    NotReplaced,   // damaged, and not made anew (a folder, a program that writes none, a write refused)
    OthersFile,    // another user's: left as it is, and not used
    OthersFolder,  // in another user's folder: no cache written there
};

class Readings {
public:
    // Loaded at the first call, once for the process; safe from any thread.
    // Without libchewing, Unihan's readings alone.
    static const Readings &Shared();
    // Whether Shared may write the cache; the analysis window never does.
    // Call before the first reading.
    static void WriteCache(bool write);
    // The cache's file: in $XDG_CACHE_HOME, else ~/.cache; none without either.
    static std::optional<std::filesystem::path> CachePath();

    // Read from that cache where it holds what libchewing gives now, else
    // from libchewing, then written there where asked.
    Readings(const std::optional<std::filesystem::path> &cache, bool writeCache);
    ~Readings();
    Readings(const Readings &) = delete;
    Readings &operator=(const Readings &) = delete;

    // Whether what libchewing gave came from the cache; why not, where one was there.
    bool FromCache() const;
    CacheProblem ProblemWithCache() const;
    // Shared's, once it is loaded (None before), as norvessa-names says it.
    static CacheProblem SharedCacheProblem();

    // Null for a character that neither source reads.
    const CharacterReading *Of(char32_t character) const;
    // The same, read as a surname.
    const CharacterReading *OfSurname(char32_t character) const;
    // The same, read as a given name reads it: by its gloss's reading, its
    // everyday one then among its others.
    const CharacterReading *OfGiven(char32_t character) const;
    // The readings of a name's characters, surname first.
    const CharacterReading *OfNamePart(char32_t character, std::size_t at) const {
        return at == 0 ? OfSurname(character) : OfGiven(character);
    }
    // The syllables a surname may be heard in, as a pun hears it: its reading
    // as a surname, then, where that differs, its character's everyday one
    // (仇 ㄑㄧㄡˊ, heard too as ㄔㄡˊ). 0 for none.
    std::array<int, 2> SurnameSyllables(char32_t surname) const;
    // The same syllable, tones ignored, as given names read them; never for
    // a character with no reading.
    bool SoundAlike(char32_t a, char32_t b) const;
    // A name of up to three characters, surname first.
    NameSound SoundOf(std::u32string_view name) const;
    // A character at that place of a name, 0 for the surname.
    CharacterSound SoundAt(char32_t character, std::size_t at) const;
    // The same name from its characters' sounds.
    NameSound SoundOf(std::u32string_view name, std::span<const CharacterSound> sounds) const;
    // The unfortunate word a name's characters sound like, "" for none.
    std::string_view UnfortunateWordOf(std::span<const CharacterSound *const> sounds) const;

    // The unfortunate word that two or three adjacent syllables of a name
    // sound like, tones ignored, in UTF-8; empty for none.
    std::string_view UnfortunateWord(std::u32string_view name) const;
    // A word's number: 0 for none, else 1 + its place in the word list.
    std::string_view UnfortunateWordOfNumber(int number) const;
    // Every word's syllables, by the word's number less 1.
    const std::vector<std::vector<int>> &UnfortunateWordSyllables() const;
    std::size_t UnfortunateWordCount() const;

    // How many syllables there are, numbered 1 up to that.
    int SyllableCount() const;
    // A syllable's 注音, for ordering: the order of 注音 is its code points'.
    const std::string &SyllableText(int syllable) const;

private:
    struct Data;
    std::unique_ptr<Data> data_;
    int WordOfSyllables(int a, int b, int c) const;
};

// How a name sounds as text: its readings, "ㄔㄣˊ ㄓˋ ㄏㄠˊ", "？" for a
// character with none; its tones, "2-4-2", and their 平仄, "平仄平"; its
// 多音字 with their other readings, "陳：ㄓㄣˋ", empty for none. Each is made
// of its characters' shares, one after another with these between them (the
// fields of NameFields.h put them together, the notes with CharacterNotes.h's).
inline constexpr std::string_view kBetweenReadings = " ", kBetweenTones = "-", kBetweenLevels;

// A character's share, from its reading's key (null for none): "ㄔㄣˊ"; "2"; "平".
template <typename Text>
void AppendReadingText(Text &out, const SoundKey *key) {
    out += key ? key->Text() : std::string_view("？");
}
template <typename Text>
void AppendToneText(Text &out, const SoundKey *key) {
    if (key)
        out += static_cast<char>('0' + key->tone);
    else
        out += std::string_view("？");
}
template <typename Text>
void AppendLevelText(Text &out, const SoundKey *key) {
    out += std::string_view(!key ? "？" : IsPing(key->tone) ? "平" : "仄");
}
// Its other readings, where it is a 多音字, "ㄓㄣˋ"; else empty.
inline std::string_view OtherReadingsText(const CharacterReading *reading, const SoundKey *key) {
    return reading && key && key->polyphonic ? std::string_view(reading->othersText) : std::string_view();
}
// A character's reading as a tooltip tells it: "陳：ㄔㄣˊ（又讀 ㄓㄣˋ）".
std::string CharacterReadingText(char32_t character, const CharacterReading &reading);

}  // namespace analysis
