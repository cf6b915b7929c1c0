#include <QCommandLineParser>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "Application.h"
#include "Controls.h"
#include "Unit1.h"

namespace {

// Text from the command line as a message quotes it: its control characters
// escaped, so that nothing in it can act on the terminal.
QByteArray Printable(const QString &text) {
    QString printable;
    for (const QChar character : text) {
        if (character.category() == QChar::Other_Control)
            printable += QString::asprintf("\\x%02X", character.unicode());
        else
            printable += character;
    }
    return printable.toLocal8Bit();
}

// What the command line asks for: the stroke standard, and a name to open with.
struct Options {
    analysis::StrokeStandard standard = analysis::StrokeStandard::Big5;
    QString name;
};

constexpr int kUsageError = 2;

// Read before anything opens, so that a wrong option says so and no window shows.
std::optional<Options> ReadOptions(int argc, char *argv[], int &status) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    parser.setApplicationDescription("Chinese name numerology by stroke counts.");
    const QCommandLineOption help({"h", "help"}, "Show this help.");
    const QCommandLineOption strokes(
        "strokes", "Count strokes by code page 950's table (big5, the default) or by the 康熙字典 (kangxi).",
        "standard", "big5");
    parser.addOption(help);
    parser.addOption(strokes);
    parser.addPositionalArgument("name", "A three-character name to open with, surname first.", "[name]");
    status = kUsageError;
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "norvessa: %s (see --help)\n", Printable(parser.errorText()).constData());
        return std::nullopt;
    }
    if (parser.isSet(help)) {
        // Before the application object, Qt does not know the program's name.
        std::fputs(qPrintable(parser.helpText().replace("<executable_name>", "norvessa")), stdout);
        status = EXIT_SUCCESS;
        return std::nullopt;
    }
    Options options;
    const std::optional<analysis::StrokeStandard> standard =
        analysis::StandardNamed(parser.value(strokes).toStdString());
    if (!standard) {
        std::fprintf(stderr, "norvessa: --strokes must be big5 or kangxi, not '%s'\n",
                     Printable(parser.value(strokes)).constData());
        return std::nullopt;
    }
    options.standard = *standard;
    const QStringList names = parser.positionalArguments();
    if (names.size() > 1) {
        std::fputs("norvessa: one name at most\n", stderr);
        return std::nullopt;
    }
    if (!names.isEmpty()) {
        options.name = names.front();
        if (AnalysedName(options.name, options.standard).size() != 3) {
            std::fprintf(stderr, "norvessa: '%s' is not a three-character name\n", Printable(options.name).constData());
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace

int main(int argc, char *argv[]) {
    int status = EXIT_SUCCESS;
    const std::optional<Options> options = ReadOptions(argc, argv, status);
    if (!options) return status;
    if (!HaveDisplay(kNorvessa)) return EXIT_FAILURE;
    Application application(argc, argv);

    // Destroyed before the application object, once the loop has returned.
    // The desktop shows the title with the application's name behind it unless
    // the title ends with that name: the window's own title is the whole of it.
    application.setApplicationDisplayName(TForm1::Title(options->standard));
    const auto window = std::make_unique<TForm1>(options->standard, options->name);
    Form1 = window.get();
    Form1->show();
    status = application.exec();
    Form1 = nullptr;
    return status;
}
