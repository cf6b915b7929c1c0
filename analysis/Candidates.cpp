#include "Candidates.h"

#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <limits>
#include <map>
#include <unordered_map>
#include <numeric>
#include <optional>
#include <span>
#include <tuple>
#include <unordered_set>
#include <utility>

#include "Cp950.h"
#include "NameCharacters.h"
#include "PopularNames.h"
#include "TaigiPuns.h"

namespace analysis {
namespace {

// An empty list sets no limit, so a filter with nothing filled in lets every count through.
bool Wanted(const std::vector<int> &counts, int count) {
    return counts.empty() || std::find(counts.begin(), counts.end(), count) != counts.end();
}

// How many values a column's sort tells apart: 0 up to that.
int ValuesOf(CandidateColumn column, int counts) {
    switch (column) {
        case CandidateColumn::SanCai: return static_cast<int>((kGradeCount + 1) * kElementCount * kElementCount * kElementCount);
        case CandidateColumn::LuckyGrids: return static_cast<int>(kGridCount) + 1;
        default: return 4 * counts + 2;  // 總格 of four characters
    }
}

// A column's value for a row of these grids: what a sort by it compares.
int ValueOf(CandidateColumn column, const NameAnalysis &grids) {
    const auto grid = [&](GridKind kind) { return grids.Grids[Index(kind)]; };
    switch (column) {
        case CandidateColumn::SanCai: {
            // By grade, 吉 first and no grade last, then by the elements in their order.
            const SanCai sanCai = SanCaiOf(grids);
            const int grade = sanCai.grade ? static_cast<int>(*sanCai.grade) : static_cast<int>(kGradeCount);
            int value = grade;
            for (const Element element : sanCai.elements) value = value * static_cast<int>(kElementCount) + static_cast<int>(element);
            return value;
        }
        case CandidateColumn::LuckyGrids:  // the most lucky first
            return static_cast<int>(kGridCount) - LuckyGridCount(grids);
        case CandidateColumn::Name:
        case CandidateColumn::Reading:
        case CandidateColumn::Tones:
        case CandidateColumn::UnfortunateWord:
        case CandidateColumn::Meanings:
        case CandidateColumn::Sex:
        case CandidateColumn::Unfit:
        case CandidateColumn::Source:
        case CandidateColumn::Recommended:
        case CandidateColumn::SurnameStrokes: return grids.SurnameStrokes;
        case CandidateColumn::Given1Strokes: return grids.Given1Strokes;
        case CandidateColumn::Given2Strokes: return grids.Given2Strokes;
        case CandidateColumn::Heaven: return grid(GridKind::Heaven);
        case CandidateColumn::Ground: return grid(GridKind::Ground);
        case CandidateColumn::Person: return grid(GridKind::Person);
        case CandidateColumn::Total: return grid(GridKind::Total);
        case CandidateColumn::Outer: return grid(GridKind::Outer);
    }
    return 0;
}

}  // namespace

// The limits are joined by "and": the stroke counts, then for each grid its element and its luck,
// then the grade of 三才. An unset element or a false lucky flag leaves that grid free.
bool NameFilter::Passes(const NameAnalysis &analysis) const {
    if (!Wanted(firstStrokes, analysis.Given1Strokes) || !Wanted(secondStrokes, analysis.Given2Strokes)) return false;
    for (std::size_t grid = 0; grid < kGridCount; ++grid) {
        const std::optional<Element> &wanted = elements[grid];
        if (wanted && ElementNumberOfDigit(analysis.Digits[grid]) != *wanted) return false;
        if (lucky[grid] && !IsLucky(analysis.Grids[grid])) return false;
    }
    if (sanCai == SanCaiWanted::Any) return true;
    const std::optional<Grade> grade = SanCaiOf(analysis).grade;
    // A name without a grade fails here, since an empty optional equals neither grade.
    return grade == Grade::Good || (sanCai == SanCaiWanted::GoodOrFair && grade == Grade::Fair);
}

bool Suits(SexWanted sex, char32_t character, bool pooled) {
    if (sex == SexWanted::Any) return true;
    const NameCharacter *known = NameCharacterOf(character);
    if (!known) return !pooled;
    return known->lean == Lean::Any || known->lean == (sex == SexWanted::Male ? Lean::Male : Lean::Female);
}

bool Suits(SexWanted sex, NameLean lean) {
    return sex == SexWanted::Any || lean == NameLean::Any || lean == NameLean::Unknown ||
           lean == (sex == SexWanted::Male ? NameLean::Male : NameLean::Female);
}

bool FollowsShapedToneRule(ToneRule rule, NameShape shape, std::array<int, 2> surnameTones, int first, int second) {
    switch (shape) {
        case NameShape::SingleDouble:
        case NameShape::CompoundDouble: return FollowsToneRule(rule, surnameTones[1], first, second);
        case NameShape::CompoundSingle: return FollowsToneRule(rule, surnameTones[0], surnameTones[1], first);
        case NameShape::SingleSingle:
            return rule != ToneRule::Alternate || (IsPing(surnameTones[1]) && IsZe(first)) ||
                   (IsZe(surnameTones[1]) && IsPing(first));
    }
    return true;
}

bool CandidateQuery::Passes(const NameAnalysis &analysis, const NameSound &sound) const {
    return Passes(analysis, sound, sound.size == 2 ? NameShape::SingleSingle : NameShape::SingleDouble);
}

bool CandidateQuery::Passes(const NameAnalysis &analysis, const NameSound &sound, NameShape shape) const {
    if (!filter.Passes(analysis)) return false;
    // The given characters end the sound, after at least the surname's last.
    const std::size_t givenSize = GivenSizeOf(shape);
    if (sound.size <= givenSize) return false;
    const std::size_t from = sound.size - givenSize;
    const char32_t first = sound.characters[from], second = givenSize == 2 ? sound.characters[from + 1] : 0;
    for (std::size_t at = from; at < sound.size; ++at) {
        if (noUnfit && UnfitCharacterOf(sound.characters[at])) return false;
    }
    if (sex != SexWanted::Any) {
        const std::optional<Lean> common = second ? std::nullopt : CommonNameSex(first);
        const NameLean lean = common   ? static_cast<NameLean>(*common)
                              : second ? LeanOfGivenName(first, second)
                                       : LeanOfGivenName(NameCharacterOf(first), nullptr);
        if (!Suits(sex, lean)) return false;
    }
    if (notPopular && IsPopular(first, second)) return false;
    if (!second) {
        // A single given character has no source but the line it is taken from.
        const bool onLine = fromLine && fromLine->Characters().find(first) != std::u32string::npos;
        if ((fromLine || withSource) && !onLine) return false;
    } else {
        if (fromLine && !fromLine->Gives(first, second)) return false;
        // A line the parent typed is never judged: any line of the classics that holds it will do.
        if (withSource && !(fromLine ? Classics::Shared().Holds(first, second) : Classics::Shared().Has(first, second))) return false;
    }
    if (!NeedsReadings()) return true;
    if (!FollowsShapedToneRule(tones, shape, {sound.Tone(0), sound.Tone(from - 1)}, sound.Tone(from),
                               second ? sound.Tone(from + 1) : 0))
        return false;
    if (noUnfortunateWords && (!sound.unfortunateWord.empty() || !sound.taigiUnfortunateWord.empty())) return false;
    const Readings &readings = Readings::Shared();
    for (std::size_t at = from; at < sound.size; ++at) {
        if (!sound.readings[at]) continue;
        for (const char32_t excluded : excludedSounds) {
            const CharacterReading *reading = readings.OfGiven(excluded);
            if (reading && reading->syllable == sound.readings[at]->syllable) return false;
        }
    }
    return true;
}

const std::vector<char32_t> &FrequentlyUsedCharacters() {
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const std::vector<char32_t> characters = [] {
        std::string big5;
        // These codes are the first level of Big5, the frequently used characters: 34 full lead
        // bytes from A4 to C5 with 157 trail bytes each, and 63 more under C6, make 5401.
        for (unsigned code = 0xA440; code <= 0xC67E; ++code) {
            const unsigned trail = code & 0xFF;
            // Big5 trail bytes come in two ranges with a gap between them. 0xA47E is followed by
            // 0xA4A1, and the codes between must not reach the conversion.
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

std::vector<char32_t> NameCharacterPool(StrokeStandard standard) {
    std::vector<char32_t> pool;
    for (const NameCharacter &row : NameCharacters()) {
        // A count of 0 or less leaves the character out, so the pool holds just those with strokes
        // to reckon with under this standard.
        if (CountStrokes(row.character, standard).strokes > 0) pool.push_back(row.character);
    }
    return pool;
}

ListedPosition ListPosition(const CandidateQuery &query, const std::vector<char32_t> &listed, bool pooled) {
    ListedPosition position;
    std::vector<char32_t> &left = position.characters;
    std::unordered_set<char32_t> seen;
    for (const char32_t character : listed) {
        if (seen.insert(character).second) left.push_back(character);
    }
    // Each stage leaves out what it says; the first to leave none is told.
    const auto stage = [&](ListStage named, auto leavesOut) {
        if (position.emptiedBy) return;
        if (!left.empty()) std::erase_if(left, leavesOut);
        if (left.empty()) position.emptiedBy = named;
    };
    stage(ListStage::Nothing, [](char32_t) { return false; });
    const std::unordered_set<char32_t> excluded(query.excluded.begin(), query.excluded.end());
    stage(ListStage::Excluded, [&](char32_t character) { return excluded.count(character) > 0; });
    const bool dropsUnfit = query.noUnfit && left.size() > 1;
    stage(ListStage::Unfit, [&](char32_t character) {
        if (!dropsUnfit || !UnfitCharacterOf(character)) return false;
        position.unfit.push_back(character);
        return true;
    });
    stage(ListStage::Sex, [&](char32_t character) { return !Suits(query.sex, character, pooled); });
    if (!query.excludedSounds.empty()) {
        const Readings &readings = Readings::Shared();
        stage(ListStage::Sounds, [&](char32_t character) {
            return std::any_of(query.excludedSounds.begin(), query.excludedSounds.end(),
                               [&](char32_t sound) { return readings.SoundAlike(character, sound); });
        });
    }
    return position;
}

std::vector<char32_t> ListedCharacters(const CandidateQuery &query, int position) {
    if (!query.fromLine) return position == 1 ? query.first : query.second;
    std::vector<char32_t> characters;
    for (const char32_t character : query.fromLine->Characters()) {
        if (CountStrokes(character, query.standard).strokes > 0) characters.push_back(character);
    }
    return characters;
}

// The identity mapping, for calls to ByValue where each list is its own group: the group number is
// then the list number, and listOf_ serves as groupOf.
std::vector<std::uint32_t> Candidates::Lists() const {
    std::vector<std::uint32_t> lists(passing_.size());
    std::iota(lists.begin(), lists.end(), 0);
    return lists;
}

Candidates::Candidates(const CandidateQuery &query, const std::atomic<bool> *cancelled)
    : standard_(query.standard),
      fromLine_(query.fromLine),
      surname_(query.surname),
      surname2_(query.surname2),
      single_(query.single),
      surnameStrokes_(CountStrokes(query.surname, query.standard).strokes),
      surname2Strokes_(query.surname2 ? CountStrokes(query.surname2, query.standard).strokes : 0),
      strokes_(0x110000),
      counts_(MaxStrokes(query.standard) + 1) {
    ListedPosition first = ListPosition(query, ListedCharacters(query, 1), query.Pooled(1)), second;
    // A single given name's rows are its firsts, each after one second of
    // none (0, of no count), so that every list and order serves them.
    if (single_) second.characters = {0};
    else second = ListPosition(query, ListedCharacters(query, 2), query.Pooled(2));
    first_ = std::move(first.characters);
    second_ = std::move(second.characters);
    // A name needs a surname that the standard counts, both characters of a compound one.
    if (surnameStrokes_ == 0 || (surname2_ && surname2Strokes_ == 0)) first_.clear();
    unfitLeftOut_ = std::move(first.unfit);
    for (const char32_t character : second.unfit) {
        if (std::find(unfitLeftOut_.begin(), unfitLeftOut_.end(), character) == unfitLeftOut_.end())
            unfitLeftOut_.push_back(character);
    }
    for (const auto *list : {&first_, &second_}) {
        for (const char32_t character : *list) {
            if (character < strokes_.size())
                strokes_[character] = static_cast<std::uint8_t>(CountStrokes(character, standard_).strokes);
        }
    }
    Decide(query, cancelled);
    auto order = std::make_shared<CandidateOrder>();
    std::vector<Segment> segments;
    for (std::uint32_t f = 0; f < first_.size(); ++f) {
        const std::vector<std::uint32_t> &seconds = Passing(f);
        if (!seconds.empty()) segments.push_back({f, seconds.data(), static_cast<std::uint32_t>(seconds.size())});
    }
    order->SetSegments(std::move(segments));
    size_ = order->Size();
    listOrder_ = order_ = std::move(order);
}

namespace {

// The unfortunate words that a name of this surname can sound like, in
// every syllable the surname is heard in: those its surname and first
// character make, and the pairs of syllables that its given characters must
// not be, by the first one's syllable.
struct UnfortunateSounds {
    std::unordered_set<int> firsts;
    std::unordered_map<int, std::unordered_set<int>> pairs;

    UnfortunateSounds(const Readings &readings, char32_t surname) {
        // A surname may be heard in two ways, and a word counts if it begins with either. A slot
        // of 0 is an unused hearing, which isSurname turns away.
        const std::array<int, 2> heard = readings.SurnameSyllables(surname);
        const auto isSurname = [&](int syllable) { return syllable && (syllable == heard[0] || syllable == heard[1]); };
        for (const std::vector<int> &word : readings.UnfortunateWordSyllables()) {
            // A word with an unknown syllable is skipped. Otherwise its 0 would match characters
            // that have no reading.
            if (std::find(word.begin(), word.end(), 0) != word.end()) continue;
            if (word.size() == 2) {
                // A word of two syllables can be heard in two places, so it is entered twice. For
                // syllables 7 and 12, a surname heard as 7 forbids a first of 12, and whatever the
                // surname is, a first of 7 forbids a second of 12.
                if (isSurname(word[0])) firsts.insert(word[1]);
                pairs[word[0]].insert(word[1]);
            } else if (word.size() == 3 && isSurname(word[0])) {
                // Here the surname supplies the opening syllable, so just the other two are left
                // to the given name: for 7, 12, 30 and a surname heard as 7, a first of 12 forbids
                // a second of 30.
                pairs[word[1]].insert(word[2]);
            }
        }
    }
};

}  // namespace

std::pair<int, int> Candidates::SoundOf(char32_t character, bool surname) {
    const Readings &readings = Readings::Shared();
    const CharacterReading *reading = surname ? readings.OfSurname(character) : readings.OfGiven(character);
    return reading ? std::pair(reading->reading.tone, reading->syllable) : std::pair(0, 0);
}

void Candidates::Decide(const CandidateQuery &query, const std::atomic<bool> *cancelled) {
    const bool tones = query.tones != ToneRule::Any, puns = query.noUnfortunateWords;
    const Readings *readings = tones || puns ? &Readings::Shared() : nullptr;
    const std::array<int, 2> surnameTones = tones ? SurnameTones() : std::array<int, 2>{};
    const NameShape shape = Shape();
    const std::optional<UnfortunateSounds> unfortunate =
        puns ? std::optional<UnfortunateSounds>(std::in_place, *readings, LastSurname()) : std::nullopt;
    if (unfortunate) {
        std::erase_if(first_, [&](char32_t first) { return unfortunate->firsts.count(SoundOf(first).second) > 0; });
    }
    // The same of the 台語 words, by each character's 台語 syllable.
    const std::u32string surname = surname2_ ? std::u32string{surname_, surname2_} : std::u32string{surname_};
    const std::optional<TaigiPunsAfterSurname> taigiPuns =
        puns ? std::optional<TaigiPunsAfterSurname>(std::in_place, surname) : std::nullopt;
    const auto taigiSyllable = [](char32_t given) { return TaigiGivenPunSyllableOf(given); };
    std::vector<TaigiPunSyllable> secondTaigi;
    if (taigiPuns) {
        if (taigiPuns->everyName) first_.clear();
        std::erase_if(first_, [&](char32_t first) { return taigiPuns->firsts.count(taigiSyllable(first)) > 0; });
        std::transform(second_.begin(), second_.end(), std::back_inserter(secondTaigi), taigiSyllable);
    }

    std::vector<int> secondTones, secondSyllables;
    if (readings) {
        for (const char32_t second : second_) {
            const auto [tone, syllable] = SoundOf(second);
            secondTones.push_back(tone);
            secondSyllables.push_back(syllable);
        }
    }

    // The seconds that pass after a first count and tone, in list order, each
    // list made once; whether a second count passes after a first count, decided once a pair.
    const auto counts = static_cast<std::size_t>(counts_);
    std::vector<signed char> countPasses(counts * counts, -1);
    std::map<std::pair<int, int>, std::uint32_t> byCountAndTone;
    const auto listAfter = [&](int strokes, int tone) {
        const auto [at, added] = byCountAndTone.emplace(std::pair(strokes, tone), static_cast<std::uint32_t>(passing_.size()));
        if (!added) return at->second;
        std::vector<std::uint32_t> seconds;
        for (std::uint32_t i = 0; i < second_.size(); ++i) {
            const int b = Strokes(second_[i]);
            signed char &pass = countPasses[static_cast<std::size_t>(strokes) * counts + static_cast<std::size_t>(b)];
            if (pass < 0) pass = query.filter.Passes(Grids(strokes, b)) ? 1 : 0;
            if (pass && (!tones || FollowsShapedToneRule(query.tones, shape, surnameTones, tone, secondTones[i])))
                seconds.push_back(i);
        }
        passing_.push_back(std::move(seconds));
        listStrokes_.push_back(strokes);
        return at->second;
    };
    // After a first character whose syllable begins an unfortunate word, the
    // same list without the seconds that end it; the same list where it has none.
    std::map<std::pair<std::uint32_t, int>, std::uint32_t> byPun;
    std::vector<bool> ends(static_cast<std::size_t>(readings ? readings->SyllableCount() + 1 : 0));
    const auto listWithoutPuns = [&](std::uint32_t list, int pun) {
        const auto [at, added] = byPun.emplace(std::pair(list, pun), list);
        if (!added) return at->second;
        for (const int end : unfortunate->pairs.at(pun)) ends[static_cast<std::size_t>(end)] = true;
        const auto ending = [&](std::uint32_t i) { return ends[static_cast<std::size_t>(secondSyllables[i])]; };
        if (std::any_of(passing_[list].begin(), passing_[list].end(), ending)) {
            std::vector<std::uint32_t> seconds;
            for (const std::uint32_t i : passing_[list]) {
                if (!ending(i)) seconds.push_back(i);
            }
            at->second = static_cast<std::uint32_t>(passing_.size());
            passing_.push_back(std::move(seconds));
            listStrokes_.push_back(listStrokes_[list]);
        }
        for (const int end : unfortunate->pairs.at(pun)) ends[static_cast<std::size_t>(end)] = false;
        return at->second;
    };
    // The same after a first character whose 台語 syllable begins a word.
    std::map<std::pair<std::uint32_t, TaigiPunSyllable>, std::uint32_t> byTaigiPun;
    std::vector<bool> taigiEnds(taigiPuns ? std::size_t{std::numeric_limits<TaigiPunSyllable>::max()} + 1 : 0);
    const auto listWithoutTaigiPuns = [&](std::uint32_t list, TaigiPunSyllable pun) {
        const auto [at, added] = byTaigiPun.emplace(std::pair(list, pun), list);
        if (!added) return at->second;
        for (const TaigiPunSyllable end : taigiPuns->pairs.at(pun)) taigiEnds[end] = true;
        const auto ending = [&](std::uint32_t i) { return taigiEnds[secondTaigi[i]]; };
        if (std::any_of(passing_[list].begin(), passing_[list].end(), ending)) {
            std::vector<std::uint32_t> seconds;
            std::copy_if(passing_[list].begin(), passing_[list].end(), std::back_inserter(seconds),
                         [&](std::uint32_t i) { return !ending(i); });
            at->second = static_cast<std::uint32_t>(passing_.size());
            passing_.push_back(std::move(seconds));
            listStrokes_.push_back(listStrokes_[list]);
        }
        for (const TaigiPunSyllable end : taigiPuns->pairs.at(pun)) taigiEnds[end] = false;
        return at->second;
    };

    // After a first character that begins a common given name, the same list
    // without the seconds that end one: its own list, for few characters do.
    std::unordered_map<char32_t, std::uint32_t> secondAt;
    const bool somePairs = query.withSource || query.fromLine;
    const std::optional<Lean> otherSex = query.sex == SexWanted::Male     ? std::optional(Lean::Female)
                                         : query.sex == SexWanted::Female ? std::optional(Lean::Male)
                                                                          : std::nullopt;
    if (query.notPopular || somePairs || otherSex) {
        for (std::uint32_t i = 0; i < second_.size(); ++i) secondAt.emplace(second_[i], i);
    }
    const auto listWithoutPopular = [&](std::uint32_t list, char32_t first) {
        std::vector<std::uint32_t> common;
        for (const PopularName &line : PopularNames()) {
            if (const auto at = secondAt.find(line.second); line.first == first && at != secondAt.end())
                common.push_back(at->second);
        }
        if (std::none_of(passing_[list].begin(), passing_[list].end(),
                         [&](std::uint32_t i) { return std::find(common.begin(), common.end(), i) != common.end(); }))
            return list;
        std::vector<std::uint32_t> seconds;
        for (const std::uint32_t i : passing_[list]) {
            if (std::find(common.begin(), common.end(), i) == common.end()) seconds.push_back(i);
        }
        passing_.push_back(std::move(seconds));
        listStrokes_.push_back(listStrokes_[list]);
        return static_cast<std::uint32_t>(passing_.size() - 1);
    };
    // For a sex, after a first character that begins a common name of the
    // other sex alone, the same list without the seconds that end one: 秀英
    // is a girl's name, though 秀 and 英 are both 皆可. Its own list, for few do.
    std::unordered_set<char32_t> beginsOtherSex;
    if (otherSex) {
        for (const PopularName &line : PopularNames()) {
            if (line.sex == *otherSex) beginsOtherSex.insert(line.first);
        }
    }
    const auto listWithoutOtherSex = [&](std::uint32_t list, char32_t first) {
        std::vector<std::uint32_t> others;
        for (const PopularName &line : PopularNames()) {
            const auto at = secondAt.find(line.second);
            if (line.first == first && at != secondAt.end() && CommonNameSex(first, line.second) == otherSex)
                others.push_back(at->second);
        }
        std::vector<std::uint32_t> seconds;
        for (const std::uint32_t i : passing_[list]) {
            if (std::find(others.begin(), others.end(), i) == others.end()) seconds.push_back(i);
        }
        if (seconds.size() == passing_[list].size()) return list;
        passing_.push_back(std::move(seconds));
        listStrokes_.push_back(listStrokes_[list]);
        return static_cast<std::uint32_t>(passing_.size() - 1);
    };
    // Where only some pairs may stand (those of a source, or of a line), each
    // first its own list of the seconds it may take: few, looked up by pair.
    const Classics *classics = query.withSource ? &Classics::Shared() : nullptr;
    const auto listOfPairs = [&](std::uint32_t list, char32_t first) {
        // A single given character has no source but the line it is taken from.
        if (single_ && query.fromLine) return list;
        std::vector<std::uint32_t> seconds;
        for (const char32_t second : single_                ? std::vector<char32_t>()
                                     : query.fromLine ? query.fromLine->SecondsAfter(first)
                                                      : classics->SecondsAfter(first)) {
            const auto at = secondAt.find(second);
            if (at == secondAt.end() || (classics && query.fromLine && !classics->Holds(first, second))) continue;
            if (std::binary_search(passing_[list].begin(), passing_[list].end(), at->second)) seconds.push_back(at->second);
        }
        std::sort(seconds.begin(), seconds.end());
        passing_.push_back(std::move(seconds));
        listStrokes_.push_back(listStrokes_[list]);
        return static_cast<std::uint32_t>(passing_.size() - 1);
    };
    // A single given name is its first: a common one, or one of the other sex's, leaves.
    if (single_) {
        std::erase_if(first_, [&](char32_t first) {
            return (query.notPopular && IsPopular(first, 0)) || (otherSex && CommonNameSex(first) == otherSex);
        });
    }
    std::unordered_set<char32_t> beginsPopular;
    if (query.notPopular) {
        for (const PopularName &line : PopularNames()) beginsPopular.insert(line.first);
    }

    listOf_.clear();
    for (const char32_t first : first_) {
        if (cancelled && cancelled->load(std::memory_order_relaxed)) {
            first_.clear();
            listOf_.clear();
            break;
        }
        int tone = 0, syllable = 0;
        if (readings) std::tie(tone, syllable) = SoundOf(first);
        std::uint32_t list = listAfter(Strokes(first), tones ? tone : 0);
        if (unfortunate && unfortunate->pairs.count(syllable)) list = listWithoutPuns(list, syllable);
        if (taigiPuns) {
            if (const TaigiPunSyllable taigi = taigiSyllable(first); taigiPuns->pairs.count(taigi))
                list = listWithoutTaigiPuns(list, taigi);
        }
        if (beginsPopular.count(first)) list = listWithoutPopular(list, first);
        if (beginsOtherSex.count(first)) list = listWithoutOtherSex(list, first);
        if (somePairs) list = listOfPairs(list, first);
        listOf_.push_back(list);
    }
}

NameAnalysis Candidates::Analysis(char32_t first, char32_t second) const {
    return Grids(Strokes(first), Strokes(second));
}

NameAnalysis Candidates::Grids(int first, int second) const {
    if (!surname2_ && !single_) return ComputeGrids(surnameStrokes_, first, second);
    const std::array<std::int32_t, 2> surname{surnameStrokes_, surname2Strokes_}, given{first, second};
    return ComputeShapedGrids(std::span(surname).first(surname2_ ? 2 : 1), std::span(given).first(single_ ? 1 : 2)).grids;
}

std::array<int, 2> Candidates::SurnameTones() const {
    return {SoundOf(surname_, true).first, SoundOf(LastSurname(), true).first};
}

std::u32string Candidate::Name() const {
    std::u32string name(1, characters[0]);
    if (surname2) name += surname2;
    name += characters[1];
    if (characters[2]) name += characters[2];
    return name;
}

Candidate Candidates::At(const CandidateOrder &order, std::size_t row) const {
    const std::size_t at = order.descending_ ? order.size_ - 1 - row : row;
    const CandidateOrder &made = at < order.made_ ? order : Whole(order);
    const auto segment =
        static_cast<std::size_t>(std::upper_bound(made.ends_.begin(), made.ends_.end(), at) - made.ends_.begin());
    const std::size_t offset = at - (segment == 0 ? 0 : made.ends_[segment - 1]);
    const char32_t first = first_[made.segments_[segment].first];
    const char32_t second = second_[made.segments_[segment].seconds[offset]];
    return {{surname_, first, second}, Analysis(first, second), surname2_, Shape()};
}

void CandidateOrder::SetSegments(std::vector<Segment> segments) {
    segments_ = std::move(segments);
    ends_.clear();
    ends_.reserve(segments_.size());
    std::size_t end = 0;
    for (const Segment &segment : segments_) ends_.push_back(end += segment.size);
    size_ = made_ = end;
}

template <typename ValueOf>
Candidates::Runs Candidates::RunsByValue(CandidateOrder &order, const std::vector<std::uint32_t> &listOfGroup,
                                         const ValueOf &valueOf, int values) const {
    std::vector<std::vector<std::uint32_t>> &byValue_ = order.byValue_;
    const std::size_t groups = listOfGroup.size();
    // Each group's seconds ordered by value, in list order within a value
    // (a counting sort: values are few), and where each value's run begins.
    byValue_.assign(groups, {});
    Runs runs(groups);
    std::vector<int> valueOfSecond;
    std::vector<std::uint32_t> starts(static_cast<std::size_t>(values) + 1);
    for (std::uint32_t g = 0; g < groups; ++g) {
        const std::vector<std::uint32_t> &seconds = passing_[listOfGroup[g]];
        valueOfSecond.clear();
        std::fill(starts.begin(), starts.end(), 0);
        for (const std::uint32_t s : seconds) {
            valueOfSecond.push_back(valueOf(g, s));
            ++starts[static_cast<std::size_t>(valueOfSecond.back()) + 1];
        }
        for (std::size_t value = 0; value < static_cast<std::size_t>(values); ++value) {
            if (starts[value + 1]) runs[g].emplace_back(static_cast<int>(value), starts[value]);
            starts[value + 1] += starts[value];
        }
        byValue_[g].resize(seconds.size());
        for (std::size_t at = 0; at < seconds.size(); ++at)
            byValue_[g][starts[static_cast<std::size_t>(valueOfSecond[at])]++] = seconds[at];
    }
    return runs;
}

template <typename ValueOf>
std::vector<Candidates::Segment> Candidates::ByValue(CandidateOrder &order, const std::vector<std::uint32_t> &groupOf,
                                                    const std::vector<std::uint32_t> &listOfGroup, const ValueOf &valueOf,
                                                    int values, const std::vector<int> &prefixOf, int prefixes) const {
    const Runs runs = RunsByValue(order, listOfGroup, valueOf, values);
    const std::vector<std::vector<std::uint32_t>> &byValue_ = order.byValue_;
    // Prefix by prefix, value by value, the firsts of that prefix in list
    // order, each with its group's run of that value: each first's runs,
    // counted into place by their prefix and value.
    const std::size_t keys = static_cast<std::size_t>(prefixes) * static_cast<std::size_t>(values);
    std::vector<std::size_t> at(keys + 1);
    for (std::uint32_t f = 0; f < first_.size(); ++f) {
        for (const auto &[value, start] : runs[groupOf[f]])
            ++at[static_cast<std::size_t>(prefixOf[f]) * static_cast<std::size_t>(values) + static_cast<std::size_t>(value) + 1];
    }
    for (std::size_t key = 0; key < keys; ++key) at[key + 1] += at[key];
    std::vector<Segment> segments(at.back());
    for (std::uint32_t f = 0; f < first_.size(); ++f) {
        const std::uint32_t g = groupOf[f];
        const std::vector<std::pair<int, std::uint32_t>> &run = runs[g];
        for (std::size_t r = 0; r < run.size(); ++r) {
            const std::uint32_t end = r + 1 < run.size() ? run[r + 1].second : static_cast<std::uint32_t>(byValue_[g].size());
            const std::size_t key = static_cast<std::size_t>(prefixOf[f]) * static_cast<std::size_t>(values) +
                                    static_cast<std::size_t>(run[r].first);
            segments[at[key]++] = {f, byValue_[g].data() + run[r].second, end - run[r].second};
        }
    }
    return segments;
}

// The first page needs only the names of the best values, a few thousand of
// millions: each list's seconds are counted by class, each group's class
// valued once, a group only once the values wanted reach its least, and
// only the groups with a second of those values are read second by second.
// Their runs are as ApartBySyllable's: each first's seconds of one value in
// list order, a second of the first's syllable at the odd value.
template <typename ValueOf>
Candidates::Ranked Candidates::BestValues(CandidateOrder &order, const std::vector<std::uint32_t> &groupOf,
                                          const std::vector<std::uint32_t> &listOfGroup,
                                          const std::vector<std::uint32_t> &classOf, const ValueOf &value,
                                          const std::vector<int> &leastOf, int values, int oddStep,
                                          std::size_t rows) const {
    const std::size_t groups = listOfGroup.size();
    std::uint32_t classes = 0;
    for (const std::uint32_t c : classOf) classes = std::max(classes, c + 1);
    std::vector<std::uint32_t> sample(classes);  // a second of each class
    for (std::uint32_t s = 0; s < classOf.size(); ++s) sample[classOf[s]] = s;
    std::vector<std::size_t> firstsOfGroup(groups);
    for (const std::uint32_t g : groupOf) ++firstsOfGroup[g];

    // Each value's rows, but for the seconds that say their first's
    // syllable again: each list's classes counted once, each group's class
    // valued once, the groups counted up to a value those of a least up to it.
    std::unordered_map<std::uint32_t, std::vector<std::pair<std::uint32_t, std::size_t>>> classesOfList;
    std::vector<std::size_t> count(classes), rowsOf(static_cast<std::size_t>(values));
    std::vector<int> best(groups, values);  // each group's best value, once counted
    std::vector<std::uint32_t> byLeast(groups);
    std::iota(byLeast.begin(), byLeast.end(), 0);
    std::stable_sort(byLeast.begin(), byLeast.end(), [&](std::uint32_t x, std::uint32_t y) { return leastOf[x] < leastOf[y]; });
    std::size_t uncounted = 0;  // into byLeast
    const auto countUpTo = [&](int upTo) {
        for (; uncounted < groups && leastOf[byLeast[uncounted]] <= upTo; ++uncounted) {
            const std::uint32_t g = byLeast[uncounted];
            const auto [list, added] = classesOfList.try_emplace(listOfGroup[g]);
            if (added) {
                const std::vector<std::uint32_t> &seconds = passing_[listOfGroup[g]];
                for (const std::uint32_t s : seconds) ++count[classOf[s]];
                for (std::uint32_t c = 0; c < classes; ++c) {
                    if (count[c]) list->second.emplace_back(c, std::exchange(count[c], 0));
                }
            }
            for (const auto &[c, n] : list->second) {
                const int v = value(g, sample[c]);
                rowsOf[static_cast<std::size_t>(v)] += firstsOfGroup[g] * n;
                best[g] = std::min(best[g], v);
            }
        }
    };
    std::vector<int> secondSound(second_.size()), firstSound(first_.size());
    for (std::size_t s = 0; s < second_.size(); ++s) secondSound[s] = SoundOf(second_[s]).second;
    for (std::size_t f = 0; f < first_.size(); ++f) firstSound[f] = SoundOf(first_[f]).second;

    // The names of the values up to the one where the rows counted reach
    // those wanted, value by value, the firsts in list order, each one's
    // seconds in list order. The seconds that say their first's syllable
    // again move to a later value: where that leaves too few, further values.
    struct Entry {
        int value;
        std::uint32_t first, second;
        bool operator<(const Entry &other) const {
            return std::tie(value, first, second) < std::tie(other.value, other.first, other.second);
        }
    };
    std::vector<Entry> entries;
    std::vector<std::vector<std::pair<std::uint32_t, int>>> bestOfGroup(groups);  // its seconds of those values
    std::vector<int> valueOfClass(classes);
    int last = -1;
    for (std::size_t counted = 0; entries.size() < rows && last + 1 < values;) {
        const std::size_t wanted = counted + rows - entries.size();
        while (last + 1 < values && counted < wanted) {
            countUpTo(++last);
            counted += rowsOf[static_cast<std::size_t>(last)];
        }
        entries.clear();
        std::vector<bool> read(groups);
        for (std::uint32_t f = 0; f < first_.size(); ++f) {
            const std::uint32_t g = groupOf[f];
            if (best[g] > last) continue;
            if (!read[g]) {
                read[g] = true;
                bestOfGroup[g].clear();
                for (const auto &[c, n] : classesOfList.at(listOfGroup[g])) valueOfClass[c] = value(g, sample[c]);
                for (const std::uint32_t s : passing_[listOfGroup[g]]) {
                    if (valueOfClass[classOf[s]] <= last) bestOfGroup[g].emplace_back(s, valueOfClass[classOf[s]]);
                }
            }
            for (auto [s, v] : bestOfGroup[g]) {
                if (firstSound[f] && secondSound[s] == firstSound[f] && !(v / oddStep % 2)) v += oddStep;
                if (v <= last) entries.push_back({v, f, s});
            }
        }
    }
    std::sort(entries.begin(), entries.end());
    std::vector<std::uint32_t> &seconds = order.byValue_.emplace_back();
    seconds.reserve(entries.size());
    for (const Entry &entry : entries) seconds.push_back(entry.second);
    Ranked ranked;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i && entries[i - 1].value == entries[i].value && entries[i - 1].first == entries[i].first) {
            ++ranked.segments.back().size;
        } else {
            ranked.segments.push_back({entries[i].first, &seconds[i], 1});
            ranked.values.push_back(entries[i].value);
        }
    }
    return ranked;
}

std::vector<Candidates::Segment> Candidates::Recommended(CandidateOrder &order, bool whole) const {
    const std::array<int, 2> surnameTones = SurnameTones();
    const NameShape shape = Shape();
    // What a character brings to the value: its tone as a name reads it, its
    // era (today's, every era's, a grandparent's, then none for one not in
    // the table), whether names put it first or second, and its lean (none
    // for one not in the table). How name-like it is only orders the rounds
    // of names ranked alike (Varied).
    constexpr int kEras = static_cast<int>(NameEra::Past) + 2;
    constexpr std::uint8_t kNoLean = static_cast<std::uint8_t>(Lean::Female) + 1;
    struct Traits {
        std::uint8_t tone, era, lean;
        NamePlace place;
    };
    const auto traitsOf = [&](char32_t character) {
        // A single given name's second is none: the older era of the two,
        // and nothing odd, is its first's.
        if (character == 0) return Traits{0, static_cast<std::uint8_t>(NameEra::Today), kNoLean, NamePlace::Either};
        const NameCharacter *known = NameCharacterOf(character);
        return Traits{static_cast<std::uint8_t>(SoundOf(character).first),
                      static_cast<std::uint8_t>(known ? static_cast<int>(known->era) : kEras - 1),
                      known ? static_cast<std::uint8_t>(known->lean) : kNoLean, known ? known->place : NamePlace::Either};
    };
    // What a second brings, side by side: a row reads nothing else of it.
    struct Second {
        std::uint8_t strokes;
        Traits traits;
    };
    std::vector<Second> seconds(second_.size());
    for (std::size_t i = 0; i < second_.size(); ++i)
        seconds[i] = {static_cast<std::uint8_t>(Strokes(second_[i])), traitsOf(second_[i])};
    // Firsts of one list and traits rank their seconds alike.
    struct Group {
        std::uint32_t list;
        Traits traits;
    };
    std::map<std::tuple<std::uint32_t, int, int, int, int>, std::uint32_t> groupNumbers;
    std::vector<std::uint32_t> groupOf(first_.size()), listOfGroup;
    std::vector<Group> groups;
    for (std::uint32_t f = 0; f < first_.size(); ++f) {
        const Group group{listOf_[f], traitsOf(first_[f])};
        const Traits &t = group.traits;
        const auto [at, added] = groupNumbers.emplace(
            std::tuple(group.list, t.tone, t.era, t.lean, static_cast<int>(t.place)), static_cast<std::uint32_t>(groups.size()));
        if (added) {
            groups.push_back(group);
            listOfGroup.push_back(group.list);
        }
        groupOf[f] = at->second;
    }
    // The grids' part of the value, by the first count and the second's:
    // the lucky grids (the most first), then 三才's grade (吉 first, none
    // last). Worked out once a first count its lists have, not once a list:
    // a search of sounds has a thousand lists.
    constexpr int kGrades = static_cast<int>(kGradeCount) + 1, kToneRanks = 3;
    const auto counts = static_cast<std::size_t>(counts_);
    std::vector<std::vector<int>> gridsOfCount(counts);
    for (const std::uint32_t list : listOfGroup) {
        std::vector<int> &grids = gridsOfCount[static_cast<std::size_t>(listStrokes_[list])];
        if (!grids.empty()) continue;
        grids.resize(counts);
        for (std::size_t b = 0; b < counts; ++b) {
            const NameAnalysis analysis = Grids(listStrokes_[list], static_cast<int>(b));
            const std::optional<Grade> grade = SanCaiOf(analysis).grade;
            grids[b] = (static_cast<int>(kGridCount) - LuckyGridCount(analysis)) * kGrades +
                       (grade ? static_cast<int>(*grade) : kGrades - 1);
        }
    }
    // Tones that alternate, then tones not all the same, then the rest: by the first's and second's tone.
    constexpr std::size_t kTones = 6;  // 0 (no reading) to 5
    std::array<std::array<int, kTones>, kTones> toneRank{};
    for (std::size_t a = 0; a < kTones; ++a) {
        for (std::size_t b = 0; b < kTones; ++b) {
            const int first = static_cast<int>(a), second = static_cast<int>(b);
            toneRank[a][b] = FollowsShapedToneRule(ToneRule::Alternate, shape, surnameTones, first, second)   ? 0
                             : FollowsShapedToneRule(ToneRule::AvoidSame, shape, surnameTones, first, second) ? 1
                                                                                                             : 2;
        }
    }
    // Within the grids and tones, a pair that puts a character where names
    // never do (one that names put second, 末, at the first place, or one
    // they put first, 首, at the second), or a boy's character with a girl's,
    // last; then the era, the older of the two counting.
    constexpr int kOdd = kEras;
    const auto mixed = [](std::uint8_t a, std::uint8_t b) {
        constexpr auto male = static_cast<std::uint8_t>(Lean::Male), female = static_cast<std::uint8_t>(Lean::Female);
        return (a == male && b == female) || (a == female && b == male);
    };
    const auto value = [&](std::uint32_t g, std::uint32_t s) {
        const Traits &first = groups[g].traits, &second = seconds[s].traits;
        const int grids = gridsOfCount[static_cast<std::size_t>(listStrokes_[groups[g].list])][seconds[s].strokes];
        const int tones = toneRank[first.tone][second.tone];
        // A single given name has no place to put a character out of.
        const bool misplaced = !single_ && (first.place == NamePlace::Second || second.place == NamePlace::First);
        const bool odd = misplaced || mixed(first.lean, second.lean);
        return ((grids * kToneRanks + tones) * 2 + static_cast<int>(odd)) * kOdd + std::max(first.era, second.era);
    };
    const int values = (static_cast<int>(kGridCount) + 1) * kGrades * kToneRanks * 2 * kOdd;
    if (whole) {
        const Runs runs = RunsByValue(order, listOfGroup, value, values);
        return Varied(order, ApartBySyllable(order, runs, groupOf, value, values, kOdd));
    }
    // Seconds of the same count and traits are alike to the value: a class.
    std::unordered_map<std::uint32_t, std::uint32_t> classNumbers;
    std::vector<std::uint32_t> classOf(second_.size());
    for (std::size_t i = 0; i < second_.size(); ++i) {
        const Traits &t = seconds[i].traits;
        const std::uint32_t key = std::uint32_t{seconds[i].strokes} << 24 | std::uint32_t{t.tone} << 16 |
                                  std::uint32_t{t.era} << 8 | std::uint32_t{t.lean} << 4 | static_cast<std::uint32_t>(t.place);
        classOf[i] = classNumbers.try_emplace(key, static_cast<std::uint32_t>(classNumbers.size())).first->second;
    }
    // The least value of a group's names: of the best grids its first count makes with any second's.
    std::vector<bool> secondCounts(counts);
    for (const Second &second : seconds) secondCounts[second.strokes] = true;
    std::vector<int> leastOf(groups.size());
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const std::vector<int> &grids = gridsOfCount[static_cast<std::size_t>(listStrokes_[groups[g].list])];
        int least = INT_MAX;
        for (std::size_t b = 0; b < counts; ++b) {
            if (secondCounts[b]) least = std::min(least, grids[b]);
        }
        leastOf[g] = least == INT_MAX ? values : least * kToneRanks * 2 * kOdd;
    }
    return Varied(order, BestValues(order, groupOf, listOfGroup, classOf, value, leastOf, values, kOdd, kVariedRows));
}

const CandidateOrder &Candidates::Whole(const CandidateOrder &order) const {
    std::call_once(order.wholeMade_, [&] {
        auto whole = std::make_shared<CandidateOrder>();
        whole->SetSegments(Recommended(*whole, true));
        order.whole_ = std::move(whole);
    });
    return *order.whole_;
}

// For columns whose value follows from a small class of each character. Firsts with the same list
// and class form one group, and pairValue has to return 0 to values - 1 for every pair of classes
// that occurs.
template <typename ClassOf, typename PairValue>
std::vector<Candidates::Segment> Candidates::ByCharacterClasses(CandidateOrder &order, const ClassOf &classOf,
                                                                const PairValue &pairValue, int values) const {
    std::vector<int> secondClasses(second_.size());
    for (std::size_t i = 0; i < second_.size(); ++i) secondClasses[i] = classOf(second_[i]);
    // Firsts of one list and class rank their seconds alike.
    std::map<std::pair<std::uint32_t, int>, std::uint32_t> groupNumbers;
    std::vector<std::uint32_t> groupOf(first_.size()), listOfGroup;
    std::vector<int> classOfGroup;
    for (std::uint32_t f = 0; f < first_.size(); ++f) {
        const int firstClass = classOf(first_[f]);
        const auto [at, added] =
            groupNumbers.emplace(std::pair(listOf_[f], firstClass), static_cast<std::uint32_t>(listOfGroup.size()));
        if (added) {
            listOfGroup.push_back(listOf_[f]);
            classOfGroup.push_back(firstClass);
        }
        groupOf[f] = at->second;
    }
    const auto value = [&](std::uint32_t g, std::uint32_t s) { return pairValue(classOfGroup[g], secondClasses[s]); };
    return ByValue(order, groupOf, listOfGroup, value, values, std::vector<int>(first_.size()), 1);
}

std::vector<Candidates::Segment> Candidates::ByUnfortunateWord(CandidateOrder &order) const {
    std::vector<std::vector<std::uint32_t>> &byValue_ = order.byValue_;
    // The names without an unfortunate word, then those with one, each in list
    // order: after a first character whose syllable may begin a word, its list
    // split in two, once for each list and syllable; of the 台語 words too,
    // by each character's 台語 syllable.
    const Readings &readings = Readings::Shared();
    const UnfortunateSounds unfortunate(readings, LastSurname());
    const TaigiPunsAfterSurname taigi(surname2_ ? std::u32string{surname_, surname2_} : std::u32string{surname_});
    const auto taigiSyllable = [](char32_t given) { return TaigiGivenPunSyllableOf(given); };
    std::vector<int> secondSyllables(second_.size());
    std::vector<TaigiPunSyllable> secondTaigi(second_.size());
    for (std::size_t i = 0; i < second_.size(); ++i) {
        secondSyllables[i] = SoundOf(second_[i]).second;
        secondTaigi[i] = taigiSyllable(second_[i]);
    }
    struct Split {
        std::uint32_t clean, marked;  // indices into byValue_
    };
    // By list, the first's syllable and its 台語 one; a syllable of -1 marks every name of the list, 0 none.
    using Key = std::tuple<std::uint32_t, int, TaigiPunSyllable>;
    std::map<Key, Split> splits;
    std::vector<std::pair<const std::vector<std::uint32_t> *, const std::vector<std::uint32_t> *>> parts(first_.size());
    static const std::vector<std::uint32_t> none;
    byValue_.clear();
    std::vector<Key> keys(first_.size());
    for (std::uint32_t f = 0; f < first_.size(); ++f) {
        const int syllable = SoundOf(first_[f]).second;
        const TaigiPunSyllable heard = taigiSyllable(first_[f]);
        const std::uint32_t list = listOf_[f];
        const bool every = unfortunate.firsts.count(syllable) || taigi.everyName || taigi.firsts.count(heard);
        const int begins = unfortunate.pairs.count(syllable) ? syllable : 0;
        const TaigiPunSyllable taigiBegins = taigi.pairs.count(heard) ? heard : 0;
        if (every || (!begins && !taigiBegins)) {
            keys[f] = {list, every ? -1 : 0, 0};
            continue;
        }
        keys[f] = {list, begins, taigiBegins};
        if (splits.count(keys[f])) continue;
        const auto ends = [&](std::uint32_t s) {
            return (begins && unfortunate.pairs.at(begins).count(secondSyllables[s])) ||
                   (taigiBegins && taigi.pairs.at(taigiBegins).count(secondTaigi[s]));
        };
        std::vector<std::uint32_t> clean, marked;
        for (const std::uint32_t s : passing_[list]) (ends(s) ? marked : clean).push_back(s);
        splits[keys[f]] = {static_cast<std::uint32_t>(byValue_.size()), static_cast<std::uint32_t>(byValue_.size() + 1)};
        byValue_.push_back(std::move(clean));
        byValue_.push_back(std::move(marked));
    }
    for (std::uint32_t f = 0; f < first_.size(); ++f) {
        const auto [list, syllable, taigiBegins] = keys[f];
        if (syllable == 0 && taigiBegins == 0) parts[f] = {&passing_[list], &none};
        else if (syllable < 0) parts[f] = {&none, &passing_[list]};
        else parts[f] = {&byValue_[splits[keys[f]].clean], &byValue_[splits[keys[f]].marked]};
    }
    std::vector<Segment> segments;
    for (const bool marked : {false, true}) {
        for (std::uint32_t f = 0; f < first_.size(); ++f) {
            const std::vector<std::uint32_t> &seconds = marked ? *parts[f].second : *parts[f].first;
            if (!seconds.empty()) segments.push_back({f, seconds.data(), static_cast<std::uint32_t>(seconds.size())});
        }
    }
    return segments;
}

std::shared_ptr<const CandidateOrder> Candidates::Ordered(CandidateColumn column, bool descending) const {
    auto order = std::make_shared<CandidateOrder>();
    std::vector<std::vector<std::uint32_t>> &byValue_ = order->byValue_;
    std::vector<Segment> segments;
    if (column == CandidateColumn::Name || column == CandidateColumn::Reading) {
        // By the characters' code points, or their readings first: the firsts
        // sorted, each one's seconds sorted.
        const Readings *readings = column == CandidateColumn::Reading ? &Readings::Shared() : nullptr;
        const auto keyOf = [readings](char32_t character) {
            std::uint64_t key = character;
            if (const CharacterReading *reading = readings ? readings->OfGiven(character) : nullptr)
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
            const std::vector<std::uint32_t> &seconds = byValue_[listOf_[f]];
            if (!seconds.empty()) segments.push_back({f, seconds.data(), static_cast<std::uint32_t>(seconds.size())});
        }
    } else if (column == CandidateColumn::UnfortunateWord) {
        segments = ByUnfortunateWord(*order);
    } else if (column == CandidateColumn::Source) {
        segments = BySource(*order);
    } else if (column == CandidateColumn::Recommended) {
        segments = Recommended(*order, false);
    } else if (column == CandidateColumn::Meanings) {
        // Both characters glossed (in the table of name characters) first, then one, then none.
        const auto classOf = [](char32_t character) { return NameCharacterOf(character) ? 0 : 1; };
        segments = ByCharacterClasses(*order, classOf, [](int a, int b) { return a + b; }, 3);
    } else if (column == CandidateColumn::Sex) {
        // A character's lean, or none for one not in the table: a name's lean
        // follows from the two, one not in the table taking the other's. A
        // common name of one sex is that sex's: a first that begins one is a
        // group of its own, whose seconds are looked up.
        constexpr int kNone = static_cast<int>(Lean::Female) + 1;
        const auto classOf = [](char32_t character) {
            const NameCharacter *known = NameCharacterOf(character);
            return known ? static_cast<int>(known->lean) : kNone;
        };
        std::array<std::array<int, kNone + 1>, kNone + 1> leanOf{};
        for (int a = 0; a <= kNone; ++a) {
            for (int b = 0; b <= kNone; ++b) {
                const auto first = static_cast<Lean>(a == kNone ? b : a), second = static_cast<Lean>(b == kNone ? a : b);
                leanOf[a][b] = a == kNone && b == kNone ? static_cast<int>(NameLean::Unknown)
                                                        : static_cast<int>(LeanOfGivenName(first, second));
            }
        }
        std::vector<int> secondClasses(second_.size());
        for (std::size_t i = 0; i < second_.size(); ++i) secondClasses[i] = classOf(second_[i]);
        std::map<std::pair<std::uint32_t, std::int64_t>, std::uint32_t> groupNumbers;  // by list, and class or first
        std::vector<std::uint32_t> groupOf(first_.size()), listOfGroup;
        std::vector<int> classOfGroup;
        std::vector<char32_t> commonFirstOf;  // a group's first, where it begins a common name; else 0
        for (std::uint32_t f = 0; f < first_.size(); ++f) {
            const bool common = BeginsPopularName(first_[f]);
            const int firstClass = classOf(first_[f]);
            const std::int64_t key = common ? -1 - static_cast<std::int64_t>(f) : firstClass;
            const auto [at, added] = groupNumbers.emplace(std::pair(listOf_[f], key), static_cast<std::uint32_t>(listOfGroup.size()));
            if (added) {
                listOfGroup.push_back(listOf_[f]);
                classOfGroup.push_back(firstClass);
                commonFirstOf.push_back(common ? first_[f] : 0);
            }
            groupOf[f] = at->second;
        }
        const auto value = [&](std::uint32_t g, std::uint32_t s) {
            if (const char32_t first = commonFirstOf[g]) {
                if (const std::optional<Lean> sex = CommonNameSex(first, second_[s])) return static_cast<int>(*sex);
            }
            return leanOf[static_cast<std::size_t>(classOfGroup[g])][static_cast<std::size_t>(secondClasses[s])];
        };
        segments = ByValue(*order, groupOf, listOfGroup, value, static_cast<int>(NameLean::Unknown) + 1,
                           std::vector<int>(first_.size()), 1);
    } else if (column == CandidateColumn::Unfit) {
        // Fit, then the first unfit character's kind.
        const auto classOf = [](char32_t character) {
            const UnfitCharacter *unfit = UnfitCharacterOf(character);
            return unfit ? static_cast<int>(unfit->kind) + 1 : 0;
        };
        segments = ByCharacterClasses(*order, classOf, [](int a, int b) { return a ? a : b; },
                                      static_cast<int>(UnfitKind::Other) + 2);
    } else if (column == CandidateColumn::Tones) {
        // By the first's tone, then the second's: a name's tones, its surname's being the same for all.
        const Readings &readings = Readings::Shared();
        const auto tone = [&](char32_t character) {
            const CharacterReading *reading = readings.OfGiven(character);
            return reading ? reading->reading.tone : 0;
        };
        std::vector<int> secondTones(second_.size()), firstTones(first_.size());
        for (std::size_t i = 0; i < second_.size(); ++i) secondTones[i] = tone(second_[i]);
        for (std::size_t i = 0; i < first_.size(); ++i) firstTones[i] = tone(first_[i]);
        segments = ByValue(*order, listOf_, Lists(), [&](std::uint32_t, std::uint32_t second) { return secondTones[second]; },
                           6, firstTones, 6);
    } else {
        // Each pair of counts' value, worked out once.
        const auto counts = static_cast<std::size_t>(counts_);
        std::vector<int> valueOf(counts * counts, -1);
        const auto value = [&](std::uint32_t list, std::uint32_t second) {
            const int a = listStrokes_[list], b = Strokes(second_[second]);
            int &known = valueOf[static_cast<std::size_t>(a) * counts + static_cast<std::size_t>(b)];
            if (known < 0) known = ValueOf(column, Grids(a, b));
            return known;
        };
        segments = ByValue(*order, listOf_, Lists(), value, ValuesOf(column, counts_), std::vector<int>(first_.size()), 1);
    }
    order->SetSegments(std::move(segments));
    if (column == CandidateColumn::Recommended) order->size_ = size_;  // the rest made when asked for
    order->descending_ = descending;
    return order;
}

}  // namespace analysis
