#include "Candidates.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <numeric>
#include <optional>
#include <unordered_set>

#include "Cp950.h"

namespace analysis {
namespace {

// The characters of a list once each, in list order, without the excluded ones.
std::vector<char32_t> Listed(const std::vector<char32_t> &characters, const std::unordered_set<char32_t> &excluded) {
    std::vector<char32_t> listed;
    std::unordered_set<char32_t> seen;
    for (const char32_t character : characters) {
        if (!excluded.count(character) && seen.insert(character).second) listed.push_back(character);
    }
    return listed;
}

bool Wanted(const std::vector<int> &counts, int count) {
    return counts.empty() || std::find(counts.begin(), counts.end(), count) != counts.end();
}

// How many values a column's sort tells apart: 0 up to that.
int ValuesOf(CandidateColumn column, int counts) {
    switch (column) {
        case CandidateColumn::SanCai: return static_cast<int>((kGradeCount + 1) * kElementCount * kElementCount * kElementCount);
        case CandidateColumn::LuckyGrids: return static_cast<int>(kGridCount) + 1;
        default: return 3 * counts + 2;
    }
}

// A column's value for a row of given counts: what a sort by it compares.
int ValueOf(CandidateColumn column, int surname, int first, int second) {
    switch (column) {
        case CandidateColumn::SanCai: {
            // By grade, 吉 first and no grade last, then by the elements in their order.
            const SanCai sanCai = SanCaiOf(ComputeGrids(surname, first, second));
            const int grade = sanCai.grade ? static_cast<int>(*sanCai.grade) : static_cast<int>(kGradeCount);
            int value = grade;
            for (const Element element : sanCai.elements) value = value * static_cast<int>(kElementCount) + static_cast<int>(element);
            return value;
        }
        case CandidateColumn::LuckyGrids:  // the most lucky first
            return static_cast<int>(kGridCount) - LuckyGridCount(ComputeGrids(surname, first, second));
        case CandidateColumn::Name:
        case CandidateColumn::Reading:
        case CandidateColumn::SurnameStrokes: return surname;
        case CandidateColumn::Given1Strokes: return first;
        case CandidateColumn::Given2Strokes: return second;
        case CandidateColumn::Heaven: return surname + 1;
        case CandidateColumn::Ground: return surname + first;
        case CandidateColumn::Person: return first + second;
        case CandidateColumn::Total: return surname + first + second;
        case CandidateColumn::Outer: return second + 1;
    }
    return 0;
}

}  // namespace

bool NameFilter::Passes(const NameAnalysis &analysis) const {
    if (!Wanted(firstStrokes, analysis.Given1Strokes) || !Wanted(secondStrokes, analysis.Given2Strokes)) return false;
    for (std::size_t grid = 0; grid < kGridCount; ++grid) {
        const std::optional<Element> &wanted = elements[grid];
        if (wanted && ElementNumberOfDigit(analysis.Digits[grid]) != *wanted) return false;
        if (lucky[grid] && !IsLucky(analysis.Grids[grid])) return false;
    }
    if (sanCai == SanCaiWanted::Any) return true;
    const std::optional<Grade> grade = SanCaiOf(analysis).grade;
    return grade == Grade::Good || (sanCai == SanCaiWanted::GoodOrFair && grade == Grade::Fair);
}

const std::vector<char32_t> &FrequentlyUsedCharacters() {
    static const std::vector<char32_t> characters = [] {
        std::string big5;
        for (unsigned code = 0xA440; code <= 0xC67E; ++code) {
            const unsigned trail = code & 0xFF;
            if ((trail >= 0x40 && trail <= 0x7E) || (trail >= 0xA1 && trail <= 0xFE)) {
                big5 += static_cast<char>(code >> 8);
                big5 += static_cast<char>(trail);
            }
        }
        const std::u16string utf16 = Utf16FromCp950(big5);
        return std::vector<char32_t>(utf16.begin(), utf16.end());  // all in the BMP
    }();
    return characters;
}

Candidates::Candidates(const CandidateQuery &query, const std::atomic<bool> *cancelled)
    : standard_(query.standard),
      surname_(query.surname),
      surnameStrokes_(CountStrokes(query.surname, query.standard).strokes),
      strokes_(0x110000),
      counts_(MaxStrokes(query.standard) + 1) {
    const std::unordered_set<char32_t> excluded(query.excluded.begin(), query.excluded.end());
    first_ = Listed(query.first, excluded);
    second_ = Listed(query.second, excluded);
    if (!query.excludedSounds.empty()) {
        const Readings &readings = Readings::Shared();
        const auto soundsExcluded = [&](char32_t character) {
            return std::any_of(query.excludedSounds.begin(), query.excludedSounds.end(),
                               [&](char32_t sound) { return readings.SoundAlike(character, sound); });
        };
        std::erase_if(first_, soundsExcluded);
        std::erase_if(second_, soundsExcluded);
    }
    for (const auto *list : {&first_, &second_}) {
        for (const char32_t character : *list) {
            if (character < strokes_.size())
                strokes_[character] = static_cast<std::uint8_t>(CountStrokes(character, standard_).strokes);
        }
    }
    Decide(query, cancelled);
    Unsort();
}

namespace {

// A character's tone and syllable number; 0 for none.
std::pair<int, int> Sound(const Readings &readings, char32_t character, bool surname = false) {
    const CharacterReading *reading = surname ? readings.OfSurname(character) : readings.Of(character);
    return reading ? std::pair(reading->reading.tone, reading->syllable) : std::pair(0, 0);
}

// The unfortunate words that a name of this surname can sound like: those its
// surname and first character make, and the pairs of syllables that its given
// characters must not be, by the first one's syllable.
struct UnfortunateSounds {
    std::unordered_set<int> firsts;
    std::unordered_map<int, std::unordered_set<int>> pairs;

    UnfortunateSounds(const Readings &readings, int surname) {
        for (const std::vector<int> &word : readings.UnfortunateWordSyllables()) {
            if (std::find(word.begin(), word.end(), 0) != word.end()) continue;
            if (word.size() == 2) {
                if (word[0] == surname) firsts.insert(word[1]);
                pairs[word[0]].insert(word[1]);
            } else if (word.size() == 3 && word[0] == surname) {
                pairs[word[1]].insert(word[2]);
            }
        }
    }
};

}  // namespace

void Candidates::Decide(const CandidateQuery &query, const std::atomic<bool> *cancelled) {
    const bool tones = query.tones != ToneRule::Any, puns = query.noUnfortunateWords;
    const Readings *readings = tones || puns ? &Readings::Shared() : nullptr;
    const auto [surnameTone, surnameSyllable] = readings ? Sound(*readings, surname_, true) : std::pair(0, 0);
    const std::optional<UnfortunateSounds> unfortunate =
        puns ? std::optional<UnfortunateSounds>(std::in_place, *readings, surnameSyllable) : std::nullopt;
    if (unfortunate) {
        std::erase_if(first_, [&](char32_t first) { return unfortunate->firsts.count(Sound(*readings, first).second) > 0; });
    }

    // Each first character's group, numbered in list order.
    std::map<Group, std::uint32_t> numbers;
    groupOf_.clear();
    for (const char32_t first : first_) {
        Group group{Strokes(first), 0, 0};
        if (readings) {
            const auto [tone, syllable] = Sound(*readings, first);
            if (tones) group.tone = tone;
            if (unfortunate && unfortunate->pairs.count(syllable)) group.pun = syllable;
        }
        const auto [at, added] = numbers.emplace(group, static_cast<std::uint32_t>(groups_.size()));
        if (added) groups_.push_back(group);
        groupOf_.push_back(at->second);
    }
    std::vector<int> secondTones, secondSyllables;
    if (readings) {
        for (const char32_t second : second_) {
            const auto [tone, syllable] = Sound(*readings, second);
            secondTones.push_back(tone);
            secondSyllables.push_back(syllable);
        }
    }

    // Whether a second count passes after a first count, decided once a pair.
    const auto counts = static_cast<std::size_t>(counts_);
    std::vector<signed char> countPasses(counts * counts, -1);
    passing_.assign(groups_.size(), {});
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        if (cancelled && cancelled->load(std::memory_order_relaxed)) {
            first_.clear();
            groupOf_.clear();
            break;
        }
        const Group &group = groups_[g];
        const std::unordered_set<int> *pairs = nullptr;
        if (group.pun) pairs = &unfortunate->pairs.at(group.pun);
        for (std::uint32_t i = 0; i < second_.size(); ++i) {
            const int b = Strokes(second_[i]);
            signed char &pass = countPasses[static_cast<std::size_t>(group.strokes) * counts + static_cast<std::size_t>(b)];
            if (pass < 0) pass = query.filter.Passes(ComputeGrids(surnameStrokes_, group.strokes, b)) ? 1 : 0;
            if (!pass) continue;
            if (tones && !FollowsToneRule(query.tones, surnameTone, group.tone, secondTones[i])) continue;
            if (pairs && pairs->count(secondSyllables[i])) continue;
            passing_[g].push_back(i);
        }
    }
}

NameAnalysis Candidates::Analysis(char32_t first, char32_t second) const {
    return ComputeGrids(surnameStrokes_, Strokes(first), Strokes(second));
}

Candidate Candidates::At(std::size_t row) const {
    const std::size_t at = descending_ ? size_ - 1 - row : row;
    const auto segment = static_cast<std::size_t>(std::upper_bound(ends_.begin(), ends_.end(), at) - ends_.begin());
    const std::size_t offset = at - (segment == 0 ? 0 : ends_[segment - 1]);
    const char32_t first = first_[segments_[segment].first];
    const char32_t second = second_[(*segments_[segment].seconds)[offset]];
    return {{surname_, first, second}, Analysis(first, second)};
}

void Candidates::SetSegments(std::vector<Segment> segments) {
    segments_ = std::move(segments);
    ends_.clear();
    ends_.reserve(segments_.size());
    std::size_t end = 0;
    for (const Segment &segment : segments_) ends_.push_back(end += segment.seconds->size());
    size_ = end;
}

void Candidates::Unsort() {
    descending_ = false;
    std::vector<Segment> segments;
    for (std::uint32_t f = 0; f < first_.size(); ++f) {
        const std::vector<std::uint32_t> &seconds = Passing(f);
        if (!seconds.empty()) segments.push_back({f, &seconds});
    }
    SetSegments(std::move(segments));
}

void Candidates::Sort(CandidateColumn column, bool descending) {
    std::vector<Segment> segments;
    if (column == CandidateColumn::Name || column == CandidateColumn::Reading) {
        // By the characters' code points, or their readings first: the firsts
        // sorted, each one's seconds sorted.
        const Readings *readings = column == CandidateColumn::Reading ? &Readings::Shared() : nullptr;
        const auto keyOf = [readings](char32_t character) {
            std::uint64_t key = character;
            if (const CharacterReading *reading = readings ? readings->Of(character) : nullptr)
                key |= static_cast<std::uint64_t>(reading->syllable) << 24 | static_cast<std::uint64_t>(reading->reading.tone) << 21;
            else if (readings)
                key |= std::uint64_t{0xFFFF} << 24;  // no reading: last
            return key;
        };
        std::vector<std::uint64_t> secondKeys(second_.size());
        for (std::size_t i = 0; i < second_.size(); ++i) secondKeys[i] = keyOf(second_[i]);
        byValue_.assign(passing_.begin(), passing_.end());
        for (std::vector<std::uint32_t> &seconds : byValue_) {
            std::sort(seconds.begin(), seconds.end(),
                      [&](std::uint32_t x, std::uint32_t y) { return secondKeys[x] < secondKeys[y]; });
        }
        std::vector<std::uint64_t> firstKeys(first_.size());
        for (std::size_t i = 0; i < first_.size(); ++i) firstKeys[i] = keyOf(first_[i]);
        std::vector<std::uint32_t> firsts(first_.size());
        std::iota(firsts.begin(), firsts.end(), 0);
        std::sort(firsts.begin(), firsts.end(), [&](std::uint32_t x, std::uint32_t y) { return firstKeys[x] < firstKeys[y]; });
        for (const std::uint32_t f : firsts) {
            const std::vector<std::uint32_t> &seconds = byValue_[groupOf_[f]];
            if (!seconds.empty()) segments.push_back({f, &seconds});
        }
    } else {
        // Each group's passing seconds split by the column's value; then,
        // value by value, the firsts in list order with their seconds of that value.
        const int values = ValuesOf(column, counts_);
        const std::size_t groups = groups_.size();
        const auto slot = [values](std::size_t g, int value) {
            return g * static_cast<std::size_t>(values) + static_cast<std::size_t>(value);
        };
        byValue_.assign(slot(groups, 0), {});
        std::vector<std::vector<bool>> present(static_cast<std::size_t>(values), std::vector<bool>(groups));
        // Each pair of counts' value, worked out once.
        const auto counts = static_cast<std::size_t>(counts_);
        std::vector<int> valueOf(counts * counts, -1);
        for (std::size_t g = 0; g < groups; ++g) {
            const int a = groups_[g].strokes;
            for (const std::uint32_t s : passing_[g]) {
                const int b = Strokes(second_[s]);
                int &value = valueOf[static_cast<std::size_t>(a) * counts + static_cast<std::size_t>(b)];
                if (value < 0) value = ValueOf(column, surnameStrokes_, a, b);
                byValue_[slot(g, value)].push_back(s);
                present[value][g] = true;
            }
        }
        for (int value = 0; value < values; ++value) {
            if (std::none_of(present[value].begin(), present[value].end(), [](bool p) { return p; })) continue;
            for (std::uint32_t f = 0; f < first_.size(); ++f) {
                const std::uint32_t g = groupOf_[f];
                if (present[value][g]) segments.push_back({f, &byValue_[slot(g, value)]});
            }
        }
    }
    SetSegments(std::move(segments));
    descending_ = descending;
}

}  // namespace analysis
