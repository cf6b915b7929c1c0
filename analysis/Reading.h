#pragma once
// A reading of a character in 注音 with its tone, and the readings that a
// character has: the one it is read by and its others (多音字).

#include <cstdint>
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
// "ㄔㄣˊ" or "˙ㄉㄜ" back into its syllable and tone.
Reading ParsedReading(std::string_view text);

// Tones 1 and 2 are 平, 3 and 4 仄; the neutral tone, short and unstressed, is
// counted 仄 with them. Whether a tone is 平; a tone of 0 (no reading) is neither.
inline bool IsPing(int tone) { return tone == 1 || tone == 2; }
inline bool IsZe(int tone) { return tone >= 3 && tone <= 5; }

// What a row of names reads of each character first, in one cache line.
struct alignas(64) CharacterReading {
    // As shown, made once: "ㄔㄣˊ", and the others' "ㄓㄣˋ", a space between.
    std::string text;
    int syllable = 0;  // the reading's syllable as a number, for comparing
    int tone = 0;      // the reading's tone
    std::vector<Reading> others;  // 多音字: its other readings; empty for most
    Reading reading;
    std::string othersText;
};

// What a row of names reads of a character's reading, small enough that the
// keys of every character stay in the cache: its syllable's number, its tone,
// whether it has others, and its text as shown.
struct SoundKey {
    std::uint16_t syllable = 0;
    std::uint8_t tone = 0;
    bool polyphonic = false;
    std::uint8_t size = 0;  // of text
    char text[11] = {};     // "ㄓㄨㄤˋ", the longest, is 11 bytes
    std::string_view Text() const { return {text, size}; }
};

}  // namespace analysis
