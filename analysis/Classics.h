#pragma once
// 出處: the phrases of the classics (詩經, 楚辭, 論語, 孟子, 大學, 中庸,
// 唐詩三百首 and 宋詞三百首, in that rank) in which a name's two given
// characters stand, in its order, within one phrase. The index is made when
// the project is built, from the chinese-poetry package (make-classics-index.py),
// and read from its file at the first search that needs it: a program that
// never asks for a source never reads it.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace analysis {

// The index could not be read: missing, unreadable or not an index.
class ClassicsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A phrase of the classics, with where it stands: "詩經·大雅·思齊" and "思齊大任".
struct ClassicLine {
    std::string_view title;     // the work, then its parts, "·" between
    std::string_view phrase;
    std::string_view sentence;  // the phrase's sentence, with the mark that ends it: "思齊大任，文王之母。"
    // The title's work, "詩經", and its parts after it, "大雅·思齊" ("" for 大學 and 中庸).
    std::string_view Work() const { return title.substr(0, title.find("·")); }
    std::string_view Parts() const { return Work().size() < title.size() ? title.substr(Work().size() + 2) : std::string_view(); }
};

// How a source reads in a field: "《詩經·大雅·思齊》「思齊大任」".
std::string SourceText(const ClassicLine &line);
// How a family reads it, in a tooltip and on the page: the phrase within its
// sentence, cut to kSentenceCharacters around it with … where longer:
// "《詩經·大雅·思齊》「思齊大任，文王之母。」".
inline constexpr std::size_t kSentenceCharacters = 40;
std::string SentenceText(const ClassicLine &line);

class Classics {
public:
    // The programs' index: NORVESSA_CLASSICS_INDEX where set, else
    // share/norvessa/classics.index beside the program's folder (as it is
    // installed, and as the build lays it out), else where it is installed.
    static std::string DefaultPath();
    // That index, read at the first call; throws ClassicsError each call if it cannot be.
    static const Classics &Shared();
    // That index, or none where it cannot be read: for what shows a source
    // beside other fields, and says nothing where there is none.
    static const Classics *IfReadable();

    // Reads and checks an index; throws ClassicsError saying why it cannot.
    explicit Classics(const std::string &path);

    // A line by its number, or by an entry of LinesOf (its marks ignored).
    ClassicLine Line(std::uint32_t entry) const;
    // The lines in which first and then second stand within one phrase, best
    // first: those that honour a name of the two (data/source-judgement.tsv
    // says which do not), the two side by side before apart, then those that
    // do not; each by the works' rank, then in the text's order. An entry is
    // a line's number with its marks in its top bits (Honours).
    std::span<const std::uint32_t> LinesOf(char32_t first, char32_t second) const;
    static bool Honours(std::uint32_t entry) { return (entry & kDishonours) == 0; }
    // Whether some line honours a name of the two: the name has a 出處.
    bool Has(char32_t first, char32_t second) const {
        const std::span<const std::uint32_t> lines = LinesOf(first, second);
        return !lines.empty() && Honours(lines.front());
    }
    // Whether some line holds them, whatever it says.
    bool Holds(char32_t first, char32_t second) const { return !LinesOf(first, second).empty(); }
    // The characters that follow first within some line that honours the
    // two (Has), in code point order.
    std::vector<char32_t> SecondsAfter(char32_t first) const;
    // The first line whose phrase holds this text, if any.
    std::optional<std::uint32_t> LineHolding(std::u32string_view text) const;

private:
    // An entry's marks, as make-classics-index.py sets them.
    static constexpr std::uint32_t kDishonours = 1u << 31, kApart = 1u << 30, kLineBits = kApart - 1;
    // Where a first character's run of pairs stands in pairs_, or an empty run.
    std::pair<std::uint32_t, std::uint32_t> PairsOf(char32_t first) const;

    // The file mapped, read in place as little-endian 32-bit words (its
    // layout: make-classics-index.py): a run reads the pages it asks for.
    std::shared_ptr<const void> mapping_;
    std::span<const std::uint32_t> words_;
    std::uint32_t lineCount_ = 0, firstCount_ = 0, pairCount_ = 0;
    std::span<const std::uint32_t> titles_, lines_, firsts_, pairs_, occurrences_;  // rows of 2, 3, 2, 2, 1 words
    std::string_view text_;
    // A pair's run in pairs_ by two searches, as the file keeps them.
    std::optional<std::uint32_t> PairOf(char32_t first, char32_t second) const;
    // Every pair by its two code points, made once a run has asked of many
    // (a name or a few ask by the searches): then a lookup is one probe of an
    // open-addressed table, not two searches.
    static constexpr std::uint32_t kSearchesBeforeTable = 1 << 12;
    void MakeTable() const;
    static std::uint64_t KeyOf(char32_t first, char32_t second) { return std::uint64_t{first} << 32 | second; }
    std::size_t SlotOf(std::uint64_t key) const;
    mutable std::atomic<std::uint32_t> searches_{0};
    mutable std::atomic<bool> tabled_{false};
    mutable std::once_flag tableMade_;
    mutable std::vector<std::uint64_t> slotKeys_;  // 0 for an empty slot
    mutable std::vector<std::uint32_t> slotPairs_;
    mutable unsigned slotBits_ = 0;
    // Two bits a pair's hash, set for every pair: most pairs asked of are in no
    // phrase, and this small table, unlike the slots, stays in the cache.
    static constexpr unsigned kPresentBits = 21;
    mutable std::vector<std::uint64_t> present_;
};

// 取自詩句: the line a parent types, split into its phrases (runs of Han
// characters), and the names it gives: each pair of its characters in their
// order within one phrase.
class FromLine {
public:
    // The longest line taken, in characters: a page of text.
    static constexpr std::size_t kMostCharacters = 1000;
    // Why a text cannot be taken: none, no Chinese character, or longer than kMostCharacters.
    enum class Problem { None, NoHan, TooLong };
    static Problem ProblemOf(std::u32string_view text);
    // Of a text without a problem; throws std::invalid_argument for one with.
    explicit FromLine(std::u32string_view text);

    const std::vector<std::u32string> &Phrases() const { return phrases_; }
    // The line's characters, once each, in the order they first stand.
    std::u32string Characters() const;
    // Whether first then second stand in one phrase; the phrase where they do.
    const std::u32string *PhraseOf(char32_t first, char32_t second) const;
    bool Gives(char32_t first, char32_t second) const { return PhraseOf(first, second) != nullptr; }
    // The characters that follow first within one of its phrases, once each.
    std::vector<char32_t> SecondsAfter(char32_t first) const;
    // A pair's source: the index's line that holds its phrase where the index
    // knows one, else the phrase itself in 「」.
    std::string SourceOf(char32_t first, char32_t second, const Classics *classics) const;

private:
    std::vector<std::u32string> phrases_;
};

// Whether a character is a Han character, as phrases are split.
bool IsHan(char32_t character);

}  // namespace analysis
