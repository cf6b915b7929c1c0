#pragma once
// The readings cache's file, which Readings reads in place or makes anew:
// what the readings were made from, then the readings as lines and as flat
// tables (the lines' layout in ReadingsCache.cpp, the tables' below).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Readings.h"
#include "UserFiles.h"

namespace analysis::readings_cache {

// Characters up to here are read through a flat table: every ideograph
// Unihan or libchewing reads is below it.
inline constexpr char32_t kFlatEnd = 0x32400;

// Every character's readings and the readings under which each unfortunate
// word is heard, as the rule makes them from Unihan and libchewing.
struct Made {
    std::vector<std::pair<char32_t, CharacterReading>> characters;  // the reading and its others alone
    std::vector<std::vector<Reading>> words;                        // by the word's place in the list
};

// The cache's tables, after its lines, each where it may be read in place
// (the file is mapped at a page, so each stands at its alignment from its
// start); the file's last 8 bytes say where the first stands.
//   counts: characters, syllables, words, the words' syllables, the syllables' bytes (5 words)
//   flat: by code point below kFlatEnd, 1 + the character's place, 0 none (16 bits each)
//   lines: each character's line, from the file's start (32 bits)
//   keys: each character's SoundKey
//   syllables: where each syllable's 注音 ends in their text (32 bits), numbered from 1 in the order of their 注音
//   words: where each word's syllables end (32 bits), and those syllables (16 bits)
//   the syllables' text
struct Tables {
    std::span<const std::uint16_t> flat;
    std::span<const std::uint32_t> lines;
    std::span<const SoundKey> keys;
    std::span<const std::uint32_t> syllableEnds, wordEnds;
    std::span<const std::uint16_t> wordSyllables;
    std::string_view syllableText;
    std::string_view text;  // the file up to the tables, where the lines stand

    std::string_view Syllable(std::size_t number) const {
        const std::uint32_t start = number > 1 ? syllableEnds[number - 2] : 0;
        return syllableText.substr(start, syllableEnds[number - 1] - start);
    }
    // The line of a character's place, without its line end.
    std::string_view Line(std::size_t place) const {
        const std::string_view line = text.substr(lines[place]);
        return line.substr(0, line.find('\n'));
    }
};

// What the readings are made from: libchewing, Unihan's table and the words.
std::string CacheKey(const std::string &chewing);
// The cache's whole text, made from that key.
std::string Encoded(const Made &made, const std::string &key);
// "ㄙ:3" back into a reading; nothing where it is not one.
std::optional<Reading> DecodedReading(std::string_view item);
// The tables of a whole cache, each checked to fit and to say nothing that
// a lookup would read past; nothing where they do not.
std::optional<Tables> TablesOf(std::string_view file);
// The cache, mapped, where it is whole, made from that key and its tables
// fit; else whether something is there that is damaged (NotReplaced, so
// far), or another user's.
std::optional<user_files::MappedFile> ReadCache(const std::filesystem::path &path, const std::string &key,
                                                CacheProblem &problem);
// The cache written anew where it may be: what is wrong with it now.
CacheProblem CacheWritten(const std::filesystem::path &path, const std::string &text, CacheProblem problem);

}  // namespace analysis::readings_cache
