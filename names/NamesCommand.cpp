#include "NamesCommand.h"

#include <sched.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>
#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <thread>
#include <functional>
#include <future>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "CharTw.h"
#include "Cp950.h"
#include "Formats.h"
#include "Grids.h"
#include "Candidates.h"
#include "NameFields.h"
#include "WhyNoNames.h"
#include "Readings.h"
#include "InputText.h"
#include "LinesInOrder.h"
#include "Strokes.h"

namespace names {
namespace {

constexpr const char *kProgram = "norvessa-names";

// The elements' English names, in the order of analysis::Element; their
// Chinese ones are the analysis's own.
constexpr std::string_view kElementKeys[] = {"wood", "fire", "earth", "metal", "water"};
static_assert(std::size(kElementKeys) == analysis::kElementCount);

class UsageError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A text quoted for a message, its control characters escaped so that no
// input can move a terminal's cursor; invalid UTF-8 shows as U+FFFD.
std::string Quoted(std::string_view text) {
    // Most texts need no escape: a million lines that are no names are each quoted.
    bool plain = true;
    for (int32_t at = 0; plain && at < static_cast<int32_t>(text.size());) {
        UChar32 c;
        U8_NEXT(text.data(), at, static_cast<int32_t>(text.size()), c);
        plain = c >= 0x20 && c != '"' && c != '\\' && c != 0x7F;
    }
    if (plain) return std::string(1, '"').append(text).append(1, '"');
    return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A line of input as an error quotes it: its first few dozen characters, and
// how long it was when it is longer, however long that is.
std::string QuotedLine(std::string_view text) {
    constexpr int32_t kShown = 40;
    int32_t at = 0, characters = 0;
    while (at < static_cast<int32_t>(text.size()) && characters < kShown) {
        U8_FWD_1(text.data(), at, static_cast<int32_t>(text.size()));
        ++characters;
    }
    if (at == static_cast<int32_t>(text.size())) return Quoted(text);
    std::size_t total = 0;
    for (int32_t rest = 0; rest < static_cast<int32_t>(text.size()); ++total)
        U8_FWD_1(text.data(), rest, static_cast<int32_t>(text.size()));
    return Quoted(text.substr(0, static_cast<std::size_t>(at))) + "… (" + std::to_string(total) + " characters)";
}

// A message that may hold what the user typed, its control characters
// escaped: one line, and nothing a terminal would act on.
std::string Printable(std::string_view message) {
    std::string printable;
    for (const char c : message) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
            printable += escaped;
        } else {
            printable += c;
        }
    }
    return printable;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
    return lower;
}

// A grid by its heading or its key, as the naming names it: 天格 or heaven.
std::optional<analysis::GridKind> GridNamed(const std::string &text, analysis::GridNaming naming) {
    const std::string grid = Lower(text);
    for (std::size_t kind = 0; kind < analysis::kGridCount; ++kind) {
        const analysis::Field field = analysis::GridField(static_cast<analysis::GridKind>(kind));
        const analysis::FieldInfo &info = analysis::InfoOf(analysis::NamedAs(field, naming));
        if (grid == info.heading || grid == info.key) return static_cast<analysis::GridKind>(kind);
    }
    return std::nullopt;
}

analysis::GridNaming GridNamingNamed(const std::string &text) {
    if (text == "window") return analysis::GridNaming::Window;
    if (text == "common") return analysis::GridNaming::Common;
    throw UsageError("--grid-names " + Quoted(text) + " is not window or common");
}

constexpr const char *kGridList = "天格 地格 人格 總格 外格, or heaven ground person total outer";

// What the names must be: the filters of a query, as the finder asks them
// (its lists are the command's own). Two elements asked of one grid keep no
// name at all.
struct Filters {
    analysis::CandidateQuery query;
    bool contradictory = false;

    // By the counts alone, as every name of the same counts passes or not.
    bool Passes(const analysis::NameAnalysis &analysis) const { return !contradictory && query.filter.Passes(analysis); }
};

analysis::ToneRule ToneRuleNamed(const std::string &text) {
    if (text == "avoid-same") return analysis::ToneRule::AvoidSame;
    if (text == "alternate") return analysis::ToneRule::Alternate;
    throw UsageError("--tones " + Quoted(text) + " is not avoid-same or alternate");
}

// --element GRID=ELEMENT: the grid's element.
void AddElement(Filters &filters, const std::string &text, analysis::GridNaming naming) {
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) throw UsageError("--element " + Quoted(text) + " is not GRID=ELEMENT");
    const std::optional<analysis::GridKind> grid = GridNamed(text.substr(0, equals), naming);
    if (!grid) {
        throw UsageError("--element: unknown grid " + Quoted(text.substr(0, equals)) + " (" + kGridList + ")");
    }
    const std::string element = Lower(text.substr(equals + 1));
    std::size_t named = 0;
    while (named < analysis::kElementCount && element != kElementKeys[named] &&
           element != analysis::Utf8NameOf(static_cast<analysis::Element>(named)))
        ++named;
    if (named == analysis::kElementCount) {
        throw UsageError("--element: unknown element " + Quoted(text.substr(equals + 1)) +
                         " (木 火 土 金 水, or wood fire earth metal water)");
    }
    const auto wanted = static_cast<analysis::Element>(named);
    std::optional<analysis::Element> &current = filters.query.filter.elements[analysis::Index(*grid)];
    if (current && *current != wanted) filters.contradictory = true;
    current = wanted;
}

// --lucky GRID, or all five.
void AddLucky(Filters &filters, const std::string &text, analysis::GridNaming naming) {
    if (Lower(text) == "all") {
        filters.query.filter.lucky.fill(true);
        return;
    }
    const std::optional<analysis::GridKind> grid = GridNamed(text, naming);
    if (!grid) throw UsageError("--lucky: unknown grid " + Quoted(text) + " (" + kGridList + ", or all)");
    filters.query.filter.lucky[analysis::Index(*grid)] = true;
}

// --sancai 吉 keeps 吉 alone, --sancai 半吉 吉 or 半吉.
analysis::SanCaiWanted SanCaiNamed(const std::string &text) {
    const std::optional<analysis::Grade> grade = analysis::GradeNamed(text);
    if (grade == analysis::Grade::Good) return analysis::SanCaiWanted::Good;
    if (grade == analysis::Grade::Fair) return analysis::SanCaiWanted::GoodOrFair;
    throw UsageError("--sancai " + Quoted(text) + " is not 吉 (吉 only) or 半吉 (吉 or 半吉)");
}

analysis::SexWanted SexNamed(const std::string &text) {
    if (text == "male") return analysis::SexWanted::Male;
    if (text == "female") return analysis::SexWanted::Female;
    throw UsageError("--sex " + Quoted(text) + " is not male or female");
}

// --sort recommended, or by a field's key, in the order its first sort ranks.
analysis::CandidateColumn SortNamed(const std::string &text, analysis::GridNaming naming) {
    if (text == "recommended") return analysis::CandidateColumn::Recommended;
    for (const analysis::FieldInfo &info : analysis::Fields()) {
        if (analysis::InfoOf(analysis::NamedAs(info.field, naming)).key == text) return info.sort;
    }
    throw UsageError("--sort " + Quoted(text) + " is not recommended or a field's key (name, heaven, lucky_grids ...)");
}

// Why a search found no name, as a line on standard error says it.
std::string ReasonText(const analysis::NoNamesReason &reason, const analysis::CandidateQuery &query,
                       analysis::GridNaming naming) {
    using Kind = analysis::NoNamesReason::Kind;
    using Emptied = analysis::NoNamesReason::Emptied;
    // A line's characters list both positions: said of the line.
    const std::string position = reason.line ? "the line (--from-line)"
                                 : reason.position == 1 ? "the first given position" : "the second given position";
    const std::string at = reason.line ? "of " : "at ";
    const std::string grid(analysis::GridHeading(reason.grid, naming));
    switch (reason.kind) {
        case Kind::NoSurname: return "no surname that the standard counts";
        case Kind::EmptyPosition:
            switch (reason.emptied) {
                case Emptied::Nothing: return position + " lists no character";
                case Emptied::Excluded: return "every character " + at + position + " is excluded (--exclude)";
                case Emptied::Unfit: return "every character " + at + position + " is unfit for a name (--no-unfit)";
                case Emptied::Sex: return "no character " + at + position + " suits that sex (--sex)";
                case Emptied::Sounds: return "every character " + at + position + " sounds like one of --exclude-sounds";
            }
            break;
        case Kind::NoStrokes:
            return "no character " + at + position + " has the stroke counts of " +
                   (reason.position == 1 ? "--first-strokes" : "--second-strokes");
        case Kind::Element: {
            const analysis::Element element = *query.filter.elements[analysis::Index(reason.grid)];
            return "no name of these stroke counts has " + grid + " " + std::string(analysis::Utf8NameOf(element)) +
                   " (--element)";
        }
        case Kind::Lucky: return "no name of these stroke counts has a lucky " + grid + " (--lucky)";
        case Kind::SanCai:
            if (reason.only) return "every name of these stroke counts has 三才 " + analysis::Utf8TextOf(*reason.only) + " (--sancai)";
            return "no name of these stroke counts has the 三才 of --sancai";
        case Kind::Tones: return "no name has the tones of --tones";
        case Kind::Puns: return "every name sounds like an unfortunate word (--no-puns)";
        case Kind::Popular: return "every name is a common given name (--not-popular)";
        case Kind::Source: return "no name has a source in the classics (--with-source)";
        case Kind::TakenOut:
            switch (reason.emptied) {
                case Emptied::Sex: return "no name left suits that sex, a common name of the other sex included (--sex)";
                case Emptied::Excluded: return "the characters left pair into no name (--exclude)";
                case Emptied::Unfit: return "the characters left pair into no name (--no-unfit)";
                case Emptied::Sounds: return "the characters left pair into no name (--exclude-sounds)";
                case Emptied::Nothing: break;
            }
            break;
        case Kind::Line: return "no pair of the line's characters, in order within one phrase, passes (--from-line)";
        case Kind::Together: break;
    }
    return "the filters together leave no name";
}

// N[,N…]: stroke counts that the standard can give, 1 to its largest.
std::vector<int> StrokeCounts(const char *option, const std::string &text, analysis::StrokeStandard standard) {
    const int largest = analysis::MaxStrokes(standard);
    const auto error = [&](const std::string &what) {
        std::string message = std::string(option) + " " + Quoted(text);
        message += ": ";
        message += what;
        message += " (1 to " + std::to_string(largest) + " in ";
        message += analysis::NameOf(standard);
        return UsageError(message + ")");
    };
    std::vector<int> counts;
    std::size_t from = 0;
    while (true) {
        const std::size_t comma = text.find(',', from);
        const std::string item = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        int count = 0;
        const auto [end, failed] = std::from_chars(item.data(), item.data() + item.size(), count);
        if (item.empty() || failed != std::errc() || end != item.data() + item.size())
            throw error(Quoted(item) + " is not a stroke count");
        if (count < 1 || count > largest) throw error(item + " is out of range");
        counts.push_back(count);
        if (comma == std::string::npos) return counts;
        from = comma + 1;
    }
}

bool IsUtf8(std::string_view text) {
    for (int32_t at = 0; at < static_cast<int32_t>(text.size());) {
        UChar32 c;
        U8_NEXT(text.data(), at, static_cast<int32_t>(text.size()), c);
        if (c < 0) return false;
    }
    return true;
}

// One character as analysed: the character, in UTF-8, and its strokes in the
// standard counted.
struct Character {
    char32_t analysed = 0;
    char utf8[4];
    std::uint8_t utf8Size = 0;
    std::uint8_t strokes = 0;
    bool itself = false;  // analysed as the character typed

    std::string_view Utf8() const { return {utf8, utf8Size}; }
    // What the rows read of it as a surname (0) or a given character, found at the first call.
    const analysis::CharacterParts &PartsAt(std::size_t at) const {
        const std::size_t place = at == 0 ? 0 : 1;
        if (!parts[place]) parts[place] = analysis::PartsOf(analysed, at);
        return *parts[place];
    }

private:
    mutable std::array<std::optional<analysis::CharacterParts>, 2> parts;
};

// Each character as analysed, converted at its first occurrence: a run over a
// million names meets a few thousand characters.
class Characters {
public:
    explicit Characters(analysis::StrokeStandard standard) : standard_(standard) {}

    // Calls use on each character of UTF-8 text, as analysed, while it
    // returns true; false where the text is not UTF-8.
    template <typename Use>
    bool ForEach(std::string_view utf8, Use use) {
        const auto size = static_cast<int32_t>(utf8.size());
        for (int32_t at = 0; at < size;) {
            UChar32 c;
            U8_NEXT(utf8.data(), at, size, c);
            if (c < 0) return false;
            if (!use(Of(static_cast<char32_t>(c)))) return IsUtf8(utf8.substr(static_cast<std::size_t>(at)));
        }
        return true;
    }

    // The characters of an option's text; a usage error where it is not UTF-8.
    std::vector<Character> OfOption(const char *option, const std::string &text) {
        std::vector<Character> characters;
        const bool utf8 = ForEach(text, [&](const Character &character) {
            characters.push_back(character);
            return true;
        });
        if (!utf8) throw UsageError(std::string(option) + ": invalid UTF-8");
        return characters;
    }

    // A character as analysed; of one already analysed, itself.
    const Character &Of(char32_t codePoint) {
        if (codePoint > 0xFFFF) {
            const auto [at, added] = astral_.try_emplace(codePoint);
            return added ? Analysed(codePoint, at->second) : at->second;
        }
        std::uint16_t &place = bmp_[codePoint];
        if (place) return known_[place - 1u];
        Character &character = known_.emplace_back();
        place = static_cast<std::uint16_t>(known_.size());
        return Analysed(codePoint, character);
    }

private:
    // Met for the first time.
    const Character &Analysed(char32_t codePoint, Character &character) {
        char16_t units[U16_MAX_LENGTH];
        int32_t size = 0;
        U16_APPEND_UNSAFE(units, size, codePoint);
        const std::u16string_view typed(units, static_cast<std::size_t>(size));
        if (standard_ == analysis::StrokeStandard::Big5) {
            const std::string big5 = analysis::Cp950FromInput(typed);
            const std::u16string analysed = analysis::Utf16FromCp950(big5);
            if (analysed.size() != 1) throw std::logic_error("a character of code page 950 beyond the BMP");
            character.analysed = analysed.front();
            character.strokes = static_cast<std::uint8_t>(analysis::GetStrokeCount(big5));
        } else {
            character.analysed = analysis::KangXiFromInput(typed).front();
            character.strokes = static_cast<std::uint8_t>(analysis::KangXiStrokes(character.analysed));
        }
        int32_t length = 0;
        U8_APPEND_UNSAFE(character.utf8, length, character.analysed);
        character.itself = character.analysed == codePoint;
        character.utf8Size = static_cast<std::uint8_t>(length);
        return character;
    }

    analysis::StrokeStandard standard_;
    // Those met, one after another, where they stay put: room for every code
    // point of the BMP is reserved, which costs only the pages used. For each
    // code point, 1 + its place there, 0 for none yet.
    std::vector<Character> known_ = [] {
        std::vector<Character> known;
        known.reserve(0x10000);
        return known;
    }();
    std::vector<std::uint16_t> bmp_ = std::vector<std::uint16_t>(0x10000);
    std::unordered_map<char32_t, Character> astral_;
};

// The analysis of each three stroke counts (0 to the standard's largest),
// made once, with whether it passes the filters and what the writer keeps of its row.
class Analyses {
public:
    struct Analysed {
        const analysis::NameAnalysis &analysis;
        RowCache &row;
    };

    Analyses(Filters filters, analysis::StrokeStandard standard)
        : counts_(analysis::MaxStrokes(standard) + 1), filters_(std::move(filters)) {}

    // How many counts there are, 0 included.
    int Counts() const { return counts_; }
    const Filters &Filtering() const { return filters_; }

    Analysed Of(int surname, int given1, int given2) {
        std::int32_t &place = places_[Triple(surname, given1, given2)];
        if (place < 0) {
            place = static_cast<std::int32_t>(known_.size());
            known_.push_back({analysis::ComputeGrids(surname, given1, given2), false});
            known_.back().passes = filters_.Passes(known_.back().analysis);
            rows_.emplace_back();
        }
        const auto at = static_cast<std::size_t>(place);
        return {known_[at].analysis, rows_[at]};
    }
    // Whether names of these counts pass, from a table small enough to stay
    // in the cache: most rows of a run that filters need no more.
    bool Passes(int surname, int given1, int given2) {
        std::int8_t &passes = passes_[Triple(surname, given1, given2)];
        if (passes < 0) {
            Of(surname, given1, given2);
            passes = known_[static_cast<std::size_t>(places_[Triple(surname, given1, given2)])].passes ? 1 : 0;
        }
        return passes > 0;
    }

private:
    std::size_t Triple(int surname, int given1, int given2) const {
        const auto counts = static_cast<std::size_t>(counts_);
        return (static_cast<std::size_t>(surname) * counts + static_cast<std::size_t>(given1)) * counts +
               static_cast<std::size_t>(given2);
    }

    int counts_;
    Filters filters_;
    struct Known {
        analysis::NameAnalysis analysis;
        bool passes;
    };
    // The analyses in the order first met, and apart from them, what the
    // writer keeps of their rows, which is all that most rows read; each
    // three counts' place among them, -1 for none yet.
    std::vector<Known> known_;
    std::vector<RowCache> rows_;
    std::vector<std::int32_t> places_ = std::vector<std::int32_t>(static_cast<std::size_t>(counts_ * counts_ * counts_), -1);
    std::vector<std::int8_t> passes_ = std::vector<std::int8_t>(places_.size(), -1);
};

std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

class Command {
public:
    // Without a writer, it counts the names that pass instead of writing them.
    Command(Streams streams, std::unique_ptr<RowWriter> writer, Filters filters,
            Characters characters, analysis::StrokeStandard standard, analysis::GridNaming naming)
        : streams_(streams),
          naming_(naming),
          writer_(std::move(writer)),
          characters_(std::move(characters)),
          analyses_(std::move(filters), standard) {}

    // One name, from the argument or input line of that number; a line on
    // standard error where it cannot be analysed.
    void Name(const char *source, std::size_t number, std::string_view text) {
        std::array<const Character *, 3> characters{};
        std::size_t count = 0;
        const bool utf8 = characters_.ForEach(text, [&](const Character &character) {
            if (count < characters.size()) characters[count] = &character;
            return ++count <= characters.size();
        });
        if (!utf8) return Error(source, number, "invalid UTF-8");
        if (count != characters.size())
            return Error(source, number, QuotedLine(text) + " is not a three-character name");
        // As AnalyseName of the three, whose grids follow from their counts.
        if (!analyses_.Passes(characters[0]->strokes, characters[1]->strokes, characters[2]->strokes)) return;
        const analysis::CandidateQuery &query = analyses_.Filtering().query;
        if (!writer_ && !query.NeedsSound()) {
            ++passed_;
            return;
        }
        const Analyses::Analysed analysed =
            analyses_.Of(characters[0]->strokes, characters[1]->strokes, characters[2]->strokes);
        // The name as typed, where it is the name as analysed, as most are.
        std::string_view name = text;
        if (!characters[0]->itself || !characters[1]->itself || !characters[2]->itself) {
            name_.clear();
            for (const Character *character : characters) name_ += character->Utf8();
            name = name_;
        }
        const char32_t analysedName[] = {characters[0]->analysed, characters[1]->analysed, characters[2]->analysed};
        const analysis::NameRow row({analysedName, 3}, analysed.analysis, name,
                                    {&characters[0]->PartsAt(0), &characters[1]->PartsAt(1), &characters[2]->PartsAt(2)});
        if (query.NeedsSound() && !query.Passes(analysed.analysis, row.Sound())) return;
        ++passed_;
        if (!writer_) return;
        if (!errors_.empty()) WriteErrors();
        writer_->Row(row, analysed.row);
    }

    // Every name that the query finds, in list order or sorted; where it
    // finds none, a count says why.
    void Candidates(const analysis::CandidateQuery &query, std::optional<analysis::CandidateColumn> sort) {
        const analysis::Candidates candidates(query);
        passed_ += candidates.Size();
        if (!writer_) {
            if (candidates.Size() == 0) {
                const std::string why = analyses_.Filtering().contradictory
                                            ? "two elements asked of one grid (--element) leave no name"
                                            : ReasonText(analysis::WhyNoNames(query), query, naming_);
                streams_.err << kProgram << ": no name found: " << why << '\n';
            }
            return;
        }
        const Character &surname = characters_.Of(query.surname);
        const auto write = [&](char32_t first, char32_t second) {
            const Character &given1 = characters_.Of(first);
            const Character &given2 = characters_.Of(second);
            name_ = surname.Utf8();
            name_ += given1.Utf8();
            name_ += given2.Utf8();
            const Analyses::Analysed analysed = analyses_.Of(surname.strokes, given1.strokes, given2.strokes);
            const char32_t analysedName[] = {query.surname, first, second};
            analysis::NameRow row({analysedName, 3}, analysed.analysis, name_,
                                  {&surname.PartsAt(0), &given1.PartsAt(1), &given2.PartsAt(2)});
            row.SetFromLine(query.fromLine.get());
            writer_->Row(row, analysed.row);
        };
        if (!sort) return candidates.ForEach(write);
        const std::shared_ptr<const analysis::CandidateOrder> order = candidates.Ordered(*sort, false);
        for (std::size_t row = 0; row < order->Size(); ++row) {
            const analysis::Candidate candidate = candidates.At(*order, row);
            write(candidate.characters[1], candidate.characters[2]);
        }
    }

    void Header() {
        if (writer_) writer_->Header();
    }
    // Writes out the rows and error lines it holds.
    void Drain() {
        if (!errors_.empty()) WriteErrors();
        if (writer_) writer_->Flush();
    }
    void Finish() {
        Drain();
        if (!writer_) streams_.out << passed_ << '\n' << std::flush;
    }
    // What another command counted of names it was given.
    void Absorb(const Command &other) {
        failed_ = failed_ || other.failed_;
        passed_ += other.passed_;
    }
    bool Failed() const { return failed_; }

private:
    // Each error line after the rows before it and before those after it, as
    // a terminal shows both; written a buffer at a time, as the rows are.
    void Error(const char *source, std::size_t number, const std::string &message) {
        failed_ = true;
        if (writer_ && writer_->Holds()) writer_->Flush();
        ((((errors_ += kProgram) += ": ") += source) += ' ') += std::to_string(number);
        ((errors_ += ": ") += message) += '\n';
        if (errors_.size() >= 1 << 16) WriteErrors();
    }
    void WriteErrors() {
        streams_.err.write(errors_.data(), static_cast<std::streamsize>(errors_.size()));
        streams_.err.flush();
        errors_.clear();
    }

    Streams streams_;
    analysis::GridNaming naming_;
    std::unique_ptr<RowWriter> writer_;
    Characters characters_;
    Analyses analyses_;
    std::string name_;    // reused for every row
    std::string errors_;  // error lines not yet written
    bool failed_ = false;
    std::size_t passed_ = 0;  // names that passed the filters
};

const char *const kExamples = R"(Examples:
  norvessa-names 王小明 陳大文
  norvessa-names --surname 陳 --given-from 大文小明志豪 --element 天格=木 --element person=water
  norvessa-names --surname 陳 --first-from 志 --common --exclude 死 --element 人格=木
  norvessa-names --format json --texts < names.txt
  norvessa-names --strokes kangxi 陳大文 鄭十堃
  norvessa-names --surname 陳 --first-strokes 10 --second-strokes 3 --common \
                 --lucky 人格 --lucky 地格 --lucky 總格 --sancai 吉
  norvessa-names --surname 陳 --first-from 志 --common --tones alternate --no-puns \
                 --exclude-sounds 文雄
  norvessa-names --surname 林 --first-strokes 12 --second-strokes 4 --name-chars \
                 --no-unfit --sex female --sort recommended

Each name is three characters, surname first. A character that code page 950
lacks is counted in its traditional form (陈 as 陳); one without such a form
counts as "?". The output shows each name as analysed.

Two stroke standards: big5 counts a character as code page 950's table does,
in its modern Taiwanese form (陳 11, 江 6, 十 2); kangxi counts it as the
康熙字典 does, each radical by its full form (陳 阜 8 + 8 = 16, 江 水 4 + 3 = 7)
and the numerals 一 to 十 by their value (十 10), and takes any character that
the 康熙 table counts, such as 堃 (11), which code page 950 lacks.

Luck, as name numerology in Taiwan judges it. Each grid number has its grade
in the 81 數理, 吉, 半吉 or 凶; a number above 81 takes the grade of the
number 80 less (82 as 2, 161 as 81), and a grid of 0 has none. A grid is
lucky when its grade is 吉; lucky_grids (吉數) counts the lucky grids. 三才
is the elements of three sums in the tradition's order heaven, person,
ground: the surname + 1, the surname + the first given character, and the
two given characters. This program names those last two 地格 and 人格, so
its 三才 is the elements of 天格, 地格 and 人格, in that order, graded 吉,
半吉 or 凶 by the traditional table. The 81 numbers are the consensus of nine
public tables of the 熊崎 tradition; the 三才 table is the one that
Taiwanese and mainland copies agree on.

How a name sounds, in 注音 as Taiwan reads it: each character's syllable as
Unihan's kMandarin gives it (Taiwan's value where it gives two), with the
tone that libchewing, the Taiwanese 注音 input method, gives it on that
syllable; its other readings (多音字) are those libchewing gives that Unihan
also lists. A name sounds like an unfortunate word when two or three
adjacent characters, surname included, have that word's syllables, tones
ignored, from a list of words of death, illness, insult, money trouble and
crude puns.

菜市場名 (popular): the given name, surname ignored, among the ten most
common of a sex for a decade of birth or of all years, with its rank and how
many bear it, the years of all first. Only those ten are known: a name not
among them is not said to be rare. Figures: 內政部戶政司《全國姓名統計分析》
112年版 (people registered on 2023-06-30), under Taiwan's Open Government
Data Licence 1.0.

With --count, a search that finds no name prints 0 and says on standard
error which choice leaves none.

Exit status: 0 when every name was analysed, 1 when some name could not be
(each says why on standard error, and the others are still printed), 2 for a
usage error.)";

// A command of its own for each worker over the input's lines.
class CommandOnLines : public LineHandler {
public:
    explicit CommandOnLines(std::unique_ptr<Command> command) : command_(std::move(command)) {}

    void Line(std::size_t number, std::string_view line) override {
        // A byte-order mark before the first line, and blank lines, are no names.
        constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
        if (number == 1 && line.starts_with(kByteOrderMark)) line.remove_prefix(kByteOrderMark.size());
        line = Trimmed(line);
        if (!line.empty()) command_->Name("line", number, line);
    }
    void Drain() override { command_->Drain(); }
    const Command &Counted() const { return *command_; }

private:
    std::unique_ptr<Command> command_;
};

// Workers for the input's lines: a million names take a fraction of a second
// on one core, and most machines have more; eight at most, as GNU sort takes,
// for each keeps tables of its own.
std::size_t LineWorkers() {
    cpu_set_t cores;
    const int usable = sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 1;
    return std::clamp<std::size_t>(static_cast<std::size_t>(usable), 1, 8);
}

// A readings cache that was not read, said in a line: the readings are right all the same.
void SayCacheProblem(std::ostream &err) {
    const std::optional<std::filesystem::path> path = analysis::Readings::CachePath();
    if (!path) return;
    const std::string cache = "the readings cache " + Printable(path->string());
    switch (analysis::Readings::SharedCacheProblem()) {
        case analysis::CacheProblem::None: return;
        case analysis::CacheProblem::MadeAnew: err << kProgram << ": " << cache << " was damaged and is made anew\n"; return;
        case analysis::CacheProblem::NotReplaced:
            err << kProgram << ": " << cache << " is damaged and cannot be made anew: it is not used\n";
            return;
        case analysis::CacheProblem::OthersFile:
            err << kProgram << ": " << cache << " is another user's: it is left as it is and not used\n";
            return;
        case analysis::CacheProblem::OthersFolder:
            err << kProgram << ": the folder of the readings cache " << Printable(path->parent_path().string())
                << " is another user's: no cache is written there\n";
            return;
    }
}

// The names of the query, else of the arguments, else of the input's lines, through the command.
void RunCommand(Command &command, const std::optional<analysis::CandidateQuery> &query,
                const std::optional<analysis::CandidateColumn> &sort, const std::vector<std::string> &nameArguments,
                Streams streams, bool writesRows,
                const std::function<std::unique_ptr<Command>(const HandlerOutput &)> &workerCommand) {
    // The rows show each name's source and how it sounds: the two are read
    // side by side, and an index of the classics that cannot be read is told
    // before the first row.
    if (writesRows) {
        auto readings = std::async(std::launch::async, [] { analysis::Readings::Shared(); });
        analysis::Classics::Shared();
        readings.get();
        SayCacheProblem(streams.err);
    }
    if (query) {
        command.Candidates(*query, sort);
    } else if (!nameArguments.empty()) {
        for (std::size_t i = 0; i < nameArguments.size(); ++i) {
            command.Name("argument", i + 1, Trimmed(nameArguments[i]));
        }
    } else {
        command.Drain();  // the header first
        const auto handlers = HandleLinesInOrder(
            streams.in, streams.out, streams.err,
            [&](const HandlerOutput &output) { return std::make_unique<CommandOnLines>(workerCommand(output)); },
            LineWorkers());
        for (const std::unique_ptr<LineHandler> &handler : handlers)
            command.Absorb(static_cast<const CommandOnLines &>(*handler).Counted());
    }
    command.Finish();
    if (!writesRows) SayCacheProblem(streams.err);  // where a filter read them
}

}  // namespace

int Run(const std::vector<std::string> &arguments, Streams streams) {
    CLI::App app(
        "Analyses three-character Chinese names by the stroke counts of their characters: the "
        "five grids (天格 地格 人格 總格 外格), their units digits and elements.",
        kProgram);
    std::vector<std::string> nameArguments;
    CLI::Option *namesOption = app.add_option(
        "names", nameArguments, "Names to analyse; without any, one name a line from standard input");
    std::string surnameText, givenText, firstText, secondText, excludedText;
    CLI::Option *surnameOption =
        app.add_option("--surname", surnameText, "The surname of candidate names (one character)");
    CLI::Option *givenOption =
        app.add_option("--given-from", givenText,
                       "Characters of which every ordered pair, repeats allowed, follows the surname");
    CLI::Option *firstOption = app.add_option(
        "--first-from", firstText,
        "Characters for the first given position (one: a generation character); instead of --given-from there");
    CLI::Option *secondOption = app.add_option(
        "--second-from", secondText, "Characters for the second given position; instead of --given-from there");
    bool common = false;
    CLI::Option *commonOption = app.add_flag(
        "--common", common,
        "The frequently used block of code page 950 (5,401 characters) at each given position without a list");
    bool nameCharacters = false;
    CLI::Option *nameCharactersOption = app.add_flag(
        "--name-chars", nameCharacters,
        "The characters that names given in Taiwan use (1,278, each with its gloss and lean) at each given "
        "position without a list; with --common, both");
    CLI::Option *excludeOption =
        app.add_option("--exclude", excludedText, "Characters never to use at a given position");
    std::string sortText;
    CLI::Option *sortOption = app.add_option(
        "--sort", sortText,
        "recommended: more lucky grids first, then the better 三才, then tones (平仄 alternating, then not all "
        "the same), then a pair with a character where names never put it, one syllable twice or a boy's "
        "character beside a girl's last, then the era of the two given characters, the older counting (today's "
        "first); the first 1,000 of names ranked alike taken in turn by their first characters, the more "
        "name-like and the less shown first, the rest in list order; or a field's "
        "key (as the TSV header names it), the best or smallest first")
        ->type_name("ORDER");
    surnameOption->excludes(namesOption);
    for (CLI::Option *option : {givenOption, firstOption, secondOption, commonOption, nameCharactersOption,
                                excludeOption, sortOption})
        option->needs(surnameOption);
    std::vector<std::string> filterTexts;
    app.add_option("--element", filterTexts,
                   "Keep the names whose grid has that element, as 天格=木 or heaven=wood; repeatable")
        ->type_name("GRID=ELEMENT")
        ->allow_extra_args(false);
    std::vector<std::string> luckyTexts;
    app.add_option("--lucky", luckyTexts,
                   "Keep the names whose grid's number is lucky (吉 in the 81 數理), as 人格 or person; "
                   "all for all five; repeatable")
        ->type_name("GRID")
        ->allow_extra_args(false);
    std::string sanCaiText;
    CLI::Option *sanCaiOption = app.add_option(
        "--sancai", sanCaiText, "吉: keep the names whose 三才 is 吉; 半吉: those whose 三才 is 吉 or 半吉")
        ->type_name("GRADE");
    std::string firstStrokesText, secondStrokesText;
    CLI::Option *firstStrokesOption =
        app.add_option("--first-strokes", firstStrokesText,
                       "Keep the names whose first given character has one of these stroke counts, as 10 or 12,13 "
                       "(1 to the standard's largest)")
            ->type_name("N[,N...]");
    CLI::Option *secondStrokesOption =
        app.add_option("--second-strokes", secondStrokesText,
                       "The same for the second given character")
            ->type_name("N[,N...]");
    std::string tonesText, excludedSoundsText;
    CLI::Option *tonesOption =
        app.add_option("--tones", tonesText,
                       "avoid-same: keep the names whose three tones are not all the same; alternate: those whose "
                       "tones alternate 平 and 仄 (平仄平 or 仄平仄), tones 1 and 2 平, 3, 4 and the neutral tone 仄")
            ->type_name("RULE");
    bool noPuns = false;
    app.add_flag("--no-puns", noPuns,
                 "Leave out the names that sound like an unfortunate word (甘蝶 as 乾爹), tones ignored");
    CLI::Option *excludedSoundsOption = app.add_option(
        "--exclude-sounds", excludedSoundsText,
        "Leave out the names with a given character that sounds like one of these (a relative's name), "
        "tones ignored");
    bool noUnfit = false;
    app.add_flag("--no-unfit", noUnfit,
                 "Leave out the names with a given character unfit for a name (死 屎 賊 and their kind); a "
                 "generation character given alone to --first-from or --second-from stays");
    bool notPopular = false;
    app.add_flag("--not-popular", notPopular,
                 "Leave out the 菜市場名: the names whose given name is among the ten most common of a sex, "
                 "for a decade of birth or of all years (內政部戶政司《全國姓名統計分析》112年版)");
    bool withSource = false;
    app.add_flag("--with-source", withSource,
                 "Keep the names whose two given characters stand, in order, in one phrase of the classics: "
                 "詩經, 楚辭, 論語, 孟子, 大學, 中庸, 唐詩三百首 or 宋詞三百首 (the field source)");
    std::string lineText;
    CLI::Option *lineOption = app.add_option(
        "--from-line", lineText,
        "Names taken from a line of verse, as 蒹葭蒼蒼，白露為霜: each pair of its characters in their order "
        "within one phrase, instead of --given-from, --first-from, --second-from, --common or --name-chars")
        ->type_name("TEXT");
    for (CLI::Option *option : {givenOption, firstOption, secondOption, commonOption, nameCharactersOption})
        lineOption->excludes(option);
    std::string sexText;
    CLI::Option *sexOption = app.add_option(
        "--sex", sexText,
        "male or female: keep the names whose two given characters each suit that sex (皆可 suits both)")
        ->type_name("SEX");
    std::string gridNamesText;
    CLI::Option *gridNamesOption = app.add_option(
        "--grid-names", gridNamesText,
        "window (the default): the grids named as the analysis window names them, 地格 the surname + the first "
        "given character and 人格 the two given characters; common: as Taiwan's 姓名學 names them, 人格 (主運) the "
        "surname + the first given character and 地格 the two given characters, in the headings, the TSV and JSON "
        "keys (ground and person, with their _digit, _element and _grade) and the arguments of --element, --lucky "
        "and --sort")
        ->type_name("NAMING");
    std::string formatText;
    app.add_option("--format", formatText,
                   "table (the default on a terminal), tsv (otherwise) or json (JSON Lines)")
        ->check(CLI::IsMember({"table", "tsv", "json"}));
    bool texts = false;
    app.add_flag("--texts", texts, "With --format json: the simple and detailed explanation texts too");
    bool countOnly = false;
    app.add_flag("--count", countOnly, "Print only how many names pass, not the names");
    std::string standardText = "big5";
    app.add_option("--strokes", standardText,
                   "big5 (the default): strokes as code page 950's table counts them, the modern Taiwanese "
                   "form (陳 11); kangxi: as the 康熙字典 counts them, each radical by its full form (陳, "
                   "阜 8 + 8 = 16), as most name numerology does")
        ->check(CLI::IsMember({"big5", "kangxi"}));
    app.set_version_flag("--version", std::string(kProgram) + " " + NORVESSA_VERSION);
    app.footer(kExamples);

    Filters filters;
    analysis::GridNaming naming = analysis::GridNaming::Window;
    Format format = streams.outIsTerminal ? Format::Table : Format::Tsv;
    analysis::StrokeStandard standard = analysis::StrokeStandard::Big5;
    std::optional<Characters> characters;
    std::optional<analysis::CandidateQuery> query;
    std::optional<analysis::CandidateColumn> sort;
    try {
        std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
        app.parse(reversed);
        const std::optional<analysis::StrokeStandard> named = analysis::StandardNamed(standardText);
        if (!named) throw UsageError("--strokes " + Quoted(standardText) + " is not big5 or kangxi");
        standard = *named;
        characters.emplace(standard);
        if (*gridNamesOption) naming = GridNamingNamed(gridNamesText);
        for (const std::string &text : filterTexts) AddElement(filters, text, naming);
        for (const std::string &text : luckyTexts) AddLucky(filters, text, naming);
        if (*sanCaiOption) filters.query.filter.sanCai = SanCaiNamed(sanCaiText);
        if (*firstStrokesOption) filters.query.filter.firstStrokes = StrokeCounts("--first-strokes", firstStrokesText, standard);
        if (*secondStrokesOption)
            filters.query.filter.secondStrokes = StrokeCounts("--second-strokes", secondStrokesText, standard);
        if (*tonesOption) filters.query.tones = ToneRuleNamed(tonesText);
        filters.query.noUnfortunateWords = noPuns;
        filters.query.noUnfit = noUnfit;
        filters.query.notPopular = notPopular;
        filters.query.withSource = withSource;
        if (*lineOption && !*surnameOption) throw UsageError("--from-line needs --surname");
        if (*sexOption) filters.query.sex = SexNamed(sexText);
        if (*sortOption) sort = SortNamed(sortText, naming);
        if (*excludedSoundsOption) {
            for (const Character &character : characters->OfOption("--exclude-sounds", excludedSoundsText)) {
                if (!analysis::Readings::Shared().Of(character.analysed))
                    throw UsageError("--exclude-sounds " + Quoted(excludedSoundsText) + " holds a character with no reading");
                filters.query.excludedSounds.push_back(character.analysed);
            }
            if (filters.query.excludedSounds.empty()) throw UsageError("--exclude-sounds needs at least one character");
        }
        if (formatText == "table") format = Format::Table;
        if (formatText == "tsv") format = Format::Tsv;
        if (formatText == "json") format = Format::Json;
        if (texts && format != Format::Json) throw UsageError("--texts needs --format json");
        if (*surnameOption) {
            const std::vector<Character> surnames = characters->OfOption("--surname", surnameText);
            if (surnames.size() != 1)
                throw UsageError("--surname " + Quoted(surnameText) + " is not one character");
            if (surnames.front().strokes == 0)
                throw UsageError("--surname " + Quoted(surnameText) + " is not a character that " +
                                 std::string(analysis::NameOf(standard)) + " counts");
            query.emplace(filters.query);  // its filters, with the lists below
            query->standard = standard;
            query->surname = surnames.front().analysed;
            // Each position's list: its own, else --given-from, else the frequently used block.
            const auto list = [&](const char *option, const std::string &text) {
                std::vector<char32_t> listed;
                for (const Character &character : characters->OfOption(option, text))
                    listed.push_back(character.analysed);
                if (listed.empty()) throw UsageError(std::string(option) + " needs at least one character");
                return listed;
            };
            const auto position = [&](CLI::Option *own, const char *option, const std::string &text) {
                if (*own) return list(option, text);
                if (*givenOption) return list("--given-from", givenText);
                if (common || nameCharacters) {
                    std::vector<char32_t> pools;
                    if (common) pools = analysis::FrequentlyUsedCharacters();
                    if (nameCharacters) {
                        const std::vector<char32_t> pool = analysis::NameCharacterPool(standard);
                        pools.insert(pools.end(), pool.begin(), pool.end());
                    }
                    return pools;
                }
                throw UsageError(std::string("--surname needs characters for both given positions: ") +
                                 "--given-from, --first-from and --second-from, --common or --name-chars");
            };
            if (*lineOption) {
                std::u32string line;
                for (const Character &character : characters->OfOption("--from-line", lineText)) line += character.analysed;
                switch (analysis::FromLine::ProblemOf(line)) {
                    case analysis::FromLine::Problem::NoHan:
                        throw UsageError("--from-line " + Quoted(lineText) + " holds no Chinese character");
                    case analysis::FromLine::Problem::TooLong:
                        throw UsageError("--from-line is longer than " + std::to_string(analysis::FromLine::kMostCharacters) +
                                         " characters");
                    case analysis::FromLine::Problem::None: break;
                }
                query->fromLine = std::make_shared<const analysis::FromLine>(line);
            } else {
                query->first = position(firstOption, "--first-from", firstText);
                query->second = position(secondOption, "--second-from", secondText);
                // A pool keeps, for --sex, only the characters whose lean suits.
                query->firstPooled = !*firstOption && !*givenOption;
                query->secondPooled = !*secondOption && !*givenOption;
            }
            for (const Character &character : characters->OfOption("--exclude", excludedText))
                query->excluded.push_back(character.analysed);
            if (filters.contradictory) query->first.clear();
        }
    } catch (const CLI::ParseError &error) {
        if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
            return app.exit(error, streams.out, streams.err);
        }
        streams.err << kProgram << ": " << Printable(error.what()) << " (see --help)\n";
        return 2;
    } catch (const UsageError &error) {
        streams.err << kProgram << ": " << error.what() << '\n';
        return 2;
    }

    // The rows to the standard output, or a worker's to its batch; none where they are only counted.
    const auto writerTo = [&](auto &to) {
        return countOnly ? nullptr : RowWriter::Create(format, texts, standard, to, naming);
    };
    const auto workerCommand = [&, filters](const HandlerOutput &output) {
        return std::make_unique<Command>(Streams{streams.in, output.out, output.err, streams.outIsTerminal},
                                         writerTo(output.rows), filters, Characters(standard), standard, naming);
    };
    Command command(streams, writerTo(streams.out), std::move(filters), std::move(*characters), standard, naming);
    try {
        command.Header();
        RunCommand(command, query, sort, nameArguments, streams, !countOnly, workerCommand);
    } catch (const analysis::ClassicsError &error) {
        streams.err << kProgram << ": " << error.what() << '\n';
        return 1;
    }
    if (!streams.out) {
        streams.err << kProgram << ": cannot write the output\n";
        return 1;
    }
    return command.Failed() ? 1 : 0;
}

}  // namespace names
