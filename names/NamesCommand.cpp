/*
 * Reads the arguments into Settings and hands them to Analyse, or answers help, version or a usage
 * error itself.
 */
#include "NamesCommand.h"

#include <CLI/CLI.hpp>
#include <utility>

#include "Command.h"
#include "Options.h"
#include "Settings.h"
#include "Text.h"

namespace names {

int Run(const std::vector<std::string> &arguments, Streams streams) {
    CLI::App app(
        "Analyses Chinese names by the stroke counts of their characters: the five grids "
        "(天格 地格 人格 總格 外格), their units digits and elements.",
        kProgram);
    const Options options(app);
    Settings settings;
    settings.format = streams.outIsTerminal ? Format::Table
                                            : Format::Tsv;  // a terminal gets the table unless told otherwise
    try {
        // CLI11 takes a vector of arguments from its back, so the first argument must stand last.
        std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
        app.parse(reversed);
        options.Set(settings);
    } catch (const CLI::ParseError &error) {
        // Help and version arrive here as ParseErrors too, with the success code; exit prints them
        // and gives status 0.
        if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
            return app.exit(error, streams.out, streams.err);
        }
        streams.err << kProgram << ": " << Printable(error.what()) << " (see --help)\n";
        return 2;
    } catch (const UsageError &error) {
        streams.err << kProgram << ": " << error.what() << '\n';
        return 2;
    }
    return Analyse(std::move(settings), streams);
}

}  // namespace names
