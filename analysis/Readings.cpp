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
#include "ReadingsCache.h"
#include "UnfortunateWords.h"
#include "UnihanReadings.h"
#include "UnihanTable.h"
#include "UserFiles.h"

namespace analysis {
namespace {

// Indexed by tone. Tones 0 and 1 have no mark; the neutral tone, 5, is kept apart because its mark
// goes before the syllable, not after.
constexpr std::string_view kToneMarks[] = {"", "", "ˊ", "ˇ", "ˋ"};
constexpr std::string_view kNeutralMark = "˙";

using readings_cache::CacheKey;
using readings_cache::CacheWritten;
using readings_cache::DecodedReading;
using readings_cache::Encoded;
using readings_cache::kFlatEnd;
using readings_cache::Made;
using readings_cache::ReadCache;
using readings_cache::Tables;
using readings_cache::TablesOf;

std::atomic<bool> writeCache{false};
std::atomic<const Readings *> sharedReadings{nullptr};  // once loaded

// Each word as libchewing reads it: the first of its characters' readings
// that libchewing takes for the word; none where it takes none.
std::vector<Reading> WordReadings(Chewing &chewing, std::u32string_view word,
                                  const std::vector<std::vector<Reading>> &choices) {
    // One index a character, turned like an odometer with the last character fastest: with 2 and 3
    // choices the order is 0-0, 0-1, 0-2, 1-0, 1-1, 1-2. The first trial is thus each character's
    // own reading.
    std::vector<std::size_t> at(choices.size());
    for (bool more = true; more;) {
        std::vector<Reading> trial;
        for (std::size_t i = 0; i < choices.size(); ++i) {
            // A character without choices adds nothing, so the trial stays shorter than the word
            // and never reaches ReadsAs.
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
    // Starts at 2, since the empty marks of 0 and 1 would match every text. Text without a mark is
    // tone 1: "ㄇㄚˇ" gives ㄇㄚ and 3, "ㄇㄚ" gives ㄇㄚ and 1.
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
    // The count in the top bits keeps pairs and triples apart: 1, 2 gives 0x0002000100020000 and
    // 1, 2, 3 gives 0x0003000100020003. Each number gets 16 bits. As a c of 0 makes a pair, an
    // unknown third syllable has to be ruled out before the call.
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
            // The start and the listing fail together: the engine is dropped as well, so no words
            // are tried and the caller learns that libchewing was not used.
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
    // Sized even without the engine, for the constructor looks up each place; an empty entry sends
    // it to the characters' own readings.
    made.words.resize(UnfortunateWords().size());
    for (std::size_t place = 0; engine && place < made.words.size(); ++place) {
        const std::u32string word = Utf32FromUtf8(UnfortunateWords()[place]);
        std::vector<std::vector<Reading>> choices;
        for (const char32_t character : word) {
            std::vector<Reading> readings;
            if (const auto reading = characters.find(character); reading != characters.end()) {
                readings.push_back(reading->second.reading);
                readings.insert(readings.end(), reading->second.others.begin(), reading->second.others.end());
                // Offers that Unihan does not list are missing from others, yet libchewing may
                // take the word only with one of them, so they are tried after the rest.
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
    // The readings are moved out of the map here, so this must follow the words, which look them
    // up.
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
    // A relative or empty value counts as unset: XDG_CACHE_HOME=cache with HOME=/home/u gives
    // /home/u/.cache/norvessa/readings.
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
