#include "Readings.h"

#include <chewing.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>

#include "Cp950.h"
#include "SharedLibrary.h"
#include "UnfortunateWords.h"
#include "UnihanReadings.h"

namespace analysis {
namespace {

constexpr std::string_view kToneMarks[] = {"", "", "ˊ", "ˇ", "ˋ"};
constexpr std::string_view kNeutralMark = "˙";

// "ㄔㄣˊ" or "˙ㄉㄜ" back into its syllable and tone.
Reading ParsedReading(std::string_view text) {
    if (text.starts_with(kNeutralMark)) return {std::string(text.substr(kNeutralMark.size())), 5};
    for (int tone = 2; tone <= 4; ++tone) {
        if (text.ends_with(kToneMarks[tone])) return {std::string(text.substr(0, text.size() - kToneMarks[tone].size())), tone};
    }
    return {std::string(text), 1};
}

struct UnihanReading {
    Reading chosen;
    std::vector<Reading> listed;  // the chosen one among them
};

std::unordered_map<char32_t, UnihanReading> ReadUnihan() {
    std::unordered_map<char32_t, UnihanReading> readings;
    const std::string_view table = unihan::kReadings;
    for (std::size_t at = 0; at < table.size();) {
        std::size_t end = table.find('\n', at);
        if (end == std::string_view::npos) end = table.size();
        const std::string_view line = table.substr(at, end - at);
        at = end + 1;
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) continue;
        const auto code = static_cast<char32_t>(std::stoul(std::string(line.substr(0, tab)), nullptr, 16));
        std::string_view rest = line.substr(tab + 1);
        const std::size_t second = rest.find('\t');
        UnihanReading &reading = readings[code];
        reading.chosen = ParsedReading(rest.substr(0, second));
        reading.listed.push_back(reading.chosen);
        if (second == std::string_view::npos) continue;
        for (rest = rest.substr(second + 1); !rest.empty();) {
            const std::size_t space = rest.find(' ');
            reading.listed.push_back(ParsedReading(rest.substr(0, space)));
            rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
        }
    }
    return readings;
}

// libchewing, opened when readings are first needed, through its C interface:
// every syllable its standard keyboard accepts is typed with each tone, and
// the characters it offers for it listed in its order.
class Chewing {
public:
    struct Offered {
        Reading reading;
        int rank;  // the character's place among those the reading offers, 0 first
    };

    Chewing() : library_(NORVESSA_CHEWING_SONAME) {
        const auto new2 = library_.Symbol<decltype(&chewing_new2)>("chewing_new2");
        delete_ = library_.Symbol<decltype(&chewing_delete)>("chewing_delete");
        reset_ = library_.Symbol<decltype(&chewing_Reset)>("chewing_Reset");
        key_ = library_.Symbol<decltype(&chewing_handle_Default)>("chewing_handle_Default");
        space_ = library_.Symbol<decltype(&chewing_handle_Space)>("chewing_handle_Space");
        home_ = library_.Symbol<decltype(&chewing_handle_Home)>("chewing_handle_Home");
        down_ = library_.Symbol<decltype(&chewing_handle_Down)>("chewing_handle_Down");
        length_ = library_.Symbol<decltype(&chewing_buffer_Len)>("chewing_buffer_Len");
        buffer_ = library_.Symbol<decltype(&chewing_buffer_String_static)>("chewing_buffer_String_static");
        enumerate_ = library_.Symbol<decltype(&chewing_cand_Enumerate)>("chewing_cand_Enumerate");
        hasNext_ = library_.Symbol<decltype(&chewing_cand_hasNext)>("chewing_cand_hasNext");
        candidate_ = library_.Symbol<decltype(&chewing_cand_String_static)>("chewing_cand_String_static");
        const auto symbolLength = library_.Symbol<decltype(&chewing_set_maxChiSymbolLen)>("chewing_set_maxChiSymbolLen");
        // User phrases are never learnt here: kept in memory, never in the user's files.
        context_ = new2(nullptr, ":memory:", nullptr, nullptr);
        if (!context_) throw std::runtime_error("libchewing cannot start");
        symbolLength(context_, 16);
    }
    ~Chewing() { delete_(context_); }
    Chewing(const Chewing &) = delete;
    Chewing &operator=(const Chewing &) = delete;

    // Every character's readings, in the order the keyboard reaches them.
    std::unordered_map<char32_t, std::vector<Offered>> Characters() {
        // The standard (大千) keyboard's keys for the initials, medials, finals and tones.
        static constexpr std::string_view kInitialKeys = "1qaz2wsxedcrfv5tgbyhn";
        static constexpr std::string_view kInitials = "ㄅㄆㄇㄈㄉㄊㄋㄌㄍㄎㄏㄐㄑㄒㄓㄔㄕㄖㄗㄘㄙ";
        static constexpr std::string_view kMedialKeys = "ujm";
        static constexpr std::string_view kMedials = "ㄧㄨㄩ";
        static constexpr std::string_view kFinalKeys = "8ik,9ol.0p;/-";
        static constexpr std::string_view kFinals = "ㄚㄛㄜㄝㄞㄟㄠㄡㄢㄣㄤㄥㄦ";
        static constexpr std::string_view kToneKeys = " 6347";  // tones 1 to 5
        const auto symbol = [](std::string_view symbols, int index) {
            return index < 0 ? std::string() : std::string(symbols.substr(static_cast<std::size_t>(index) * 3, 3));
        };
        std::unordered_map<char32_t, std::vector<Offered>> characters;
        for (int initial = -1; initial < static_cast<int>(kInitialKeys.size()); ++initial) {
            for (int medial = -1; medial < static_cast<int>(kMedialKeys.size()); ++medial) {
                for (int final = -1; final < static_cast<int>(kFinalKeys.size()); ++final) {
                    if (initial < 0 && medial < 0 && final < 0) continue;
                    std::string keys;
                    if (initial >= 0) keys += kInitialKeys[static_cast<std::size_t>(initial)];
                    if (medial >= 0) keys += kMedialKeys[static_cast<std::size_t>(medial)];
                    if (final >= 0) keys += kFinalKeys[static_cast<std::size_t>(final)];
                    const std::string syllable = symbol(kInitials, initial) + symbol(kMedials, medial) + symbol(kFinals, final);
                    for (int tone = 1; tone <= 5; ++tone) {
                        const std::string typed = keys + kToneKeys[static_cast<std::size_t>(tone - 1)];
                        int rank = 0;
                        for (const char32_t character : Offer(typed)) {
                            characters[character].push_back({{syllable, tone}, rank++});
                        }
                        keys_[Reading{syllable, tone}.Text()] = typed;
                    }
                }
            }
        }
        return characters;
    }

    // Whether libchewing reads the word so: it offers the word for those
    // syllables, or turns them into it.
    bool ReadsAs(std::u32string_view word, const std::vector<Reading> &readings) {
        reset_(context_);
        for (const Reading &reading : readings) {
            const auto keys = keys_.find(reading.Text());
            if (keys == keys_.end()) return false;
            Type(keys->second);
        }
        if (length_(context_) != static_cast<int>(word.size())) return false;
        if (Utf32FromUtf8(buffer_(context_)) == word) return true;
        home_(context_);
        down_(context_);
        enumerate_(context_);
        while (hasNext_(context_)) {
            if (Utf32FromUtf8(candidate_(context_)) == word) return true;
        }
        return false;
    }

private:
    void Type(const std::string &keys) {
        for (const char key : keys) {
            if (key == ' ')
                space_(context_);
            else
                key_(context_, key);
        }
    }

    // The ideographs offered for one syllable and tone; none where the keyboard refuses them.
    std::vector<char32_t> Offer(const std::string &keys) {
        reset_(context_);
        Type(keys);
        std::vector<char32_t> offered;
        if (length_(context_) != 1) return offered;
        down_(context_);
        enumerate_(context_);
        while (hasNext_(context_)) {
            const std::u32string candidate = Utf32FromUtf8(candidate_(context_));
            if (candidate.size() == 1 && u_hasBinaryProperty(static_cast<UChar32>(candidate[0]), UCHAR_IDEOGRAPHIC))
                offered.push_back(candidate[0]);
        }
        return offered;
    }

    SharedLibrary library_;
    ChewingContext *context_ = nullptr;
    decltype(&chewing_delete) delete_;
    decltype(&chewing_Reset) reset_;
    decltype(&chewing_handle_Default) key_;
    decltype(&chewing_handle_Space) space_;
    decltype(&chewing_handle_Home) home_;
    decltype(&chewing_handle_Down) down_;
    decltype(&chewing_buffer_Len) length_;
    decltype(&chewing_buffer_String_static) buffer_;
    decltype(&chewing_cand_Enumerate) enumerate_;
    decltype(&chewing_cand_hasNext) hasNext_;
    decltype(&chewing_cand_String_static) candidate_;
    std::unordered_map<std::string, std::string> keys_;  // a reading's keys, by its text
};

// The reading of a character by the rule at the head of Readings.h.
CharacterReading Combined(const UnihanReading *unihan, const std::vector<Chewing::Offered> *offered) {
    CharacterReading combined;
    const Chewing::Offered *best = nullptr;
    if (offered) {
        const auto earlier = [](const Chewing::Offered *x, const Chewing::Offered &y) { return !x || y.rank < x->rank; };
        for (const Chewing::Offered &reading : *offered) {
            if (unihan && reading.reading.syllable == unihan->chosen.syllable && earlier(best, reading)) best = &reading;
        }
        if (!best) {
            for (const Chewing::Offered &reading : *offered) {
                if (earlier(best, reading)) best = &reading;
            }
        }
    }
    if (best)
        combined.reading = best->reading;
    else if (unihan)
        combined.reading = unihan->chosen;
    if (offered && unihan) {
        for (const Chewing::Offered &reading : *offered) {
            const bool listed = std::find(unihan->listed.begin(), unihan->listed.end(), reading.reading) != unihan->listed.end();
            const bool seen = reading.reading == combined.reading ||
                              std::find(combined.others.begin(), combined.others.end(), reading.reading) != combined.others.end();
            if (listed && !seen) combined.others.push_back(reading.reading);
        }
    }
    return combined;
}

// Up to three syllable numbers as one key.
std::uint64_t KeyOf(const std::vector<int> &syllables) {
    std::uint64_t key = syllables.size();
    for (const int syllable : syllables) key = key << 16 | static_cast<std::uint16_t>(syllable);
    return key;
}

}  // namespace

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

const std::vector<SurnameReading> &SurnameReadings() {
    // As the Ministry of Education's dictionaries read these surnames.
    static const std::vector<SurnameReading> surnames = {
        {U'沈', "ㄕㄣˇ"}, {U'曾', "ㄗㄥ"},   {U'單', "ㄕㄢˋ"}, {U'解', "ㄒㄧㄝˋ"}, {U'區', "ㄡ"},
        {U'仇', "ㄑㄧㄡˊ"}, {U'查', "ㄓㄚ"}, {U'樂', "ㄩㄝˋ"}, {U'朴', "ㄆㄧㄠˊ"}, {U'繁', "ㄆㄛˊ"},
        {U'蓋', "ㄍㄜˇ"}, {U'紀', "ㄐㄧˇ"}, {U'任', "ㄖㄣˊ"}, {U'華', "ㄏㄨㄚˋ"}, {U'燕', "ㄧㄢ"},
        {U'員', "ㄩㄣˋ"}, {U'覃', "ㄑㄧㄣˊ"}, {U'翟', "ㄓㄞˊ"}, {U'召', "ㄕㄠˋ"}, {U'宓', "ㄈㄨˊ"},
        {U'秘', "ㄅㄧˋ"},
    };
    return surnames;
}

struct Readings::Data {
    std::unordered_map<char32_t, CharacterReading> characters;
    std::unordered_map<char32_t, CharacterReading> surnames;  // where a surname reads otherwise
    std::vector<std::string> syllables{std::string()};  // by number; 0 none
    std::vector<std::vector<int>> wordSyllables;
    std::unordered_map<std::uint64_t, int> words;  // word numbers by their syllables' key
};

Readings::Readings() : data_(std::make_unique<Data>()) {
    const std::unordered_map<char32_t, UnihanReading> unihan = ReadUnihan();
    std::optional<Chewing> chewing;
    std::unordered_map<char32_t, std::vector<Chewing::Offered>> offered;
    try {
        chewing.emplace();
        offered = chewing->Characters();
    } catch (const std::exception &) {
        chewing.reset();  // Unihan's readings alone
    }
    for (const auto &[character, reading] : unihan) {
        const auto found = offered.find(character);
        data_->characters.emplace(character, Combined(&reading, found == offered.end() ? nullptr : &found->second));
    }
    for (const auto &[character, readings] : offered) {
        if (!unihan.count(character)) data_->characters.emplace(character, Combined(nullptr, &readings));
    }

    // Syllables numbered in the order of their 注音.
    std::map<std::string, int> numbers;
    for (const auto &[character, reading] : data_->characters) numbers.emplace(reading.reading.syllable, 0);
    for (auto &[syllable, number] : numbers) {
        number = static_cast<int>(data_->syllables.size());
        data_->syllables.push_back(syllable);
    }
    for (auto &[character, reading] : data_->characters) reading.syllable = numbers[reading.reading.syllable];

    // A surname's reading, where it is one of the character's others.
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
        const auto number = numbers.find(read.reading.syllable);
        read.syllable = number == numbers.end() ? 0 : number->second;
        data_->surnames.emplace(surname.character, std::move(read));
    }

    // Each word as libchewing reads it: the first of its characters' readings
    // that libchewing takes for the word, else their own readings.
    for (const std::string_view utf8 : UnfortunateWords()) {
        const std::u32string word = Utf32FromUtf8(utf8);
        std::vector<std::vector<Reading>> choices;
        for (const char32_t character : word) {
            const CharacterReading *reading = Of(character);
            std::vector<Reading> readings;
            if (reading) {
                readings.push_back(reading->reading);
                readings.insert(readings.end(), reading->others.begin(), reading->others.end());
                if (const auto found = offered.find(character); found != offered.end()) {
                    for (const Chewing::Offered &more : found->second) {
                        if (std::find(readings.begin(), readings.end(), more.reading) == readings.end())
                            readings.push_back(more.reading);
                    }
                }
            }
            choices.push_back(readings);
        }
        std::vector<Reading> chosen;
        chosen.reserve(choices.size());
        for (const std::vector<Reading> &readings : choices) chosen.push_back(readings.empty() ? Reading() : readings[0]);
        if (chewing) {
            // Every combination, the characters' own readings first.
            std::vector<std::size_t> at(choices.size());
            for (bool more = true; more;) {
                std::vector<Reading> trial;
                for (std::size_t i = 0; i < choices.size(); ++i) {
                    if (at[i] < choices[i].size()) trial.push_back(choices[i][at[i]]);
                }
                if (trial.size() == word.size() && chewing->ReadsAs(word, trial)) {
                    chosen = trial;
                    break;
                }
                more = false;
                for (std::size_t i = choices.size(); i-- > 0;) {
                    if (++at[i] < choices[i].size()) {
                        more = true;
                        break;
                    }
                    at[i] = 0;
                }
            }
        }
        std::vector<int> syllables;
        for (const Reading &reading : chosen) {
            const auto number = numbers.find(reading.syllable);
            syllables.push_back(number == numbers.end() ? 0 : number->second);
        }
        data_->wordSyllables.push_back(syllables);
        if (std::find(syllables.begin(), syllables.end(), 0) == syllables.end())
            data_->words.emplace(KeyOf(syllables), static_cast<int>(data_->wordSyllables.size()));
    }
}

Readings::~Readings() = default;

const Readings &Readings::Shared() {
    static const Readings readings;
    return readings;
}

const CharacterReading *Readings::Of(char32_t character) const {
    const auto found = data_->characters.find(character);
    return found == data_->characters.end() ? nullptr : &found->second;
}

const CharacterReading *Readings::OfSurname(char32_t character) const {
    const auto found = data_->surnames.find(character);
    return found == data_->surnames.end() ? Of(character) : &found->second;
}

bool Readings::SoundAlike(char32_t a, char32_t b) const {
    const CharacterReading *x = Of(a), *y = Of(b);
    return x && y && x->syllable == y->syllable;
}

int Readings::UnfortunateWordNumber(const std::vector<int> &syllables) const {
    if (std::find(syllables.begin(), syllables.end(), 0) != syllables.end()) return 0;
    const auto found = data_->words.find(KeyOf(syllables));
    return found == data_->words.end() ? 0 : found->second;
}

std::string_view Readings::UnfortunateWordOfNumber(int number) const {
    return number >= 1 && static_cast<std::size_t>(number) <= UnfortunateWords().size()
               ? UnfortunateWords()[static_cast<std::size_t>(number - 1)]
               : std::string_view();
}

std::string_view Readings::UnfortunateWord(std::u32string_view name) const {
    std::vector<int> syllables;
    for (std::size_t at = 0; at < name.size(); ++at) {
        const CharacterReading *reading = OfNamePart(name[at], at);
        syllables.push_back(reading ? reading->syllable : 0);
    }
    // The whole name first, then its pairs in order.
    for (const std::size_t length : {std::size_t{3}, std::size_t{2}}) {
        for (std::size_t at = 0; at + length <= syllables.size(); ++at) {
            const int number = UnfortunateWordNumber({syllables.begin() + static_cast<std::ptrdiff_t>(at),
                                                      syllables.begin() + static_cast<std::ptrdiff_t>(at + length)});
            if (number) return UnfortunateWordOfNumber(number);
        }
    }
    return {};
}

const std::vector<std::vector<int>> &Readings::UnfortunateWordSyllables() const { return data_->wordSyllables; }
std::size_t Readings::UnfortunateWordCount() const { return data_->wordSyllables.size(); }
int Readings::SyllableCount() const { return static_cast<int>(data_->syllables.size()) - 1; }
const std::string &Readings::SyllableText(int syllable) const { return data_->syllables[static_cast<std::size_t>(syllable)]; }

namespace {

template <typename Each>
std::string Joined(std::u32string_view name, std::string_view separator, Each each) {
    std::string text;
    for (std::size_t at = 0; at < name.size(); ++at) {
        if (at) text += separator;
        const CharacterReading *reading = Readings::Shared().OfNamePart(name[at], at);
        text += reading ? each(*reading) : std::string("？");
    }
    return text;
}

}  // namespace

std::string ReadingsText(std::u32string_view name) {
    return Joined(name, " ", [](const CharacterReading &reading) { return reading.reading.Text(); });
}

std::string TonesText(std::u32string_view name) {
    return Joined(name, "-", [](const CharacterReading &reading) { return std::to_string(reading.reading.tone); });
}

std::string LevelsText(std::u32string_view name) {
    return Joined(name, "", [](const CharacterReading &reading) {
        return std::string(IsPing(reading.reading.tone) ? "平" : "仄");
    });
}

std::string PolyphonicText(std::u32string_view name) {
    std::string text;
    for (std::size_t at = 0; at < name.size(); ++at) {
        const CharacterReading *reading = Readings::Shared().OfNamePart(name[at], at);
        if (!reading || reading->others.empty()) continue;
        if (!text.empty()) text += "；";
        text += Utf8(name[at]);
        text += "：";
        for (std::size_t i = 0; i < reading->others.size(); ++i) (text += i ? " " : "") += reading->others[i].Text();
    }
    return text;
}

}  // namespace analysis
