#include "ReadingsCache.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <unordered_map>

#include "Checksum.h"
#include "Cp950.h"
#include "UnfortunateWords.h"
#include "UnihanReadings.h"

namespace analysis::readings_cache {
namespace {

// The cache: a line naming its format, the checksum of all that follows
// it on that line and after, and what the readings were made from
// ("norvessa-readings 6 0f3a… 6e3e…"); then one line a character,
// "4e00 ㄧ:1 ㄧˊ:2 ㄧˋ:4" (its reading first, then its others), and one a
// word, "w 0 ㄙ:3 ㄨㄤ:2"; then the same as flat tables (Tables, in the header),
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

void AppendReadings(std::string &text, const Reading &first, const std::vector<Reading> &rest) {
    const auto append = [&](const Reading &reading) { (((text += ' ') += reading.syllable) += ':') += static_cast<char>('0' + reading.tone); };
    append(first);
    for (const Reading &reading : rest) append(reading);
    text += '\n';
}

// A key as the tables keep it, for each character read through them.
static_assert(std::is_trivially_copyable_v<SoundKey> && std::is_standard_layout_v<SoundKey> && sizeof(SoundKey) == 16);

template <typename Value>
void AppendValues(std::string &out, std::span<const Value> values) {
    while (out.size() % alignof(std::uint64_t)) out += '\0';
    out.append(reinterpret_cast<const char *>(values.data()), values.size_bytes());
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

}  // namespace

std::string CacheKey(const std::string &chewing) {
    std::uint64_t sum = Checksum(unihan::kReadings, Checksum(chewing));
    for (const std::string_view word : UnfortunateWords()) sum = Checksum(word, sum);
    return Hex(sum);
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

std::optional<Reading> DecodedReading(std::string_view item) {
    if (item.size() < 3 || item[item.size() - 2] != ':' || item.back() < '1' || item.back() > '5') return std::nullopt;
    return Reading{std::string(item.substr(0, item.size() - 2)), item.back() - '0'};
}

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

}  // namespace analysis::readings_cache
