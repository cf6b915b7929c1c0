#include "Command.h"

#include <sched.h>
#include <algorithm>
#include <array>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>

#include "Candidates.h"
#include "Classics.h"
#include "CompoundSurnames.h"
#include "LinesInOrder.h"
#include "NameFields.h"
#include "Readings.h"
#include "WhyNoNames.h"

namespace names {
namespace {

// Why a search found no name, as a line on standard error says it.
std::string ReasonText(const analysis::NoNamesReason &reason, const analysis::CandidateQuery &query,
                       analysis::GridNaming naming) {
    using Kind = analysis::NoNamesReason::Kind;
    using Emptied = analysis::NoNamesReason::Emptied;
    // A line's characters list both positions: said of the line.
    const std::string position = reason.line            ? "the line (--from-line)"
                                 : reason.position == 1 ? "the first given position"
                                                        : "the second given position";
    const std::string at = reason.line ? "of " : "at ";
    const std::string grid(analysis::GridHeading(reason.grid, naming));
    switch (reason.kind) {
        case Kind::NoSurname: return "no surname that the standard counts";
        case Kind::EmptyPosition:
            switch (reason.emptied) {
                case Emptied::Nothing: return position + " lists no character";
                case Emptied::Excluded:
                    return "every character " + at + position + " is excluded (--exclude)";
                case Emptied::Unfit:
                    return "every character " + at + position + " is unfit for a name (--no-unfit)";
                case Emptied::Sex: return "no character " + at + position + " suits that sex (--sex)";
                case Emptied::Sounds:
                    return "every character " + at + position + " sounds like one of --exclude-sounds";
            }
            break;
        case Kind::NoStrokes:
            return "no character " + at + position + " has the stroke counts of " +
                   (reason.position == 1 ? "--first-strokes" : "--second-strokes");
        case Kind::Element: {
            const analysis::Element element = *query.filter.elements[analysis::Index(reason.grid)];
            return "no name of these stroke counts has " + grid + " " +
                   std::string(analysis::Utf8NameOf(element)) + " (--element)";
        }
        case Kind::Lucky: return "no name of these stroke counts has a lucky " + grid + " (--lucky)";
        case Kind::SanCai:
            if (reason.only)
                return "every name of these stroke counts has 三才 " + analysis::Utf8TextOf(*reason.only) +
                       " (--sancai)";
            return "no name of these stroke counts has the 三才 of --sancai";
        case Kind::Tones: return "no name has the tones of --tones";
        case Kind::Puns: return "every name sounds like an unfortunate word (--no-puns)";
        case Kind::Popular: return "every name is a common given name (--not-popular)";
        case Kind::Source:
            // A single given character has no source but the line it is taken from.
            if (query.single && !query.fromLine)
                return "a single given name (--single) has no source but the line it is taken from (--from-line), "
                       "so --with-source leaves none";
            return "no name has a source in the classics (--with-source)";
        case Kind::TakenOut:
            switch (reason.emptied) {
                case Emptied::Sex:
                    return "no name left suits that sex, a common name of the other sex included (--sex)";
                case Emptied::Excluded: return "the characters left pair into no name (--exclude)";
                case Emptied::Unfit: return "the characters left pair into no name (--no-unfit)";
                case Emptied::Sounds: return "the characters left pair into no name (--exclude-sounds)";
                case Emptied::Nothing: break;
            }
            break;
        case Kind::Line:
            return "no pair of the line's characters, in order within one phrase, passes (--from-line)";
        case Kind::Together: break;
    }
    return "the filters together leave no name";
}

// The analysis of each three stroke counts (0 to the standard's largest),
// made once, with whether it passes the filters and what the writer keeps of
// its row.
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
        Place &place = places_[Triple(surname, given1, given2)];
        if (place.known < 0) {
            place.known = static_cast<std::int32_t>(known_.size());
            known_.push_back({analysis::ComputeGrids(surname, given1, given2), false});
            known_.back().passes = filters_.Passes(known_.back().analysis);
        }
        return {known_[static_cast<std::size_t>(place.known)].analysis, place.row};
    }
    // Whether names of these counts pass, from a table small enough to stay
    // in the cache: most rows of a run that filters need no more.
    bool Passes(int surname, int given1, int given2) {
        std::int8_t &passes = passes_[Triple(surname, given1, given2)];
        if (passes < 0) {
            Of(surname, given1, given2);
            passes = known_[static_cast<std::size_t>(places_[Triple(surname, given1, given2)].known)].passes ? 1 : 0;
        }
        return passes > 0;
    }

    // A name of another shape than 單姓雙名, its analysis made once for each
    // shape and counts: few names are, so a map keeps them.
    struct Shaped {
        analysis::ShapedAnalysis analysis;
        bool passes = false;
        RowCache row;
    };
    Shaped &OfShape(std::span<const std::int32_t> surname, std::span<const std::int32_t> given) {
        std::uint64_t key = surname.size() * 4 + given.size();
        for (const std::span<const std::int32_t> side : {surname, given}) {
            for (const std::int32_t count : side) key = key << 8 | static_cast<std::uint8_t>(count);
        }
        const auto [at, added] = shaped_.try_emplace(key);
        if (added) {
            at->second.analysis = analysis::ComputeShapedGrids(surname, given);
            at->second.passes = filters_.Passes(at->second.analysis.grids);
        }
        return at->second;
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
    // The analyses in the order first met; for each three counts, its place
    // among them (-1 for none yet) and beside it what the writer keeps of
    // its rows, which is all that most rows read: one look, not two.
    struct Place {
        std::int32_t known = -1;
        RowCache row;
    };
    std::vector<Known> known_;
    std::vector<Place> places_ = std::vector<Place>(static_cast<std::size_t>(counts_ * counts_ * counts_));
    std::vector<std::int8_t> passes_ = std::vector<std::int8_t>(places_.size(), -1);
    std::unordered_map<std::uint64_t, Shaped> shaped_;
};

// Where a name's surname ends of so many characters without a space: of
// three, after a compound surname of the table (歐陽修); of four, there
// alone; 0 for none (a name of one character or of five or more).
std::size_t SurnameSizeOf(std::size_t size, bool compound) {
    switch (size) {
        case 2: return 1;
        case 3: return compound ? 2 : 1;
        case 4: return compound ? 2 : 0;
        default: return 0;
    }
}

// Where a space or an ideographic space stands in a name, or npos.
std::size_t SpaceIn(std::string_view text) { return std::min(text.find(' '), text.find("\u3000")); }

class Command {
public:
    // Without a writer, it counts the names that pass instead of writing them.
    Command(Streams streams, std::unique_ptr<RowWriter> writer, Filters filters, Characters characters,
            analysis::StrokeStandard standard, analysis::GridNaming naming, analysis::RomanizationSystem romanization)
        : streams_(streams),
          naming_(naming),
          romanization_(romanization),
          writer_(std::move(writer)),
          characters_(std::move(characters)),
          analyses_(std::move(filters), standard) {}

    // One name, from the argument or input line of that number; a line on
    // standard error where it cannot be analysed. A space after the surname
    // says where it ends; else a compound surname of the table does.
    void Name(const char *source, std::size_t number, std::string_view text) {
        std::array<const Character *, 4> characters{};
        std::size_t count = 0, spacedAt = 0;
        const auto take = [&](std::string_view part) {
            return characters_.ForEach(part, [&](const Character &character) {
                if (count < characters.size()) characters[count] = &character;
                return ++count <= characters.size();
            });
        };
        const std::size_t space = SpaceIn(text);
        if (space != std::string_view::npos) {
            const std::size_t after = space + (text[space] == ' ' ? 1 : std::string_view("\u3000").size());
            const std::string_view surname = Trimmed(text.substr(0, space)), given = Trimmed(text.substr(after));
            if (!take(surname)) return Error(source, number, "invalid UTF-8");
            spacedAt = count;
            if (!take(given)) return Error(source, number, "invalid UTF-8");
            if (spacedAt < 1 || spacedAt > 2 || count - spacedAt < 1 || count - spacedAt > 2 ||
                SpaceIn(given) != std::string_view::npos)
                return Error(source, number,
                             QuotedLine(text) + " is not a surname and a given name of one or two characters each");
        } else if (!take(text)) {
            return Error(source, number, "invalid UTF-8");
        }
        if (count < 2 || count > characters.size())
            return Error(source, number, QuotedLine(text) + " is not a name of two to four characters");
        const bool compound = analysis::CompoundSurnameOf(characters[0]->analysed, characters[1]->analysed) != nullptr;
        const std::size_t tables = SurnameSizeOf(count, compound);
        if (!spacedAt && !tables)
            return Error(source, number,
                         QuotedLine(text) +
                             " is four characters whose first two are no compound surname (a space after the "
                             "surname says where it ends)");
        const std::size_t surnameSize = spacedAt ? spacedAt : tables;
        if (count != 3 || surnameSize != 1 || space != std::string_view::npos)
            return ShapedName(characters, count, surnameSize, surnameSize != tables);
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
            for (std::size_t at = 0; at < 3; ++at) name_ += characters[at]->Utf8();
            name = name_;
        }
        const char32_t analysedName[] = {characters[0]->analysed, characters[1]->analysed,
                                         characters[2]->analysed};
        analysis::NameRow row({analysedName, 3}, analysed.analysis, name,
                              {&characters[0]->PartsAt(0), &characters[1]->PartsAt(1), &characters[2]->PartsAt(2)});
        row.SetRomanization(romanization_);
        if (query.NeedsSound() && !query.Passes(analysed.analysis, row.Sound())) return;
        ++passed_;
        if (!writer_) return;
        if (!errors_.empty()) WriteErrors();
        writer_->Row(row, analysed.row);
    }

    // A name of any shape, its surname of the first surnameSize characters;
    // spaced where that is not where the table ends it.
    void ShapedName(const std::array<const Character *, 4> &characters, std::size_t count, std::size_t surnameSize,
                    bool spaced) {
        std::array<std::int32_t, 4> counts{};
        std::array<char32_t, 4> analysedName{};
        name_.clear();
        analysis::NameRow::Parts parts{};
        for (std::size_t at = 0; at < count; ++at) {
            counts[at] = characters[at]->strokes;
            analysedName[at] = characters[at]->analysed;
            if (spaced && at == surnameSize) name_ += ' ';
            name_ += characters[at]->Utf8();
            // A compound surname's characters read as the row finds them.
            if (surnameSize == 1 || at >= surnameSize) parts[at] = &characters[at]->PartsAt(at);
        }
        Analyses::Shaped &shaped = analyses_.OfShape(std::span(counts).first(surnameSize),
                                                     std::span(counts).subspan(surnameSize, count - surnameSize));
        if (!shaped.passes) return;
        const analysis::CandidateQuery &query = analyses_.Filtering().query;
        analysis::NameRow row({analysedName.data(), count}, shaped.analysis, name_, parts);
        row.SetRomanization(romanization_);
        if (query.NeedsSound() && !query.Passes(shaped.analysis.grids, row.Sound(), row.Shape())) return;
        ++passed_;
        if (!writer_) return;
        if (!errors_.empty()) WriteErrors();
        writer_->Row(row, shaped.row);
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
            row.SetRomanization(romanization_);
            writer_->Row(row, analysed.row);
        };
        std::function<void(char32_t, char32_t)> writeShaped = ShapedWriter(query);
        const auto writeAny = [&](char32_t first, char32_t second) {
            if (query.Shape() == analysis::NameShape::SingleDouble) write(first, second);
            else writeShaped(first, second);
        };
        if (!sort) return candidates.ForEach(writeAny);
        const std::shared_ptr<const analysis::CandidateOrder> order = candidates.Ordered(*sort, false);
        for (std::size_t row = 0; row < order->Size(); ++row) {
            const analysis::Candidate candidate = candidates.At(*order, row);
            writeAny(candidate.characters[1], candidate.characters[2]);
        }
    }

    // Writes a query's row of another shape than 單姓雙名 (second 0 for a
    // single given name), its analysis found once for each pair of given
    // counts: the surname's are the same throughout.
    std::function<void(char32_t, char32_t)> ShapedWriter(const analysis::CandidateQuery &query) {
        const Character *surname = &characters_.Of(query.surname);
        const Character *surname2 = query.surname2 ? &characters_.Of(query.surname2) : nullptr;
        const auto counts = static_cast<std::size_t>(analyses_.Counts());
        // A compound surname's characters read as a surname reads them, the
        // same for every row: made once, not a row at a time.
        std::optional<std::array<analysis::CharacterParts, 2>> compound;
        if (surname2) {
            const analysis::CompoundSurname *table = analysis::CompoundSurnameOf(surname->analysed, surname2->analysed);
            compound.emplace(std::array{analysis::PartsOfSurname(surname->analysed, 0, table),
                                        analysis::PartsOfSurname(surname2->analysed, 1, table)});
        }
        return [this, &query, surname, surname2, counts, compound, byPair = std::vector<Analyses::Shaped *>(counts * counts)](
                   char32_t first, char32_t second) mutable {
            const Character &given1 = characters_.Of(first);
            const Character *given2 = second ? &characters_.Of(second) : nullptr;
            const std::size_t surnameSize = surname2 ? 2 : 1;
            std::array<const Character *, 4> parts{surname, surname2, &given1, given2};
            if (!surname2) std::copy(parts.begin() + 2, parts.end(), parts.begin() + 1);
            const std::size_t count = surnameSize + (given2 ? 2 : 1);
            Analyses::Shaped *&shaped = byPair[static_cast<std::size_t>(given1.strokes) * counts +
                                               static_cast<std::size_t>(given2 ? given2->strokes : 0)];
            std::array<std::int32_t, 4> strokes{};
            std::array<char32_t, 4> analysedName{};
            analysis::NameRow::Parts rowParts{};
            name_.clear();
            for (std::size_t at = 0; at < count; ++at) {
                strokes[at] = parts[at]->strokes;
                analysedName[at] = parts[at]->analysed;
                name_ += parts[at]->Utf8();
                rowParts[at] = compound && at < 2 ? &compound->at(at) : &parts[at]->PartsAt(at);
            }
            if (!shaped)
                shaped = &analyses_.OfShape(std::span(strokes).first(surnameSize),
                                            std::span(strokes).subspan(surnameSize, count - surnameSize));
            analysis::NameRow row({analysedName.data(), count}, shaped->analysis, name_, rowParts);
            row.SetFromLine(query.fromLine.get());
            row.SetRomanization(romanization_);
            writer_->Row(row, shaped->row);
        };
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
    analysis::RomanizationSystem romanization_;  // each row's passport spelling
    std::unique_ptr<RowWriter> writer_;
    Characters characters_;
    Analyses analyses_;
    std::string name_;    // reused for every row
    std::string errors_;  // error lines not yet written
    bool failed_ = false;
    std::size_t passed_ = 0;  // names that passed the filters
};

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

// A readings cache that was not read, said in a line: the readings are right
// all the same.
void SayCacheProblem(std::ostream &err) {
    const std::optional<std::filesystem::path> path = analysis::Readings::CachePath();
    if (!path) return;
    const std::string cache = "the readings cache " + Printable(path->string());
    switch (analysis::Readings::SharedCacheProblem()) {
        case analysis::CacheProblem::None: return;
        case analysis::CacheProblem::MadeAnew:
            err << kProgram << ": " << cache << " was damaged and is made anew\n";
            return;
        case analysis::CacheProblem::NotReplaced:
            err << kProgram << ": " << cache << " is damaged and cannot be made anew: it is not used\n";
            return;
        case analysis::CacheProblem::OthersFile:
            err << kProgram << ": " << cache << " is another user's: it is left as it is and not used\n";
            return;
        case analysis::CacheProblem::OthersFolder:
            err << kProgram << ": the folder of the readings cache "
                << Printable(path->parent_path().string())
                << " is another user's: no cache is written there\n";
            return;
    }
}

// The names of the query, else of the arguments, else of the input's lines,
// through the command.
void RunCommand(Command &command, const std::optional<analysis::CandidateQuery> &query,
                const std::optional<analysis::CandidateColumn> &sort,
                const std::vector<std::string> &nameArguments, Streams streams, bool writesRows,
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
        HandleLinesInOrder(
            streams.in, streams.out, streams.err,
            [&](const HandlerOutput &output) {
                return std::make_unique<CommandOnLines>(workerCommand(output));
            },
            LineWorkers(),
            [&](const LineHandler &handler) { command.Absorb(static_cast<const CommandOnLines &>(handler).Counted()); });
    }
    command.Finish();
    if (!writesRows) SayCacheProblem(streams.err);  // where a filter read them
}

}  // namespace

int Analyse(Settings settings, Streams streams) {
    // The rows to the standard output, or a worker's to its batch; none where
    // they are only counted.
    const auto writerTo = [&](auto &to) {
        return settings.countOnly ? nullptr
                                  : RowWriter::Create(settings.format, settings.texts, settings.standard, to,
                                                      settings.naming);
    };
    const auto workerCommand = [&, filters = settings.filters](const HandlerOutput &output) {
        return std::make_unique<Command>(Streams{streams.in, output.out, output.err, streams.outIsTerminal},
                                         writerTo(output.rows), filters, Characters(settings.standard),
                                         settings.standard, settings.naming, settings.romanization);
    };
    Command command(streams, writerTo(streams.out), std::move(settings.filters),
                    std::move(*settings.characters), settings.standard, settings.naming, settings.romanization);
    for (const std::string &note : settings.notes) streams.err << kProgram << ": " << note << '\n';
    try {
        command.Header();
        RunCommand(command, settings.query, settings.sort, settings.names, streams, !settings.countOnly,
                   workerCommand);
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
