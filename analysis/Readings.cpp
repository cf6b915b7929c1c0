#include "Readings.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <cstddef>
#include <cstring>
#include <functional>
#include <map>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>

#include "Checksum.h"
#include "Chewing.h"
#include "Cp950.h"
#include "NameCharacters.h"
#include "ReadingRule.h"
#include "UnfortunateWords.h"
#include "UnihanReadings.h"
#include "UnihanTable.h"
#include "UserFiles.h"

namespace analysis {
namespace {

constexpr std::string_view kToneMarks[] = {"", "", "ˊ", "ˇ", "ˋ"};
constexpr std::string_view kNeutralMark = "˙";

// Characters up to here are read through a flat table: every ideograph
// Unihan or libchewing reads is below it.
constexpr char32_t kFlatEnd = 0x32400;

std::atomic<bool> writeCache{false};
std::atomic<const Readings *> sharedReadings{nullptr};  // once loaded

// Every character's readings and the readings under which each unfortunate
// word is heard, as the rule makes them from Unihan and libchewing.
struct Made {
    std::vector<std::pair<char32_t, CharacterReading>> characters;  // the reading and its others alone
    std::vector<std::vector<Reading>> words;                        // by the word's place in the list
};

// The cache: a line naming its format, the checksum of all that follows
// it on that line and after, and what the readings were made from
// ("norvessa-readings 6 0f3a… 6e3e…"); then one line a character,
// "4e00 ㄧ:1 ㄧˊ:2 ㄧˋ:4" (its reading first, then its others), and one a
// word, "w 0 ㄙ:3 ㄨㄤ:2"; then the same as flat tables (Tables below),
// which a program reads in place, making a character's reading from its line
// only when a name asks for it. An older format's is made anew.
constexpr std::string_view kCacheName = "norvessa-readings ", kCacheFormat = "norvessa-readings 6";
constexpr std::size_t kLargestCache = std::size_t{16} << 20;  // some fifteen times today's
// The format's name, a space, the checksum in hex and a space: then what it sums.
constexpr std::size_t kCacheHead = kCacheFormat.size() + 1 + 16 + 1;

std::string Hex(std::uint64_t number) {
    std::string text(16, '0');
    for (std::size_t at = text.size(); at-- > 0; number >>= 4) text[at] = "0123456789abcdef"[number & 15];
    return text;
}

// What the readings are made from: libchewing, Unihan's table and the words.
std::string CacheKey(const std::string &chewing) {
    std::uint64_t sum = Checksum(unihan::kReadings, Checksum(chewing));
    for (const std::string_view word : UnfortunateWords()) sum = Checksum(word, sum);
    return Hex(sum);
}

void AppendReadings(std::string &text, const Reading &first, const std::vector<Reading> &rest) {
    const auto append = [&](const Reading &reading) { (((text += ' ') += reading.syllable) += ':') += static_cast<char>('0' + reading.tone); };
    append(first);
    for (const Reading &reading : rest) append(reading);
    text += '\n';
}

// A key as the tables keep it, for each character read through them.
static_assert(std::is_trivially_copyable_v<SoundKey> && std::is_standard_layout_v<SoundKey> && sizeof(SoundKey) == 16);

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

template <typename Value>
void AppendValues(std::string &out, std::span<const Value> values) {
    while (out.size() % alignof(std::uint64_t)) out += '\0';
    out.append(reinterpret_cast<const char *>(values.data()), values.size_bytes());
}

std::string Encoded(const Made &made, const std::string &key) {
    std::string text = key + '\n';  // the checksum's, before it
    // Syllables numbered in the order of their 注音; some tens of thousands
    // of characters share about 1,400 of them.
    std::vector<std::string> syllables;
    for (const auto &[character, reading] : made.characters) syllables.push_back(reading.reading.syllable);
    std::sort(syllables.begin(), syllables.end());
    syllables.erase(std::unique(syllables.begin(), syllables.end()), syllables.end());
    const auto numberOf = [&](const std::string &syllable) {
        const auto found = std::lower_bound(syllables.begin(), syllables.end(), syllable);
        return found != syllables.end() && *found == syllable ? static_cast<std::uint16_t>(found - syllables.begin() + 1) : std::uint16_t{0};
    };
    std::vector<std::uint16_t> flat(kFlatEnd);
    std::vector<std::uint32_t> lines;
    std::vector<SoundKey> keys;
    std::unordered_map<char32_t, std::uint16_t> syllableOf;
    for (const auto &[character, reading] : made.characters) {
        char code[16];
        const std::size_t line = kCacheHead + text.size();
        text.append(code, std::to_chars(code, code + sizeof code, static_cast<std::uint32_t>(character), 16).ptr);
        AppendReadings(text, reading.reading, reading.others);
        if (character >= kFlatEnd || keys.size() == UINT16_MAX) continue;
        SoundKey &shown = keys.emplace_back();
        shown.syllable = numberOf(reading.reading.syllable);
        shown.tone = static_cast<std::uint8_t>(reading.reading.tone);
        shown.polyphonic = !reading.others.empty();
        shown.size = static_cast<std::uint8_t>(reading.reading.Text().copy(shown.text, sizeof shown.text));
        lines.push_back(static_cast<std::uint32_t>(line));
        flat[character] = static_cast<std::uint16_t>(keys.size());
        syllableOf.emplace(character, shown.syllable);
    }
    // Each word by the readings libchewing takes for it, else its characters' own.
    std::vector<std::uint32_t> wordEnds;
    std::vector<std::uint16_t> wordSyllables;
    for (std::size_t word = 0; word < made.words.size(); ++word) {
        text += "w " + std::to_string(word);
        if (made.words[word].empty()) {
            text += '\n';
            for (const char32_t character : Utf32FromUtf8(UnfortunateWords()[word])) {
                const auto found = syllableOf.find(character);
                wordSyllables.push_back(found == syllableOf.end() ? 0 : found->second);
            }
        } else {
            AppendReadings(text, made.words[word].front(), {made.words[word].begin() + 1, made.words[word].end()});
            for (const Reading &reading : made.words[word]) wordSyllables.push_back(numberOf(reading.syllable));
        }
        wordEnds.push_back(static_cast<std::uint32_t>(wordSyllables.size()));
    }
    std::string syllableText;
    std::vector<std::uint32_t> syllableEnds;
    syllableEnds.reserve(syllables.size());
    for (const std::string &syllable : syllables) syllableEnds.push_back(static_cast<std::uint32_t>((syllableText += syllable).size()));

    while ((kCacheHead + text.size()) % alignof(std::uint64_t)) text += '\0';
    const std::uint64_t tables = kCacheHead + text.size();
    const std::uint32_t counts[] = {static_cast<std::uint32_t>(keys.size()), static_cast<std::uint32_t>(syllables.size()),
                                    static_cast<std::uint32_t>(wordEnds.size()), static_cast<std::uint32_t>(wordSyllables.size()),
                                    static_cast<std::uint32_t>(syllableText.size())};
    // Each aligned from the file's start, as the tables start at a multiple of 8.
    std::string table;
    AppendValues(table, std::span<const std::uint32_t>(counts));
    AppendValues(table, std::span<const std::uint16_t>(flat));
    AppendValues(table, std::span<const std::uint32_t>(lines));
    AppendValues(table, std::span<const SoundKey>(keys));
    AppendValues(table, std::span<const std::uint32_t>(syllableEnds));
    AppendValues(table, std::span<const std::uint32_t>(wordEnds));
    AppendValues(table, std::span<const std::uint16_t>(wordSyllables));
    AppendValues(table, std::span<const char>(syllableText));
    AppendValues(table, std::span<const std::uint64_t>(&tables, 1));
    text += table;
    return std::string(kCacheFormat) + ' ' + Hex(Checksum(text)) + ' ' + text;
}

// "ㄙ:3" back into a reading; nothing where it is not one.
std::optional<Reading> DecodedReading(std::string_view item) {
    if (item.size() < 3 || item[item.size() - 2] != ':' || item.back() < '1' || item.back() > '5') return std::nullopt;
    return Reading{std::string(item.substr(0, item.size() - 2)), item.back() - '0'};
}

// How a cache's text stands: whole and made from that key; of another
// libchewing or an older format, made anew without a word; or damaged.
enum class Kept { Whole, Stale, Damaged };

Kept Checked(std::string_view text, const std::string &key) {
    if (!text.starts_with(kCacheName)) return Kept::Damaged;
    if (!text.starts_with(kCacheFormat) || text.substr(kCacheFormat.size(), 1) != " ") return Kept::Stale;
    text.remove_prefix(kCacheFormat.size() + 1);
    std::uint64_t sum = 0;
    const std::size_t digits = std::min<std::size_t>(text.size(), 16);
    const auto [end, error] = std::from_chars(text.data(), text.data() + digits, sum, 16);
    if (error != std::errc() || end != text.data() + 16 || text.substr(16, 1) != " ") return Kept::Damaged;
    text.remove_prefix(17);
    if (Checksum(text) != sum) return Kept::Damaged;
    if (!text.starts_with(key) || text.substr(key.size(), 1) != "\n") return Kept::Stale;
    return Kept::Whole;
}

// The tables of a whole cache, each checked to fit and to say nothing that
// a lookup would read past; nothing where they do not.
std::optional<Tables> TablesOf(std::string_view file) {
    std::uint64_t at = 0;
    if (file.size() < kCacheHead + 8 || reinterpret_cast<std::uintptr_t>(file.data()) % alignof(std::uint64_t)) return std::nullopt;
    const std::size_t end = file.size() - 8;
    std::memcpy(&at, file.data() + end, 8);
    if (at < kCacheHead || at > end || at % alignof(std::uint64_t)) return std::nullopt;
    Tables tables;
    tables.text = file.substr(0, static_cast<std::size_t>(at));
    bool fits = true;
    const auto take = [&](auto *type, std::uint64_t count) {
        using Value = std::remove_pointer_t<decltype(type)>;
        at = (at + alignof(std::uint64_t) - 1) / alignof(std::uint64_t) * alignof(std::uint64_t);
        if (!fits || at > end || count > (end - at) / sizeof(Value)) {
            fits = false;
            return std::span<const Value>();
        }
        const std::span<const Value> values(reinterpret_cast<const Value *>(file.data() + at), static_cast<std::size_t>(count));
        at += values.size_bytes();
        return values;
    };
    const std::span<const std::uint32_t> counts = take(static_cast<std::uint32_t *>(nullptr), 5);
    if (!fits) return std::nullopt;
    const std::uint32_t characters = counts[0], syllables = counts[1], words = counts[2];
    tables.flat = take(static_cast<std::uint16_t *>(nullptr), kFlatEnd);
    tables.lines = take(static_cast<std::uint32_t *>(nullptr), characters);
    const std::size_t keysAt = static_cast<std::size_t>((at + 7) / 8 * 8);
    const std::span<const SoundKey> keys = take(static_cast<SoundKey *>(nullptr), characters);
    tables.syllableEnds = take(static_cast<std::uint32_t *>(nullptr), syllables);
    tables.wordEnds = take(static_cast<std::uint32_t *>(nullptr), words);
    tables.wordSyllables = take(static_cast<std::uint16_t *>(nullptr), counts[3]);
    const std::span<const char> text = take(static_cast<char *>(nullptr), counts[4]);
    if (!fits || words != UnfortunateWords().size() || characters > UINT16_MAX) return std::nullopt;
    tables.syllableText = {text.data(), text.size()};
    // What each lookup relies on.
    const auto ascending = [](std::span<const std::uint32_t> ends, std::uint32_t last) {
        return std::is_sorted(ends.begin(), ends.end()) && (ends.empty() ? last == 0 : ends.back() == last);
    };
    if (!ascending(tables.syllableEnds, counts[4]) || !ascending(tables.wordEnds, counts[3])) return std::nullopt;
    if (std::any_of(tables.flat.begin(), tables.flat.end(), [&](std::uint16_t place) { return place > characters; }) ||
        std::any_of(tables.lines.begin(), tables.lines.end(), [&](std::uint32_t line) { return line >= tables.text.size(); }) ||
        std::any_of(tables.wordSyllables.begin(), tables.wordSyllables.end(), [&](std::uint16_t syllable) { return syllable > syllables; }))
        return std::nullopt;
    // A key's bytes, before any is read as one: a bool of 0 or 1, a tone, a syllable, a text that fits.
    for (std::size_t place = 0; place < characters; ++place) {
        const char *bytes = file.data() + keysAt + place * sizeof(SoundKey);
        std::uint16_t syllable = 0;
        std::memcpy(&syllable, bytes + offsetof(SoundKey, syllable), sizeof syllable);
        const auto byte = [&](std::size_t offset) { return static_cast<unsigned char>(bytes[offset]); };
        if (syllable == 0 || syllable > syllables || byte(offsetof(SoundKey, tone)) < 1 || byte(offsetof(SoundKey, tone)) > 5 ||
            byte(offsetof(SoundKey, polyphonic)) > 1 || byte(offsetof(SoundKey, size)) > sizeof(SoundKey::text))
            return std::nullopt;
    }
    tables.keys = keys;
    return tables;
}

// The cache, mapped, where it is whole, made from that key and its tables
// fit; else whether something is there that is damaged (NotReplaced, so
// far), or another user's.
std::optional<user_files::MappedFile> ReadCache(const std::filesystem::path &path, const std::string &key,
                                                CacheProblem &problem) {
    user_files::MappedFile read = user_files::MapOwn(path, kLargestCache);
    if (read.refusal == user_files::Refusal::OthersFile) problem = CacheProblem::OthersFile;
    if (read.refusal == user_files::Refusal::OthersFile || read.refusal == user_files::Refusal::Missing) return std::nullopt;
    // Anything else that is no whole cache, a FIFO or a file cut short alike, is damaged.
    const Kept kept = read.refusal == user_files::Refusal::None ? Checked(read.bytes, key) : Kept::Damaged;
    if (kept == Kept::Whole && TablesOf(read.bytes)) return read;
    if (kept != Kept::Stale) problem = CacheProblem::NotReplaced;
    return std::nullopt;
}

// The cache written anew where it may be: what is wrong with it now.
CacheProblem CacheWritten(const std::filesystem::path &path, const std::string &text, CacheProblem problem) {
    switch (user_files::MayWrite(path)) {
        case user_files::Refusal::OthersFile: return CacheProblem::OthersFile;
        case user_files::Refusal::OthersFolder: return CacheProblem::OthersFolder;
        case user_files::Refusal::Folder: return problem;  // no rename replaces it
        case user_files::Refusal::NotRegular: {
            // WriteWhole replaces a file alone: a FIFO, a device or a link to
            // one of the user's at the cache's name holds nothing, and goes first.
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
            break;
        }
        default: break;
    }
    user_files::RemoveLeftovers(path, std::chrono::minutes(1));  // of a write cut short
    return user_files::WriteWhole(path, text) && problem == CacheProblem::NotReplaced ? CacheProblem::MadeAnew : problem;
}

// Each word as libchewing reads it: the first of its characters' readings
// that libchewing takes for the word; none where it takes none.
std::vector<Reading> WordReadings(Chewing &chewing, std::u32string_view word,
                                  const std::vector<std::vector<Reading>> &choices) {
    std::vector<std::size_t> at(choices.size());
    for (bool more = true; more;) {
        std::vector<Reading> trial;
        for (std::size_t i = 0; i < choices.size(); ++i) {
            if (at[i] < choices[i].size()) trial.push_back(choices[i][at[i]]);
        }
        if (trial.size() == word.size() && chewing.ReadsAs(word, trial)) return trial;
        more = false;
        for (std::size_t i = choices.size(); i-- > 0;) {
            if (++at[i] < choices[i].size()) {
                more = true;
                break;
            }
            at[i] = 0;
        }
    }
    return {};
}

std::string OthersText(const std::vector<Reading> &others) {
    std::string text;
    for (const Reading &other : others) (text += text.empty() ? "" : " ") += other.Text();
    return text;
}

}  // namespace

Reading ParsedReading(std::string_view text) {
    if (text.starts_with(kNeutralMark)) return {std::string(text.substr(kNeutralMark.size())), 5};
    for (int tone = 2; tone <= 4; ++tone) {
        if (text.ends_with(kToneMarks[tone])) return {std::string(text.substr(0, text.size() - kToneMarks[tone].size())), tone};
    }
    return {std::string(text), 1};
}

std::string Reading::Text() const {
    if (tone == 5) return std::string(kNeutralMark) + syllable;
    return syllable + std::string(tone >= 1 && tone <= 4 ? kToneMarks[tone] : "");
}

bool FollowsToneRule(ToneRule rule, int surname, int first, int second) {
    switch (rule) {
        case ToneRule::Any: return true;
        case ToneRule::AvoidSame: return surname == 0 || surname != first || first != second;
        case ToneRule::Alternate:
            return (IsPing(surname) && IsZe(first) && IsPing(second)) || (IsZe(surname) && IsPing(first) && IsZe(second));
    }
    return true;
}

namespace {

// Each character's reading, in code order, made at its first use from the
// cache's tables and its line: a run reads a few thousand of some tens of
// thousands. Safe from any thread: two that make one at once keep the first.
class ReadingsByPlace {
public:
    using Make = std::function<CharacterReading(std::size_t place)>;
    ReadingsByPlace() = default;
    ReadingsByPlace(const ReadingsByPlace &) = delete;
    ReadingsByPlace &operator=(const ReadingsByPlace &) = delete;
    ~ReadingsByPlace() {
        for (std::atomic<CharacterReading *> &made : made_) delete made.load();
    }
    void Assign(std::size_t size, Make make) {
        made_ = std::vector<std::atomic<CharacterReading *>>(size);
        make_ = std::move(make);
    }
    std::size_t size() const { return made_.size(); }
    const CharacterReading &operator[](std::size_t place) const {
        if (const CharacterReading *made = made_[place].load(std::memory_order_acquire)) return *made;
        auto fresh = std::make_unique<CharacterReading>(make_(place));
        CharacterReading *first = nullptr;
        if (made_[place].compare_exchange_strong(first, fresh.get(), std::memory_order_acq_rel)) return *fresh.release();
        return *first;
    }

private:
    mutable std::vector<std::atomic<CharacterReading *>> made_;
    Make make_;
};

}  // namespace

struct Readings::Data {
    // The cache's bytes, mapped or made here, whose tables the rest read in place.
    std::shared_ptr<const void> mapping;
    std::string made;
    std::string_view cache;
    Tables tables;
    ReadingsByPlace readings;           // every character's, in code order
    std::span<const SoundKey> keys;     // theirs, in the same order
    std::span<const std::uint16_t> flat;  // by code point below kFlatEnd: 1 + its place in readings, 0 none
    // A character's reading at a place in names, where a name reads it
    // otherwise than everyday words.
    struct Own {
        CharacterReading reading;
        SoundKey key;
        char32_t character;
    };
    std::vector<Own> surnames;  // where a surname reads otherwise
    // A surname's own reading, where it reads otherwise than its character.
    const Own *SurnameOf(char32_t character) const {
        if (character < kFlatEnd && !surnameFlat[character]) return nullptr;
        for (const Own &surname : surnames) {
            if (surname.character == character) return &surname;
        }
        return nullptr;
    }
    std::vector<Own> givens;        // where a given name reads a character by its gloss, in code order
    std::vector<bool> givenFlat = std::vector<bool>(kFlatEnd);  // by code point: one of them
    const Own *GivenOf(char32_t character) const {
        if (character >= kFlatEnd || !givenFlat[character]) return nullptr;
        return &*std::lower_bound(givens.begin(), givens.end(), character,
                                  [](const Own &own, char32_t c) { return own.character < c; });
    }
    std::vector<std::string> syllables{std::string()};  // by number; 0 none
    std::vector<std::vector<int>> wordSyllables;
    std::unordered_map<std::uint64_t, int> words;  // word numbers by their syllables' key
    // By a word's first syllable, the second syllables of the words it
    // begins: most names begin none, and the lists of all 1,400 syllables
    // are small enough to stay in the nearest cache.
    std::vector<std::uint32_t> secondsAt;  // where each first syllable's list begins in seconds, then where the last ends
    std::vector<std::uint16_t> seconds;
    std::vector<std::uint64_t> secondsMarked;  // by first syllable: a bit for each second's number modulo 64
    std::vector<bool> surnameFlat = std::vector<bool>(kFlatEnd);  // by code point: a surname that reads otherwise
    bool BeginsWord(int a, int b) const {
        if (!a || !b) return false;
        const auto first = static_cast<std::size_t>(a);
        if (!(secondsMarked[first] >> (static_cast<unsigned>(b) % 64) & 1)) return false;
        return std::find(seconds.begin() + secondsAt[first], seconds.begin() + secondsAt[first + 1], b) !=
               seconds.begin() + secondsAt[first + 1];
    }
    bool fromCache = false;
    CacheProblem cacheProblem = CacheProblem::None;

    // Made in these steps, in this order, by Readings' constructor.
    void Load(const std::optional<std::filesystem::path> &cachePath, bool writeCacheToo);
    void ReadTables();
    void AddSurnames();
    void AddGivens();
    void IndexWords();
    // A character's everyday reading, null for none.
    const CharacterReading *Of(char32_t character) const;
    // A syllable's number, 0 for none.
    int NumberOf(const std::string &syllable) const;
    // A reading of names' own made whole from its reading and others, with its key.
    SoundKey Shown(CharacterReading &reading) const;
};

namespace {

// Two or three syllable numbers as one key; c 0 for two.
constexpr std::uint64_t KeyOf(int a, int b, int c) {
    return (c ? std::uint64_t{3} : std::uint64_t{2}) << 48 | static_cast<std::uint64_t>(static_cast<std::uint16_t>(a)) << 32 |
           static_cast<std::uint64_t>(static_cast<std::uint16_t>(b)) << 16 | static_cast<std::uint16_t>(c);
}

}  // namespace

namespace {

// Every reading by the rule, from Unihan and, where it starts, libchewing;
// with whether libchewing was there.
std::pair<Made, bool> MadeFromSources(bool chewing) {
    const std::unordered_map<char32_t, UnihanReading> unihan = ReadUnihan();
    std::optional<Chewing> engine;
    std::unordered_map<char32_t, std::vector<OfferedReading>> offered;
    if (chewing) {
        try {
            engine.emplace();
            offered = engine->Characters();
        } catch (const std::exception &) {
            engine.reset();  // Unihan's readings alone
            offered.clear();
        }
    }
    std::map<char32_t, CharacterReading> characters;  // in code order, as the cache lists them
    for (const auto &[character, reading] : unihan) {
        const auto found = offered.find(character);
        characters.emplace(character, Combined(character, &reading, found == offered.end() ? nullptr : &found->second));
    }
    for (const auto &[character, readings] : offered) {
        if (!unihan.count(character)) characters.emplace(character, Combined(character, nullptr, &readings));
    }

    // Each word as libchewing reads it: of every combination of its
    // characters' readings, their own first, the first that libchewing takes.
    Made made;
    made.words.resize(UnfortunateWords().size());
    for (std::size_t place = 0; engine && place < made.words.size(); ++place) {
        const std::u32string word = Utf32FromUtf8(UnfortunateWords()[place]);
        std::vector<std::vector<Reading>> choices;
        for (const char32_t character : word) {
            std::vector<Reading> readings;
            if (const auto reading = characters.find(character); reading != characters.end()) {
                readings.push_back(reading->second.reading);
                readings.insert(readings.end(), reading->second.others.begin(), reading->second.others.end());
                if (const auto found = offered.find(character); found != offered.end()) {
                    for (const OfferedReading &more : found->second) {
                        if (std::find(readings.begin(), readings.end(), more.reading) == readings.end())
                            readings.push_back(more.reading);
                    }
                }
            }
            choices.push_back(std::move(readings));
        }
        made.words[place] = WordReadings(*engine, word, choices);
    }
    made.characters.assign(std::make_move_iterator(characters.begin()), std::make_move_iterator(characters.end()));
    return {std::move(made), engine.has_value()};
}

}  // namespace

// The cache where it is whole and made from the same library, data and
// tables; else made anew, and kept where asked. Another user's cache is
// left as it is, and one that cannot be replaced is not used.
void Readings::Data::Load(const std::optional<std::filesystem::path> &cachePath, bool writeCacheToo) {
    const std::string identity = Chewing::Identity();
    const std::string key = CacheKey(identity);
    std::optional<user_files::MappedFile> kept;
    CacheProblem &problem = cacheProblem;
    if (cachePath && !identity.empty()) kept = ReadCache(*cachePath, key, problem);
    fromCache = kept.has_value();
    if (kept) {
        mapping = std::move(kept->mapping);
        cache = kept->bytes;
    } else {
        auto [fresh, withChewing] = MadeFromSources(!identity.empty());
        made = Encoded(fresh, key);
        if (withChewing && cachePath && writeCacheToo && problem != CacheProblem::OthersFile)
            problem = CacheWritten(*cachePath, made, problem);
        cache = made;  // read in place, as a program reads the cache
    }
}

// The tables of the cache's bytes, and each character's reading from them, made when first asked.
void Readings::Data::ReadTables() {
    std::optional<Tables> read = TablesOf(cache);
    if (!read) throw std::logic_error("readings made into tables that do not fit");
    const Tables &table = tables = *read;
    flat = table.flat;
    keys = table.keys;
    for (std::size_t number = 1; number <= table.syllableEnds.size(); ++number) syllables.emplace_back(table.Syllable(number));
    readings.Assign(table.keys.size(), [data = this](std::size_t place) {
        // Its reading from its key; its others from its line, after its code and reading.
        const SoundKey &key = data->keys[place];
        CharacterReading reading;
        reading.reading = {data->syllables[key.syllable], key.tone};
        std::string_view line = data->tables.Line(place);
        for (int skipped = 0; skipped < 2 && !line.empty(); ++skipped) {
            const std::size_t space = line.find(' ');
            line = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
        }
        while (!line.empty()) {
            const std::size_t space = line.find(' ');
            if (std::optional<Reading> other = DecodedReading(line.substr(0, space))) reading.others.push_back(std::move(*other));
            line = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
        }
        reading.syllable = key.syllable;
        reading.text = reading.reading.Text();
        reading.tone = key.tone;
        reading.othersText = OthersText(reading.others);
        return reading;
    });
}

const CharacterReading *Readings::Data::Of(char32_t character) const {
    if (character >= kFlatEnd) return nullptr;
    const std::uint16_t at = flat[character];
    return at ? &readings[at - 1u] : nullptr;
}

int Readings::Data::NumberOf(const std::string &syllable) const {
    const auto found = std::lower_bound(syllables.begin() + 1, syllables.end(), syllable);
    return found != syllables.end() && *found == syllable ? static_cast<int>(found - syllables.begin()) : 0;
}

SoundKey Readings::Data::Shown(CharacterReading &reading) const {
    reading.syllable = NumberOf(reading.reading.syllable);
    reading.text = reading.reading.Text();
    reading.tone = reading.reading.tone;
    reading.othersText = OthersText(reading.others);
    SoundKey key;
    key.syllable = static_cast<std::uint16_t>(reading.syllable);
    key.tone = static_cast<std::uint8_t>(reading.tone);
    key.polyphonic = !reading.others.empty();
    key.size = static_cast<std::uint8_t>(reading.text.copy(key.text, sizeof key.text));
    return key;
}

// A surname's reading, where it is one of the character's others.
void Readings::Data::AddSurnames() {
    for (const SurnameReading &surname : SurnameReadings()) {
        const CharacterReading *reading = Of(surname.character);
        if (!reading) continue;
        const auto other = std::find_if(reading->others.begin(), reading->others.end(),
                                        [&](const Reading &other) { return other.Text() == surname.reading; });
        if (other == reading->others.end()) continue;
        CharacterReading read = *reading;
        read.reading = *other;
        read.others.erase(read.others.begin() + (other - reading->others.begin()));
        read.others.insert(read.others.begin(), reading->reading);
        const SoundKey key = Shown(read);
        surnames.push_back({std::move(read), key, surname.character});
        if (surname.character < kFlatEnd) surnameFlat[surname.character] = true;
    }
}

// A given character's reading in names, where the table of name
// characters reads it by its gloss otherwise than everyday words: its
// everyday reading then the first of its others. Applied to what the
// cache holds, as the surnames are, so that the cache need not know it.
void Readings::Data::AddGivens() {
    for (const NameCharacter &row : NameCharacters()) {
        if (row.reading.empty() || row.character >= kFlatEnd) continue;
        const Reading named = ParsedReading(row.reading);
        if (!NumberOf(named.syllable)) continue;  // a syllable no character has
        CharacterReading read;
        if (const CharacterReading *reading = Of(row.character)) {
            if (reading->reading == named) continue;
            read = *reading;
            std::erase(read.others, named);
            read.others.insert(read.others.begin(), reading->reading);
        }
        read.reading = named;
        const SoundKey key = Shown(read);
        givens.push_back({std::move(read), key, row.character});
        givenFlat[row.character] = true;
    }
    std::sort(givens.begin(), givens.end(), [](const Own &a, const Own &b) { return a.character < b.character; });
}

// Each word by the readings libchewing takes for it, else its characters' own, as the tables keep them.
void Readings::Data::IndexWords() {
    std::vector<std::vector<std::uint16_t>> begun(syllables.size());
    for (std::size_t place = 0; place < UnfortunateWords().size(); ++place) {
        const std::uint32_t start = place > 0 ? tables.wordEnds[place - 1] : 0;
        const std::span<const std::uint16_t> numbers = tables.wordSyllables.subspan(start, tables.wordEnds[place] - start);
        const std::vector<int> word(numbers.begin(), numbers.end());
        wordSyllables.push_back(word);
        if (std::find(word.begin(), word.end(), 0) != word.end() || word.size() < 2 || word.size() > 3) continue;
        words.emplace(KeyOf(word[0], word[1], word.size() == 3 ? word[2] : 0), static_cast<int>(wordSyllables.size()));
        begun[static_cast<std::size_t>(word[0])].push_back(static_cast<std::uint16_t>(word[1]));
    }
    secondsAt.reserve(begun.size() + 1);
    secondsMarked.reserve(begun.size());
    for (const std::vector<std::uint16_t> &following : begun) {
        secondsAt.push_back(static_cast<std::uint32_t>(seconds.size()));
        seconds.insert(seconds.end(), following.begin(), following.end());
        std::uint64_t &marked = secondsMarked.emplace_back();
        for (const std::uint16_t second : following) marked |= std::uint64_t{1} << (second % 64);
    }
    secondsAt.push_back(static_cast<std::uint32_t>(seconds.size()));
}

Readings::Readings(const std::optional<std::filesystem::path> &cache, bool writeCacheToo)
    : data_(std::make_unique<Data>()) {
    data_->Load(cache, writeCacheToo);
    data_->ReadTables();
    data_->AddSurnames();
    data_->AddGivens();
    data_->IndexWords();
}

Readings::~Readings() = default;

void Readings::WriteCache(bool write) { writeCache = write; }

std::optional<std::filesystem::path> Readings::CachePath() {
    const char *cache = std::getenv("XDG_CACHE_HOME");
    const char *home = std::getenv("HOME");
    std::filesystem::path folder;
    if (cache && *cache == '/')
        folder = cache;
    else if (home && *home == '/')
        folder = std::filesystem::path(home) / ".cache";
    else
        return std::nullopt;
    return folder / "norvessa" / "readings";
}

const Readings &Readings::Shared() {
    static const Readings &readings = []() -> const Readings & {
        static const Readings loaded(CachePath(), writeCache);
        sharedReadings = &loaded;
        return loaded;
    }();
    return readings;
}

CacheProblem Readings::SharedCacheProblem() {
    const Readings *readings = sharedReadings;
    return readings ? readings->ProblemWithCache() : CacheProblem::None;
}

bool Readings::FromCache() const { return data_->fromCache; }
CacheProblem Readings::ProblemWithCache() const { return data_->cacheProblem; }

const CharacterReading *Readings::Of(char32_t character) const { return data_->Of(character); }

const CharacterReading *Readings::OfSurname(char32_t character) const {
    const Data::Own *surname = data_->SurnameOf(character);
    return surname ? &surname->reading : Of(character);
}

const CharacterReading *Readings::OfGiven(char32_t character) const {
    const Data::Own *given = data_->GivenOf(character);
    return given ? &given->reading : Of(character);
}

bool Readings::SoundAlike(char32_t a, char32_t b) const {
    const CharacterReading *x = OfGiven(a), *y = OfGiven(b);
    return x && y && x->syllable == y->syllable;
}

int Readings::WordOfSyllables(int a, int b, int c) const {
    if (!a || !b) return 0;
    const auto found = data_->words.find(KeyOf(a, b, c));
    return found == data_->words.end() ? 0 : found->second;
}

std::string_view Readings::UnfortunateWordOfNumber(int number) const {
    return number >= 1 && static_cast<std::size_t>(number) <= UnfortunateWords().size()
               ? UnfortunateWords()[static_cast<std::size_t>(number - 1)]
               : std::string_view();
}

CharacterSound Readings::SoundAt(char32_t character, std::size_t at) const {
    CharacterSound sound;
    const SoundKey *key = nullptr;
    if (const Data::Own *own = at == 0 ? data_->SurnameOf(character) : data_->GivenOf(character)) {
        sound.reading = &own->reading;
        key = &own->key;
    } else if (const std::uint16_t place = character < kFlatEnd ? data_->flat[character] : 0) {
        sound.reading = &data_->readings[place - 1u];
        key = &data_->keys[place - 1u];
    }
    if (key) sound.key = *key;
    // A surname read otherwise as a surname is heard in both readings.
    if (at == 0)
        sound.heard = SurnameSyllables(character);
    else
        sound.heard[0] = key ? key->syllable : 0;
    return sound;
}

NameSound Readings::SoundOf(std::u32string_view name) const {
    std::array<CharacterSound, 3> sounds;
    const std::size_t size = std::min(name.size(), sounds.size());
    for (std::size_t at = 0; at < size; ++at) sounds[at] = SoundAt(name[at], at);
    return SoundOf(name, {sounds.data(), size});
}

NameSound Readings::SoundOf(std::u32string_view name, std::span<const CharacterSound> sounds) const {
    NameSound sound;
    sound.size = std::min({name.size(), sound.characters.size(), sounds.size()});
    std::array<const CharacterSound *, 3> each{};
    for (std::size_t at = 0; at < sound.size; ++at) {
        sound.characters[at] = name[at];
        sound.readings[at] = sounds[at].reading;
        sound.keys[at] = sounds[at].key;
        each[at] = &sounds[at];
    }
    sound.unfortunateWord = UnfortunateWordOf({each.data(), sound.size});
    return sound;
}

std::string_view Readings::UnfortunateWordOf(std::span<const CharacterSound *const> sounds) const {
    const std::size_t size = std::min<std::size_t>(sounds.size(), 3);
    int syllables[3] = {};
    for (std::size_t at = 0; at < size; ++at) syllables[at] = sounds[at]->heard[0];
    // The whole name first, then its pairs in order; most names begin no word.
    int number = 0;
    const std::array<int, 2> surnames = size > 0 ? sounds[0]->heard : std::array<int, 2>{};
    for (std::size_t reading = 0; reading < surnames.size() && !number; ++reading) {
        if (reading > 0 && !surnames[reading]) break;
        syllables[0] = surnames[reading];
        if (size == 3 && syllables[2] && data_->BeginsWord(syllables[0], syllables[1]))
            number = WordOfSyllables(syllables[0], syllables[1], syllables[2]);
        for (std::size_t at = 0; !number && at + 2 <= size; ++at) {
            if (data_->BeginsWord(syllables[at], syllables[at + 1])) number = WordOfSyllables(syllables[at], syllables[at + 1], 0);
        }
    }
    return UnfortunateWordOfNumber(number);
}

std::array<int, 2> Readings::SurnameSyllables(char32_t surname) const {
    std::array<int, 2> syllables{};
    const Data::Own *own = data_->SurnameOf(surname);
    const std::uint16_t place = surname < kFlatEnd ? data_->flat[surname] : 0;
    const int everyday = place ? data_->keys[place - 1u].syllable : 0;
    syllables[0] = own ? own->key.syllable : everyday;
    if (own && everyday != syllables[0]) syllables[1] = everyday;
    return syllables;
}

std::string_view Readings::UnfortunateWord(std::u32string_view name) const { return SoundOf(name).unfortunateWord; }

const std::vector<std::vector<int>> &Readings::UnfortunateWordSyllables() const { return data_->wordSyllables; }
std::size_t Readings::UnfortunateWordCount() const { return data_->wordSyllables.size(); }
int Readings::SyllableCount() const { return static_cast<int>(data_->syllables.size()) - 1; }
const std::string &Readings::SyllableText(int syllable) const { return data_->syllables[static_cast<std::size_t>(syllable)]; }

std::string CharacterReadingText(char32_t character, const CharacterReading &reading) {
    std::string text = Utf8(character) + "：" + reading.text;
    if (!reading.others.empty()) text += "（又讀 " + reading.othersText + "）";
    return text;
}

}  // namespace analysis
