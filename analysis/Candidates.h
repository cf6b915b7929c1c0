#pragma once
// Candidate names: a surname, a list of characters for each given position,
// characters never to use and what the grids must be (elements, lucky
// numbers, 三才, the given characters' counts), in one stroke standard. Names
// of every shape: a single or a compound surname, one or two given
// characters. The grids depend on the counts alone, and the surname's are the
// same for every name, so whether a name passes is decided once for each
// pair of given counts (of one given character, each count), and the names
// that pass are never stored: a row's name is found from its number, in list
// order or sorted by any column.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Classics.h"
#include "Grids.h"
#include "Luck.h"
#include "NameCharacters.h"
#include "Readings.h"
#include "Strokes.h"

namespace analysis {

// The frequently used block of code page 950 (A440–C67E), 5,401 characters, in code order.
const std::vector<char32_t> &FrequentlyUsedCharacters();
// The characters that names given in Taiwan use (NameCharacters.h) that the
// standard counts, in code order.
std::vector<char32_t> NameCharacterPool(StrokeStandard standard);

// The 三才 grades a name may have.
enum class SanCaiWanted { Any, Good, GoodOrFair };

// The sex a name's two given characters must suit, each 皆可 or leaning to
// it: a name of one boy's and one girl's character suits neither. A
// character that the table of name characters has no lean for suits either
// sex in the parent's own list or line, and neither in a pool (常用字,
// 名字用字), which keeps only those whose lean suits.
enum class SexWanted { Any, Male, Female };
bool Suits(SexWanted sex, char32_t character, bool pooled = false);
// Whether a given name of that lean suits the sex: a name of two characters
// the table has no lean for suits either.
bool Suits(SexWanted sex, NameLean lean);

// What a name's counts and grids must be; a default filter keeps every name.
struct NameFilter {
    std::array<std::optional<Element>, kGridCount> elements;  // by GridKind; none: any
    std::array<bool, kGridCount> lucky{};                      // by GridKind: the grid's number 吉
    SanCaiWanted sanCai = SanCaiWanted::Any;
    // The given characters' counts wanted, each position's own; empty: any.
    std::vector<int> firstStrokes, secondStrokes;

    bool Passes(const NameAnalysis &analysis) const;
};

struct CandidateQuery {
    StrokeStandard standard = StrokeStandard::Big5;
    char32_t surname = 0;
    // A compound surname's (複姓) second character, after surname; 0 for a single surname.
    char32_t surname2 = 0;
    // 單名: names of one given character, from first; second is not read.
    bool single = false;
    // Each given position's characters, as analysed, in the order to list them,
    // and whether they are a pool's (常用字, 名字用字) rather than the parent's own.
    std::vector<char32_t> first;
    std::vector<char32_t> second;
    bool firstPooled = false, secondPooled = false;
    std::vector<char32_t> excluded;  // never at a given position
    NameFilter filter;
    // How the name sounds: its tones, no unfortunate word, and no given
    // character that sounds like one of these (a relative's name), tones ignored.
    ToneRule tones = ToneRule::Any;
    bool noUnfortunateWords = false;
    std::vector<char32_t> excludedSounds;
    // No given character unfit for a name: such characters leave every list,
    // but a position of one character alone, a generation character (輩分字),
    // keeps it, for it is the family's, not the search's.
    bool noUnfit = false;
    SexWanted sex = SexWanted::Any;
    // No given name among the most common (PopularNames.h), a 菜市場名.
    bool notPopular = false;
    // 只要有出處: only names whose two given characters stand in order in one
    // phrase of the classics (Classics.h).
    bool withSource = false;
    // 取自詩句: where set, the names are the pairs of the line's characters in
    // their order within one phrase, each position listing the line's
    // characters that the standard counts; first and second are not read.
    std::shared_ptr<const FromLine> fromLine;

    bool NeedsReadings() const { return tones != ToneRule::Any || noUnfortunateWords || !excludedSounds.empty(); }
    // Whether Passes reads the name's sound: its readings, or its characters.
    bool NeedsSound() const {
        return NeedsReadings() || noUnfit || sex != SexWanted::Any || notPopular || withSource || fromLine;
    }
    // Whether one name passes every filter: its counts and grids, how it
    // sounds and what its given characters are, its sex by the name's lean
    // (LeanOfGivenName), as of a list of the parent's own. The engine
    // decides the same for whole lists at once.
    // The sound is the name's last characters (NameRow::Sound), the given
    // ones last: of a name of three, a single surname and two given
    // characters; of two, a single given name.
    bool Passes(const NameAnalysis &analysis, const NameSound &sound) const;
    // The same of a name of that shape, its grids as ComputeShapedGrids counts them.
    bool Passes(const NameAnalysis &analysis, const NameSound &sound, NameShape shape) const;
    // Whether a given position (1 or 2) lists a pool.
    bool Pooled(int position) const { return !fromLine && (position == 1 ? firstPooled : secondPooled); }
    NameShape Shape() const { return ShapeOf(surname2 ? 2 : 1, single ? 1 : 2); }
};

// Whether a name's tones follow the rule, by its shape: the last surname
// character and the two given ones; of a compound surname and one given
// character, the three; of a single surname and one given character, its two
// of different 平仄 where they alternate, and never three alike.
// surnameTones holds the surname's first and last character's tones.
bool FollowsShapedToneRule(ToneRule rule, NameShape shape, std::array<int, 2> surnameTones, int first, int second);

// A position's characters as the engine lists them, stage by stage: once
// each, in list order; without the excluded ones; without the unfit ones
// where the query leaves them out, but a position of one character alone (a
// generation character) keeps it; without those that do not suit the sex
// (of a pool, those the table has no lean for too); without those that sound
// like an excluded sound. With the stage that left none, and the unfit
// characters left out, once each.
enum class ListStage { Nothing, Excluded, Unfit, Sex, Sounds };
struct ListedPosition {
    std::vector<char32_t> characters;
    std::optional<ListStage> emptiedBy;
    std::vector<char32_t> unfit;
};
ListedPosition ListPosition(const CandidateQuery &query, const std::vector<char32_t> &listed, bool pooled = false);
// What a given position (1 or 2) lists before those stages: its list, or the
// characters of the line that names are taken from that the standard counts.
std::vector<char32_t> ListedCharacters(const CandidateQuery &query, int position);

// The orders that the rows can be sorted in, each field's (NameFields.h) by one of them.
// Both ranks sort the best first: SanCai by its grade (吉 first), then by its
// elements; LuckyGrids by how many grids are lucky, the most first.
// Reading sorts by the first character's 注音 (syllable, then tone), then the
// second's; Tones by the first's tone, then the second's; UnfortunateWord
// puts the names that sound like none first. Meanings puts the names whose
// two characters both have a gloss (NameCharacters.h) first, then those with
// one, then the rest. Sex sorts by the name's lean as its 性別 says it
// (皆可, 男, 女, 男女不一, then names of two characters not in the table);
// Unfit puts the names without an unfit character first, then by the kind of
// the first unfit one (NameCharacters.h); Source puts the names with a
// source first. Recommended (推薦) ranks the
// names with more lucky grids first, then the better 三才 (吉, 半吉, 凶),
// then their tones (平仄相間, then not all three the same, then the rest),
// then puts last a pair that sets a character where names never do (a 首
// one second, a 末 one first), says one syllable twice in any tone, or puts
// a boy's character beside a girl's, then ranks by the era of the two given
// characters, the older of the two in the order 今, 各代, 昔, then one not
// in the table (NameCharacters.h); names ranked alike are in list order,
// but for the first 1,000 rows, which take them in rounds over their first
// characters, the more name-like (NameLikeness) and the less shown first, so that
// the first page varies (Candidates.cpp says how).
enum class CandidateColumn {
    Name, SurnameStrokes, Given1Strokes, Given2Strokes, Heaven, Ground, Person, Total, Outer, SanCai, LuckyGrids,
    Reading, Tones, UnfortunateWord,
    Meanings, Sex, Unfit, Source,
    Recommended
};

// A row: the surname, the first and the second given character (0 for a
// single given name), and a compound surname's second character (0 for
// none); its grids as ShapedAnalysis::grids holds them.
struct Candidate {
    std::array<char32_t, 3> characters;
    NameAnalysis analysis;
    char32_t surname2 = 0;
    NameShape shape = NameShape::SingleDouble;

    // The name's characters in order, two to four.
    std::u32string Name() const;
};

class Candidates;

// An order of the rows, made beside them: the rows stay as they were decided,
// so that an order in use (an export's) holds whatever order comes after it.
class CandidateOrder {
public:
    std::size_t Size() const { return size_; }

private:
    friend class Candidates;
    // A run of rows: one first character and a run of indices into the seconds.
    struct Segment {
        std::uint32_t first;  // index into the firsts
        const std::uint32_t *seconds;
        std::uint32_t size;
    };
    void SetSegments(std::vector<Segment> segments);

    // The lists that the segments point into, where the order made its own.
    std::vector<std::vector<std::uint32_t>> byValue_;
    std::vector<Segment> segments_;
    std::vector<std::size_t> ends_;  // each segment's end row
    std::size_t size_ = 0;
    std::size_t made_ = 0;  // the rows its segments hold: all but 推薦's, whose first page is made at once
    bool descending_ = false;
    // 推薦's every row, made the first time a row past made_ is asked for,
    // whichever thread asks: a search shows its first page long before.
    mutable std::once_flag wholeMade_;
    mutable std::shared_ptr<const CandidateOrder> whole_;
};

class Candidates {
public:
    // Decides the query; stops early, with no rows, once cancelled turns true.
    // Without a surname that the standard counts, there are no rows.
    explicit Candidates(const CandidateQuery &query, const std::atomic<bool> *cancelled = nullptr);

    std::size_t Size() const { return size_; }
    StrokeStandard Standard() const { return standard_; }
    NameShape Shape() const { return ShapeOf(surname2_ ? 2 : 1, single_ ? 1 : 2); }
    // The line the names are taken from (取自詩句), or none.
    const FromLine *TakenFrom() const { return fromLine_.get(); }
    // The characters that the query's noUnfit took out of its lists, once each.
    const std::vector<char32_t> &UnfitLeftOut() const { return unfitLeftOut_; }
    // The rows in an order by a column, ties in list order; descending reverses that order.
    std::shared_ptr<const CandidateOrder> Ordered(CandidateColumn column, bool descending) const;
    // The list order: each first character in turn, its second characters in list order.
    std::shared_ptr<const CandidateOrder> ListOrder() const { return listOrder_; }
    // The row of that number in an order.
    Candidate At(const CandidateOrder &order, std::size_t row) const;

    // The row of that number in the current order, which Sort and Unsort set.
    Candidate At(std::size_t row) const { return At(*order_, row); }
    void Sort(CandidateColumn column, bool descending) { order_ = Ordered(column, descending); }
    void Unsort() { order_ = listOrder_; }

    // Calls use(first, second) for each row in list order, as fast as a loop.
    template <typename Use>
    void ForEach(Use use) const {
        for (std::uint32_t f = 0; f < first_.size(); ++f) {
            for (const std::uint32_t second : Passing(f)) use(first_[f], second_[second]);
        }
    }

private:
    using Segment = CandidateOrder::Segment;
    int Strokes(char32_t character) const { return strokes_[character]; }
    const std::vector<std::uint32_t> &Passing(std::uint32_t first) const { return passing_[listOf_[first]]; }
    void Decide(const CandidateQuery &query, const std::atomic<bool> *cancelled);
    // Every list of seconds, each its own group.
    std::vector<std::uint32_t> Lists() const;
    NameAnalysis Analysis(char32_t first, char32_t second) const;
    // The grids of the given counts after the surname, as the shape counts them.
    NameAnalysis Grids(int first, int second) const;
    // The tones of the surname's first and last character, as a surname reads them.
    std::array<int, 2> SurnameTones() const;
    // The character before the given name, whose sound a pun begins with.
    char32_t LastSurname() const { return surname2_ ? surname2_ : surname_; }
    // Each group's seconds ordered by value into the order's lists (one a
    // group, listOfGroup's), with where each value's run of them begins.
    using Runs = std::vector<std::vector<std::pair<int, std::uint32_t>>>;  // value, first index
    template <typename ValueOf>
    Runs RunsByValue(CandidateOrder &order, const std::vector<std::uint32_t> &listOfGroup, const ValueOf &valueOf,
                     int values) const;
    // The rows by a value of each second after a first, the firsts first
    // split by a value of their own (0 up to prefixes). Firsts of one group
    // (groupOf, each first's) share a list (listOfGroup, each group's) and
    // a second's value after them: valueOf(group, second), 0 up to values.
    // (A template: it is called once a row.)
    template <typename ValueOf>
    std::vector<Segment> ByValue(CandidateOrder &order, const std::vector<std::uint32_t> &groupOf,
                                 const std::vector<std::uint32_t> &listOfGroup, const ValueOf &valueOf, int values,
                                 const std::vector<int> &prefixOf, int prefixes) const;
    std::vector<Segment> ByUnfortunateWord(CandidateOrder &order) const;
    std::vector<Segment> BySource(CandidateOrder &order) const;
    // By a value of the two given characters' classes, each of a few.
    template <typename ClassOf, typename PairValue>
    std::vector<Segment> ByCharacterClasses(CandidateOrder &order, const ClassOf &classOf, const PairValue &pairValue,
                                            int values) const;
    // 推薦: every row where whole, else the rows of its best values, enough for the first page.
    std::vector<Segment> Recommended(CandidateOrder &order, bool whole) const;
    // A 推薦 order's every row, made once.
    const CandidateOrder &Whole(const CandidateOrder &order) const;
    // The rows that 推薦 varies (Varied), a page and more.
    static constexpr std::size_t kVariedRows = 1000;
    // The segments of an order in order of value, and each one's value.
    struct Ranked {
        std::vector<Segment> segments;
        std::vector<int> values;
    };
    using ValueOfPair = std::function<int(std::uint32_t group, std::uint32_t second)>;
    // 推薦's runs (values 0 up to values) with the seconds that say their
    // first's syllable again moved to the odd value, oddStep further on.
    Ranked ApartBySyllable(CandidateOrder &order, const Runs &runs, const std::vector<std::uint32_t> &groupOf,
                           const ValueOfPair &value, int values, int oddStep) const;
    // Of 推薦's runs as ApartBySyllable ranks them, those of the best values
    // alone, at least rows of them where there are: seconds of one class
    // (classOf) are alike to the value, and no name of a group is of a value
    // below its leastOf. (A template: it is called once a group and class.)
    template <typename ValueOf>
    Ranked BestValues(CandidateOrder &order, const std::vector<std::uint32_t> &groupOf,
                      const std::vector<std::uint32_t> &listOfGroup, const std::vector<std::uint32_t> &classOf,
                      const ValueOf &value, const std::vector<int> &leastOf, int values, int oddStep,
                      std::size_t rows) const;
    // The ranked segments, the first rows taken so that names ranked alike vary.
    std::vector<Segment> Varied(CandidateOrder &order, const Ranked &ranked) const;
    // A character's tone and syllable number as a name reads it (as a
    // surname, or as a given character by its gloss); 0 for none.
    static std::pair<int, int> SoundOf(char32_t character, bool surname = false);

    StrokeStandard standard_;
    std::shared_ptr<const FromLine> fromLine_;
    char32_t surname_, surname2_;
    bool single_;  // one given character: second_ holds 0 alone
    int surnameStrokes_, surname2Strokes_;
    std::vector<char32_t> first_, second_;
    std::vector<char32_t> unfitLeftOut_;
    std::vector<std::uint8_t> strokes_;  // by code point, of the listed characters
    int counts_;                          // stroke counts 0 .. the standard's largest
    // Lists of the seconds that pass after a first character, in list order:
    // one for each first count, and where the query asks of sounds, for each
    // count and tone, and without the seconds that would end an unfortunate
    // word. Each first character's list, and each list's first count.
    std::vector<std::vector<std::uint32_t>> passing_;
    std::vector<std::uint32_t> listOf_;
    std::vector<int> listStrokes_;
    std::size_t size_ = 0;
    std::shared_ptr<const CandidateOrder> listOrder_, order_;
};

}  // namespace analysis
