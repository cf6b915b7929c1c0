/*
 * Turns the command line into Settings in two stages. Each option, or small group of options, is a
 * unit: Add declares it to the CLI11 app, which keeps references to the unit's fields and fills
 * them as it parses, and Set then checks the text and writes the outcome to Settings. Fixed
 * choices, exclusions and needs are mostly declared to CLI11; other checks throw UsageError from
 * Set. Set runs in an order of its own, because later units read the stroke standard, the grid
 * naming and the format, and the search copies the filters that the others have left.
 */
#include "Options.h"

#include <CLI/CLI.hpp>
#include <array>
#include <charconv>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Candidates.h"
#include "Classics.h"
#include "CompoundSurnames.h"
#include "Grids.h"
#include "Luck.h"
#include "NameFields.h"
#include "Readings.h"
#include "Romanization.h"
#include "Strokes.h"
#include "Text.h"

namespace names {
namespace {

// The elements' English names, in the order of analysis::Element; their
// Chinese ones are the analysis's own.
constexpr std::string_view kElementKeys[] = {"wood", "fire", "earth", "metal", "water"};
// AddElement walks the keys by element number up to kElementCount, so a key too few would be read
// past the end, and a key out of order would name the wrong element.
static_assert(std::size(kElementKeys) == analysis::kElementCount);

// A grid by its heading or its key, as the naming names it: 天格 or heaven.
std::optional<analysis::GridKind> GridNamed(const std::string &text, analysis::GridNaming naming) {
    // Keys are matched without regard to case, so Heaven finds heaven.
    const std::string grid = Lower(text);
    for (std::size_t kind = 0; kind < analysis::kGridCount; ++kind) {
        // The naming changes only the words compared, not the grid returned. The sum of the
        // surname and the first given character is found as 地格 under window and as 人格 under
        // common, and both give the same kind, so the filters need not know the naming.
        const analysis::Field field = analysis::GridField(static_cast<analysis::GridKind>(kind));
        const analysis::FieldInfo &info = analysis::InfoOf(analysis::NamedAs(field, naming));
        if (grid == info.heading || grid == info.key) return static_cast<analysis::GridKind>(kind);
    }
    return std::nullopt;
}

// The app is given no list of choices for this option, so a wrong word gets as far as this throw.
analysis::GridNaming GridNamingNamed(const std::string &text) {
    if (text == "window") return analysis::GridNaming::Window;
    if (text == "common") return analysis::GridNaming::Common;
    throw UsageError("--grid-names " + Quoted(text) + " is not window or common");
}

// A passport's system by its name.
analysis::RomanizationSystem RomanizationNamed(const std::string &text) {
    if (const std::optional<analysis::RomanizationSystem> system = analysis::RomanizationSystemOf(text)) return *system;
    throw UsageError("--romanization " + Quoted(text) + " is not pinyin, tongyong, wade-giles or mps2");
}

// The two namings share these words and differ in which grid 地格 and 人格 stand for, so one list
// serves the errors of --element and --lucky under either.
constexpr const char *kGridList = "天格 地格 人格 總格 外格, or heaven ground person total outer";

analysis::ToneRule ToneRuleNamed(const std::string &text) {
    if (text == "avoid-same") return analysis::ToneRule::AvoidSame;
    if (text == "alternate") return analysis::ToneRule::Alternate;
    throw UsageError("--tones " + Quoted(text) + " is not avoid-same or alternate");
}

// --element GRID=ELEMENT: the grid's element.
void AddElement(Filters &filters, const std::string &text, analysis::GridNaming naming) {
    // The text is split at its first equals sign: heaven=Wood gives the grid heaven and the
    // element Wood, which is lowered to wood before it is looked up.
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) throw UsageError("--element " + Quoted(text) + " is not GRID=ELEMENT");
    const std::optional<analysis::GridKind> grid = GridNamed(text.substr(0, equals), naming);
    if (!grid) {
        throw UsageError("--element: unknown grid " + Quoted(text.substr(0, equals)) + " (" + kGridList +
                         ")");
    }
    const std::string element = Lower(text.substr(equals + 1));
    std::size_t named = 0;
    // Tries the English key and the Chinese name of each element in turn. For fire or 火 it stops
    // at 1; a word that matches none leaves named at kElementCount, which the check below turns
    // into an error before the number is used as an Element.
    while (named < analysis::kElementCount && element != kElementKeys[named] &&
           element != analysis::Utf8NameOf(static_cast<analysis::Element>(named)))
        ++named;
    if (named == analysis::kElementCount) {
        throw UsageError("--element: unknown element " + Quoted(text.substr(equals + 1)) +
                         " (木 火 土 金 水, or wood fire earth metal water)");
    }
    const auto wanted = static_cast<analysis::Element>(named);
    // A grid holds one wanted element. Asking for the same one twice changes nothing; asking for
    // 天格=木 and then 天格=火 keeps 火 and marks the filters contradictory, since no grid has two
    // elements. Search::Set acts on that mark.
    std::optional<analysis::Element> &current = filters.query.filter.elements[analysis::Index(*grid)];
    if (current && *current != wanted) filters.contradictory = true;
    current = wanted;
}

// --lucky GRID, or all five.
void AddLucky(Filters &filters, const std::string &text, analysis::GridNaming naming) {
    if (Lower(text) == "all") {
        // Sets every grid at once. Grids named one by one add up in the same array, so the order
        // of several --lucky and their repeats make no difference.
        filters.query.filter.lucky.fill(true);
        return;
    }
    const std::optional<analysis::GridKind> grid = GridNamed(text, naming);
    if (!grid) throw UsageError("--lucky: unknown grid " + Quoted(text) + " (" + kGridList + ", or all)");
    filters.query.filter.lucky[analysis::Index(*grid)] = true;
}

// --sancai 吉 keeps 吉 alone, --sancai 半吉 吉 or 半吉.
analysis::SanCaiWanted SanCaiNamed(const std::string &text) {
    // An unknown word gives an empty optional, which equals neither grade below, so it ends in the
    // same error as a grade that cannot be asked for.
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
        // The key is looked up under the naming in use, but the sort returned is that of the field
        // itself. So person under common sorts by the grid that is headed person there. Unlike a
        // grid's name, the key must be typed in its exact case.
        if (analysis::InfoOf(analysis::NamedAs(info.field, naming)).key == text) return info.sort;
    }
    throw UsageError("--sort " + Quoted(text) +
                     " is not recommended or a field's key (name, heaven, lucky_grids ...)");
}

// N[,N…]: stroke counts that the standard can give, 1 to its largest.
std::vector<int> StrokeCounts(const char *option, const std::string &text,
                              analysis::StrokeStandard standard) {
    // The upper limit depends on the standard, so --strokes must have been set before any stroke
    // count is read.
    const int largest = analysis::MaxStrokes(standard);
    // Builds the error and leaves the throw to the caller. Every message thus carries the option,
    // the whole text as typed and the range allowed, whichever item was at fault.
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
    // Goes through the list one comma at a time. For 12,13 the first round has its comma at 2 and
    // reads 12, the next starts at 3, finds no comma, reads 13 and returns both. A comma at the
    // end makes one more round with an empty item, which is refused, as is an empty text.
    while (true) {
        const std::size_t comma = text.find(',', from);
        const std::string item =
            text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        int count = 0;
        // from_chars skips no blanks and takes no plus sign, and it stops at the first character
        // that is no digit, so the end must be checked too: 12a would otherwise pass as 12. A
        // number too large for int sets failed and is reported as no stroke count.
        const auto [end, failed] = std::from_chars(item.data(), item.data() + item.size(), count);
        if (item.empty() || failed != std::errc() || end != item.data() + item.size())
            throw error(Quoted(item) + " is not a stroke count");
        // 0 and -1 parse as numbers and are stopped here instead. The item is shown without
        // quotes, for by now it holds only digits and perhaps a minus sign.
        if (count < 1 || count > largest) throw error(item + " is out of range");
        counts.push_back(count);
        if (comma == std::string::npos) return counts;
        from = comma + 1;
    }
}

// The footer of the help. It is a raw string, so the backslashes that continue an example on its
// next line reach the reader as typed. It repeats choices and defaults that the units below hold,
// such as big5 and the two namings, so a change to a unit may need one here.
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

Each name is two to four characters, surname first: two are a single surname
and a single given name (王傑); three a single surname and two given
characters, unless the first two are a compound surname (歐陽修 is 歐陽 + 修);
four a compound surname and two given characters (張簡志明). A space after
the surname says where it ends (歐 陽修). A side of one character is counted
with a notional 1 beside it, never in 總格: 王傑's 外格 is 2. A character that
code page 950 lacks is counted in its traditional form (陈 as 陳); one without
such a form counts as "?". The output shows each name as analysed.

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
crude puns (unfortunate_word); taigi_unfortunate_word is the same in 台語,
the name read as its taigi field reads it, from a list of its own.

菜市場名 (popular): the given name, surname ignored, among the ten most
common of a sex for a decade of birth or of all years, with its rank and how
many bear it, the years of all first. Only those ten are known: a name not
among them is not said to be rare. Figures: 內政部戶政司《全國姓名統計分析》
112年版 (people registered on 2023-06-30), under Taiwan's Open Government
Data Licence 1.0.

台語 (taigi): the name as 臺羅 writes it, the surname by its reading as a
surname (陳 Tân), each given character by its 文讀 (Tân Tsì-hô), though
名從主人: the bearer's own reading decides; a variant the dictionary lacks
read by its standard form (睿 by 叡, as Unihan links them); empty where a
character has none. 台語讀音：教育部《臺灣台語常用詞辭典》（CC BY-ND 3.0 TW）

With --count, a search that finds no name prints 0 and says on standard
error which choice leaves none.

Exit status: 0 when every name was analysed, 1 when some name could not be
(each says why on standard error, and the others are still printed), 2 for a
usage error.)";

// An option, or a few that go together: what it adds to the app and its help,
// and, once the arguments are parsed, its checks and what it sets.
class Unit {
public:
    Unit() = default;
    // Units are not copied, because the app holds references to their fields: a copy's fields
    // would stay empty while the parse filled those of the first.
    Unit(const Unit &) = delete;
    Unit &operator=(const Unit &) = delete;
    virtual ~Unit() = default;
    // Called once for each unit, before the parse. Pointers to options that a unit keeps are null
    // until then.
    virtual void Add(CLI::App &app) = 0;
    // Called after the parse. A unit may read what units set earlier have left in settings, and
    // throws UsageError for a value it refuses.
    virtual void Set(Settings &settings) const = 0;
};

// A flag, on or off.
class Flag : public Unit {
public:
    using Setter = void (*)(Settings &settings, bool on);
    Flag(const char *name, const char *help, Setter set) : name_(name), help_(help), set_(set) {}
    // Binds on_ by reference; the parse turns it on if the flag is given.
    void Add(CLI::App &app) override { app.add_flag(name_, on_, help_); }
    // The setter runs whether or not the flag was given, so it must accept false as well, as the
    // one of --texts does.
    void Set(Settings &settings) const override { set_(settings, on_); }

private:
    const char *name_, *help_;
    Setter set_;
    bool on_ = false;
};

// An option that takes a text: set where it is given, or always where it
// has a fallback; its values checked by the app where they are a few choices.
class Value : public Unit {
public:
    using Setter = void (*)(Settings &settings, const std::string &text);
    // among: its choices, none for any text, checked by the setter; fallback: the
    // text when the option is not given, none for nothing set then.
    Value(const char *name, const char *typeName, const char *help, Setter set,
          std::vector<std::string> among = {}, std::string fallback = {})
        : name_(name),
          typeName_(typeName),
          help_(help),
          set_(set),
          among_(std::move(among)),
          fallback_(std::move(fallback)),
          text_(fallback_) {}
    // An empty type name leaves CLI11's own in the help. With choices, the app refuses any other
    // text during the parse, so the setter sees only one of them, or the fallback.
    void Add(CLI::App &app) override {
        option_ = app.add_option(name_, text_, help_);
        if (*typeName_) option_->type_name(typeName_);
        if (!among_.empty()) option_->check(CLI::IsMember(among_));
    }
    void Set(Settings &settings) const override {
        // An option as a bool tells whether it was given. Without a fallback, an option not given
        // leaves settings alone, which is how the format that Run chose for a terminal survives;
        // with one, as for --strokes, the setter always runs.
        if (*option_ || !fallback_.empty()) set_(settings, text_);
    }
    CLI::Option *Option() const { return option_; }

private:
    const char *name_, *typeName_, *help_;
    Setter set_;
    std::vector<std::string> among_;
    // The order matters: members are initialised as declared, and text_ starts as a copy of
    // fallback_.
    std::string fallback_, text_;
    CLI::Option *option_ = nullptr;
};

// An option that takes a text, given again and again: each text set in turn.
class Values : public Unit {
public:
    using Setter = void (*)(Settings &settings, const std::string &text);
    Values(const char *name, const char *typeName, const char *help, Setter set)
        : name_(name), typeName_(typeName), help_(help), set_(set) {}
    void Add(CLI::App &app) override {
        // An option bound to a vector would by default swallow the arguments after it. Without
        // extra arguments each --lucky takes one, so in --lucky 人格 王小明 the name is left for the
        // positional names.
        app.add_option(name_, texts_, help_)->type_name(typeName_)->allow_extra_args(false);
    }
    void Set(Settings &settings) const override {
        // Texts are set in the order typed, so where two of them conflict the later one is written
        // last.
        for (const std::string &text : texts_) set_(settings, text);
    }

private:
    const char *name_, *typeName_, *help_;
    Setter set_;
    std::vector<std::string> texts_;
};

// The names to analyse, as arguments.
class Names : public Unit {
public:
    void Add(CLI::App &app) override {
        // A name without dashes makes this a positional option, which collects the arguments that
        // belong to no other. Bound to a vector, it takes any number of them.
        option_ = app.add_option("names", texts_,
                                 "Names to analyse; without any, one name a line from standard input");
    }
    void Set(Settings &settings) const override { settings.names = texts_; }
    CLI::Option *Option() const { return option_; }

private:
    std::vector<std::string> texts_;
    CLI::Option *option_ = nullptr;
};

// --surname and the lists of its given positions: a search, whose query is
// made last, for it takes the filters that the others set. --from-line, which
// the help lists among the filters, is its line, a unit of its own.
class Search : public Unit {
public:
    void Add(CLI::App &app) override;
    void Set(Settings &settings) const override;
    CLI::Option *Surname() const { return surname_; }
    // Its options that take their characters from a list or a pool, not a line.
    std::array<CLI::Option *, 5> Lists() const { return {given_, first_, second_, common_, nameCharacters_}; }
    // Its options that only a search takes.
    std::array<CLI::Option *, 7> Own() const {
        // The constructor makes each of these need --surname. --from-line is not among them: its
        // own Set makes that check. --exclude and --single appear here but not in Lists, for they
        // go with a line as well.
        return {given_, first_, second_, common_, nameCharacters_, exclude_, single_};
    }

    class Line : public Unit {
    public:
        // Keeps a reference to the search that holds it, to reach its options; the reference stays
        // good because units are neither copied nor moved.
        explicit Line(const Search &search) : search_(search) {}
        void Add(CLI::App &app) override;
        // Needs --surname; what the line holds is checked as the search is made.
        void Set(Settings &settings) const override;
        // To be asked only after Add, which fills the pointer.
        bool Given() const { return static_cast<bool>(*option_); }
        // The query's line, or a usage error where it takes no names.
        std::shared_ptr<const analysis::FromLine> Of(Characters &characters) const;

    private:
        const Search &search_;
        std::string text_;
        CLI::Option *option_ = nullptr;
    };
    Line line{*this};

private:
    // The characters of a list, at least one.
    static std::vector<char32_t> Listed(Characters &characters, const char *option, const std::string &text);
    // A position's list: its own, else --given-from, else the pools of --common
    // and --name-chars.
    std::vector<char32_t> Position(Settings &settings, CLI::Option *own, const char *option,
                                   const std::string &text) const;

    // The texts as typed, bound to the app by Add. They are turned into characters only in Set,
    // when the standard is known.
    std::string surnameText_, givenText_, firstText_, secondText_, excludedText_;
    bool pooledCommon_ = false,
         pooledNameCharacters_ = false, singleGiven_ = false;  // --common, --name-chars, --single
    // The app owns these options; Add stores the pointers, and Set asks through them whether an
    // option was given, which an empty text alone could not tell.
    CLI::Option *surname_ = nullptr, *given_ = nullptr, *first_ = nullptr, *second_ = nullptr,
                *common_ = nullptr, *nameCharacters_ = nullptr, *exclude_ = nullptr, *single_ = nullptr;
};

// The order of these calls is the order of the options within the help.
void Search::Add(CLI::App &app) {
    surname_ = app.add_option("--surname", surnameText_,
                              "The surname of candidate names: one character, or two of a compound surname (歐陽)");
    given_ = app.add_option("--given-from", givenText_,
                            "Characters of which every ordered pair, repeats allowed, follows the surname");
    first_ = app.add_option("--first-from", firstText_,
                            "Characters for the first given position (one: a generation character); instead "
                            "of --given-from there");
    second_ = app.add_option("--second-from", secondText_,
                             "Characters for the second given position; instead of --given-from there");
    common_ = app.add_flag("--common", pooledCommon_,
                           "The frequently used block of code page 950 (5,401 characters) at each given "
                           "position without a list");
    nameCharacters_ =
        app.add_flag("--name-chars", pooledNameCharacters_,
                     "The characters that names given in Taiwan use (1,278, each with its gloss and lean) at "
                     "each given position without a list; with --common, both");
    exclude_ = app.add_option("--exclude", excludedText_, "Characters never to use at a given position");
    single_ = app.add_flag("--single", singleGiven_,
                           "Names of one given character (單名), from --given-from, --first-from, --common, "
                           "--name-chars or each character of --from-line");
}

std::vector<char32_t> Search::Listed(Characters &characters, const char *option, const std::string &text) {
    std::vector<char32_t> listed;
    // Keeps the form that is analysed rather than the one typed, so the lists of the search
    // compare alike with each other and with the surname.
    for (const Character &character : characters.OfOption(option, text)) listed.push_back(character.analysed);
    // An empty text is refused here; an empty list would otherwise make a search that quietly
    // finds nothing.
    if (listed.empty()) throw UsageError(std::string(option) + " needs at least one character");
    return listed;
}

std::vector<char32_t> Search::Position(Settings &settings, CLI::Option *own, const char *option,
                                       const std::string &text) const {
    // The narrower choice wins. With --first-from 志 --given-from 大文, the first position takes 志
    // and the second, which has no list of its own, takes 大 and 文. With --first-from 志 --common
    // the second takes the frequently used block.
    if (*own) return Listed(*settings.characters, option, text);
    if (*given_) return Listed(*settings.characters, "--given-from", givenText_);
    if (pooledCommon_ || pooledNameCharacters_) {
        std::vector<char32_t> pools;
        if (pooledCommon_) pools = analysis::FrequentlyUsedCharacters();
        if (pooledNameCharacters_) {
            // Held in a local so that both iterators below come from the same vector. The
            // characters are appended after those of --common, if both pools are asked for.
            const std::vector<char32_t> pool = analysis::NameCharacterPool(settings.standard);
            pools.insert(pools.end(), pool.begin(), pool.end());
        }
        return pools;
    }
    // Reached when the position has neither list nor pool. Only the wording differs: a single
    // given name has one position to fill, so its message leaves out --second-from.
    if (singleGiven_)
        throw UsageError("--single needs characters for its given position: --given-from, --first-from, --common, "
                         "--name-chars or --from-line");
    throw UsageError(std::string("--surname needs characters for both given positions: ") +
                     "--given-from, --first-from and --second-from, --common or --name-chars");
}

void Search::Set(Settings &settings) const {
    // Without a surname there is no search: settings.query stays empty and the names come from
    // elsewhere. None of the options in Own is lost by this, since the app has already refused
    // them without --surname.
    if (!*surname_) return;
    // Filled by SetStandard, which must therefore have run; reading the optional before that would
    // be undefined.
    Characters &characters = *settings.characters;
    const std::vector<Character> surnames = characters.OfOption("--surname", surnameText_);
    if (surnames.empty() || surnames.size() > 2)
        throw UsageError("--surname " + Quoted(surnameText_) + " is not one character, nor two of a compound surname");
    for (const Character &surname : surnames) {
        // A count of 0 marks a character that the standard does not count. The wording follows the
        // number of characters, so that the message about a compound surname says one of the two
        // is at fault.
        if (surname.strokes == 0)
            throw UsageError("--surname " + Quoted(surnameText_) +
                             (surnames.size() == 1 ? " is not a character that " : " holds a character that ") +
                             std::string(analysis::NameOf(settings.standard)) +
                             (surnames.size() == 1 ? " counts" : " does not count"));
    }
    if (singleGiven_ && *second_) throw UsageError("--single takes no --second-from: its names have one given character");
    // The filter is already in place, as --second-strokes is set before the search. A name with
    // one given character has no second to count, so the pair is refused rather than left to
    // filter on nothing.
    if (singleGiven_ && !settings.filters.query.filter.secondStrokes.empty())
        throw UsageError("--single takes no --second-strokes: its names have one given character");
    // A copy, not a link: a filter set after this line would not reach the query. That is why the
    // search is set last.
    analysis::CandidateQuery &query =
        settings.query.emplace(settings.filters.query);  // its filters, with the lists below
    query.standard = settings.standard;
    query.surname = surnames.front().analysed;
    if (surnames.size() == 2) {
        query.surname2 = surnames.back().analysed;
        // Two characters that form no surname in the table are still searched; the user is told by
        // a note, and the run is not stopped.
        if (!analysis::CompoundSurnameOf(query.surname, query.surname2))
            settings.notes.push_back("--surname " + Quoted(surnameText_) +
                                     " is no compound surname of the table: taken as typed");
    }
    query.single = singleGiven_;
    // A line takes the place of the lists, so first and second stay empty and Position is not
    // asked, which would otherwise complain that they have no characters.
    if (line.Given()) {
        query.fromLine = line.Of(characters);
    } else {
        query.first = Position(settings, first_, "--first-from", firstText_);
        // With --single the second list stays empty, and Position must not be called for it, since
        // it throws where it finds no characters.
        if (!singleGiven_) query.second = Position(settings, second_, "--second-from", secondText_);
        // A pool keeps, for --sex, only the characters whose lean suits.
        query.firstPooled = !*first_ && !*given_;
        // Given --first-from 志 --common, firstPooled is false and secondPooled true; given
        // --given-from both are false, for that list stands in for either position.
        query.secondPooled = !*second_ && !*given_;
    }
    // Taken in the analysed form, as the lists are, so a character excluded in one form is also
    // found where a list had it in another.
    for (const Character &character : characters.OfOption("--exclude", excludedText_))
        query.excluded.push_back(character.analysed);
    // Two elements asked of one grid cannot both hold, and the filter remembers only the later
    // one, so emptying the first list is what leaves the lists without a name to offer.
    if (settings.filters.contradictory) query.first.clear();
}

void Search::Line::Add(CLI::App &app) {
    option_ = app.add_option("--from-line", text_,
                             "Names taken from a line of verse, as 蒹葭蒼蒼，白露為霜: each pair of its "
                             "characters in their order within one phrase, instead of --given-from, "
                             "--first-from, --second-from, --common or --name-chars")
                  ->type_name("TEXT");
    // Reads the pointers that Search::Add stores, so the search must be added before its line. The
    // app then refuses a line together with any list or pool; --exclude and --single remain
    // allowed.
    for (CLI::Option *option : search_.Lists()) option_->excludes(option);
}

void Search::Line::Set(Settings & /*settings*/) const {
    // Needed here because Search::Set returns at once without a surname, and the line would then
    // be dropped without a word.
    if (*option_ && !*search_.Surname()) throw UsageError("--from-line needs --surname");
}

std::shared_ptr<const analysis::FromLine> Search::Line::Of(Characters &characters) const {
    std::u32string line;
    // Gathers the analysed characters first, so the checks below and their length limit apply to
    // characters, not to the bytes typed.
    for (const Character &character : characters.OfOption("--from-line", text_)) line += character.analysed;
    switch (analysis::FromLine::ProblemOf(line)) {
        case analysis::FromLine::Problem::NoHan:
            throw UsageError("--from-line " + Quoted(text_) + " holds no Chinese character");
        case analysis::FromLine::Problem::TooLong:
            throw UsageError("--from-line is longer than " +
                             std::to_string(analysis::FromLine::kMostCharacters) + " characters");
        case analysis::FromLine::Problem::None: break;
    }
    // Built only once the line has passed the checks. Being shared and const, it can be held by
    // copies of the query without being copied itself.
    return std::make_shared<const analysis::FromLine>(line);
}

// --exclude-sounds: the characters whose sounds no given character may have.
void SetExcludedSounds(Settings &settings, const std::string &text) {
    // Written to the filters rather than to the search's query, which does not exist yet;
    // Search::Set copies it along with the rest.
    std::vector<char32_t> &excluded = settings.filters.query.excludedSounds;
    for (const Character &character : settings.characters->OfOption("--exclude-sounds", text)) {
        // A character without a reading has no sound to compare, so it is refused instead of being
        // kept as a choice with no effect.
        if (!analysis::Readings::Shared().Of(character.analysed))
            throw UsageError("--exclude-sounds " + Quoted(text) + " holds a character with no reading");
        excluded.push_back(character.analysed);
    }
    // Catches an option given with an empty text; when it is not given at all, this setter does
    // not run.
    if (excluded.empty()) throw UsageError("--exclude-sounds needs at least one character");
}

void SetStandard(Settings &settings, const std::string &text) {
    const std::optional<analysis::StrokeStandard> named = analysis::StandardNamed(text);
    if (!named) throw UsageError("--strokes " + Quoted(text) + " is not big5 or kangxi");
    settings.standard = *named;
    // Made anew for the standard just set, so that characters and standard agree. Anything that
    // reads characters has to come after this.
    settings.characters.emplace(settings.standard);
}

void SetFormat(Settings &settings, const std::string &text) {
    // The app has checked the text against these three choices, so one of them matches and no
    // error is needed.
    if (text == "table") settings.format = Format::Table;
    if (text == "tsv") settings.format = Format::Tsv;
    if (text == "json") settings.format = Format::Json;
}

}  // namespace

// Every option, in the order the help lists them.
struct Options::Units {
    Names names;
    Search search;
    // Its setter reads the naming, as those of --element and --lucky do, so a key means the grid
    // that the chosen naming gives it. The constructor also makes it need --surname.
    Value sort{
        "--sort", "ORDER",
        "recommended: more lucky grids first, then the better 三才, then tones (平仄 alternating, then "
        "not all the same), then a pair with a character where names never put it, one syllable twice "
        "or a boy's character beside a girl's last, then the era of the two given characters, the "
        "older counting (today's first); the first 1,000 of names ranked alike taken in turn by their "
        "first characters, the more name-like and the less shown first, the rest in list order; or a "
        "field's key (as the TSV header names it), the best or smallest first",
        [](Settings &s, const std::string &text) { s.sort = SortNamed(text, s.naming); }};
    Values element{"--element", "GRID=ELEMENT",
                   "Keep the names whose grid has that element, as 天格=木 or heaven=wood; repeatable",
                   [](Settings &s, const std::string &text) { AddElement(s.filters, text, s.naming); }};
    Values lucky{"--lucky", "GRID",
                 "Keep the names whose grid's number is lucky (吉 in the 81 數理), as 人格 or person; all "
                 "for all five; repeatable",
                 [](Settings &s, const std::string &text) { AddLucky(s.filters, text, s.naming); }};
    Value sanCai{
        "--sancai", "GRADE", "吉: keep the names whose 三才 is 吉; 半吉: those whose 三才 is 吉 or 半吉",
        [](Settings &s, const std::string &text) { s.filters.query.filter.sanCai = SanCaiNamed(text); }};
    Value firstStrokes{"--first-strokes", "N[,N...]",
                       "Keep the names whose first given character has one of these stroke counts, as 10 or "
                       "12,13 (1 to the standard's largest)",
                       [](Settings &s, const std::string &text) {
                           s.filters.query.filter.firstStrokes =
                               StrokeCounts("--first-strokes", text, s.standard);
                       }};
    // Goes with a second given character only: Search::Set refuses it together with --single.
    Value secondStrokes{"--second-strokes", "N[,N...]", "The same for the second given character",
                        [](Settings &s, const std::string &text) {
                            s.filters.query.filter.secondStrokes =
                                StrokeCounts("--second-strokes", text, s.standard);
                        }};
    Value tones{
        "--tones", "RULE",
        "avoid-same: keep the names whose three tones are not all the same; alternate: those whose "
        "tones alternate 平 and 仄 (平仄平 or 仄平仄), tones 1 and 2 平, 3, 4 and the neutral tone 仄",
        [](Settings &s, const std::string &text) { s.filters.query.tones = ToneRuleNamed(text); }};
    Flag noPuns{"--no-puns",
                "Leave out the names that sound like an unfortunate word in Mandarin (甘蝶 as 乾爹) or in 台語 (姚秀英 as 夭壽), tones ignored",
                [](Settings &s, bool on) { s.filters.query.noUnfortunateWords = on; }};
    // The empty type name leaves CLI11's default in the help. All the characters come in one text,
    // unlike --lucky, which is repeated.
    Value excludedSounds{"--exclude-sounds", "",
                         "Leave out the names with a given character that sounds like one of these (a "
                         "relative's name), tones ignored",
                         SetExcludedSounds};
    Flag noUnfit{"--no-unfit",
                 "Leave out the names with a given character unfit for a name (死 屎 賊 and their kind); a "
                 "generation character given alone to --first-from or --second-from stays",
                 [](Settings &s, bool on) { s.filters.query.noUnfit = on; }};
    Flag notPopular{"--not-popular",
                    "Leave out the 菜市場名: the names whose given name is among the ten most common of a "
                    "sex, for a decade of birth or of all years (內政部戶政司《全國姓名統計分析》112年版)",
                    [](Settings &s, bool on) { s.filters.query.notPopular = on; }};
    Flag withSource{
        "--with-source",
        "Keep the names whose two given characters stand, in order, in one phrase of the classics: 詩經, "
        "楚辭, 論語, 孟子, 大學, 中庸, 唐詩三百首 or 宋詞三百首 (the field source)",
        [](Settings &s, bool on) { s.filters.query.withSource = on; }};
    Value sex{
        "--sex", "SEX",
        "male or female: keep the names whose two given characters each suit that sex (皆可 suits both)",
        [](Settings &s, const std::string &text) { s.filters.query.sex = SexNamed(text); }};
    // Changes names, not sums: the grids are computed alike, while headings, keys and the
    // arguments of three options follow the naming. Not given, it leaves the naming that Settings
    // starts with.
    Value gridNames{
        "--grid-names", "NAMING",
        "window (the default): the grids named as the analysis window names them, 地格 the surname + the "
        "first given character and 人格 the two given characters; common: as Taiwan's 姓名學 names them, "
        "人格 (主運) the surname + the first given character and 地格 the two given characters, in the "
        "headings, the TSV and JSON keys (ground and person, with their _digit, _element and _grade) and the "
        "arguments of --element, --lucky and --sort",
        [](Settings &s, const std::string &text) { s.naming = GridNamingNamed(text); }};
    Value romanization{
        "--romanization", "SYSTEM",
        "pinyin (the default, 漢語拼音), tongyong (通用拼音), wade-giles (威妥瑪) or mps2 (國音第二式): the "
        "system the romanization field spells each name in, as Taiwan's passports write it (CHEN, CHIH-HAO)",
        [](Settings &s, const std::string &text) { s.romanization = RomanizationNamed(text); }};
    // Has no fallback on purpose of its rule: when it is not given, the choice that Run made from
    // the terminal stands.
    Value format{"--format",
                 "",
                 "table (the default on a terminal), tsv (otherwise) or json (JSON Lines)",
                 SetFormat,
                 {"table", "tsv", "json"}};
    Flag texts{"--texts", "With --format json: the simple and detailed explanation texts too",
               [](Settings &s, bool on) {
                   // The format must have been set by now. The test for on comes first because the
                   // setter also runs when the flag is absent, and must then accept any format.
                   if (on && s.format != Format::Json) throw UsageError("--texts needs --format json");
                   s.texts = on;
               }};
    Flag count{"--count", "Print only how many names pass, not the names",
               [](Settings &s, bool on) { s.countOnly = on; }};
    // The fallback makes this setter run even when the option is absent, which fills
    // settings.characters for the others.
    Value strokes{
        "--strokes",
        "",
        "big5 (the default): strokes as code page 950's table counts them, the modern Taiwanese "
        "form (陳 11); kangxi: as the 康熙字典 counts them, each radical by its full form (陳, 阜 8 "
        "+ 8 = 16), as most name numerology does",
        SetStandard,
        {"big5", "kangxi"},
        "big5"};

    // The search stands before its line because adding the line reads the search's option
    // pointers. A new unit has to be entered here and in InSetOrder: missing here it is unknown to
    // the app, missing there it is parsed and has no effect.
    auto InHelpOrder() {
        return std::to_array<Unit *>(
            {&names,         &search, &sort,      &element,        &lucky,   &sanCai,     &firstStrokes,
             &secondStrokes, &tones,  &noPuns,    &excludedSounds, &noUnfit, &notPopular, &withSource,
             &search.line,   &sex,    &gridNames, &romanization,   &format,  &texts,      &count,
             &strokes});
    }
    // The standard and the grids' naming first, which the others read; the
    // search last, which takes the filters as they are set.
    auto InSetOrder() const {
        // Besides those, --format comes before --texts, which checks it, and the line before the
        // search, so that a line without a surname is refused before the search returns early.
        return std::to_array<const Unit *>(
            {&strokes, &gridNames,      &element, &lucky,      &sanCai,     &firstStrokes, &secondStrokes,
             &tones,   &noPuns,         &noUnfit, &notPopular, &withSource, &search.line,  &sex,
             &sort,    &excludedSounds, &romanization, &format, &texts,     &count,        &names,
             &search});
    }
};

// The units live on the heap and keep their address for as long as Options lives, which the app's
// references into them depend on. Options must therefore outlast the parse.
Options::Options(CLI::App &app) : units_(std::make_unique<Units>()) {
    // Everything below asks units for their options, which exist only after this loop.
    for (Unit *unit : units_->InHelpOrder()) unit->Add(app);
    // Names are either the arguments or a search's, and a search's own options
    // need its surname.
    units_->search.Surname()->excludes(units_->names.Option());
    // With this, --common without --surname fails in the parse itself, and Run reports it with
    // status 2 before any Set is called.
    for (CLI::Option *option : units_->search.Own()) option->needs(units_->search.Surname());
    units_->sort.Option()->needs(units_->search.Surname());
    app.set_version_flag("--version", std::string(kProgram) + " " + NORVESSA_VERSION);
    app.footer(kExamples);
}

// Defined here, where Units is a complete type, as the unique_ptr needs in order to delete it.
Options::~Options() = default;

void Options::Set(Settings &settings) const {
    // Call it after the parse. The first unit that refuses its value throws and ends the loop,
    // leaving settings partly filled, so the caller must then give them up, as Run does.
    for (const Unit *unit : units_->InSetOrder()) unit->Set(settings);
}

}  // namespace names
