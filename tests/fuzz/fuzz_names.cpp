// norvessa-names on arbitrary standard input and a few arbitrary arguments:
// no crash and no sanitizer finding, and every input line but a blank one ends
// as exactly one row or one error line (fewer rows under an element filter,
// never more).

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "NamesCommand.h"

namespace {

void Require(bool condition, const char *what) {
    if (condition) return;
    std::fprintf(stderr, "not so: %s\n", what);
    std::abort();
}

std::size_t CountLines(const std::string &text) {
    std::size_t lines = 0;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) ++lines;
    return lines;
}

// The lines that hold a name or an error: not blank, a byte-order mark before the first aside.
std::size_t CountNameLines(const std::string &text) {
    std::size_t lines = 0, number = 0;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        if (++number == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
        if (line.find_first_not_of(" \t\r") != std::string::npos) ++lines;
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    // Options only, each with a known or an arbitrary value: the names come
    // from standard input. An arbitrary value never starts like an option.
    const auto value = [&input](std::initializer_list<const char *> known) {
        if (input.ConsumeBool())
            return std::string(known.begin()[input.ConsumeIntegralInRange<std::size_t>(0, known.size() - 1)]);
        std::string arbitrary = input.ConsumeRandomLengthString(12);
        if (!arbitrary.empty() && arbitrary[0] == '-') arbitrary[0] = 'x';
        return arbitrary;
    };
    std::vector<std::string> arguments;
    bool json = false, filtered = false;
    for (int count = input.ConsumeIntegralInRange(0, 3); count > 0; --count) {
        switch (input.ConsumeIntegralInRange(0, 2)) {
            case 0:
                arguments.push_back("--format");
                arguments.push_back(value({"tsv", "json", "table"}));
                json = arguments.back() == "json";
                break;
            case 1: arguments.push_back("--texts"); break;
            default:
                arguments.push_back("--element");
                arguments.push_back(value({"天格=土", "person=water", "地格=金", "outer=FIRE"}));
                filtered = true;
        }
    }
    const bool terminal = input.ConsumeBool();
    const std::string text = input.ConsumeRemainingBytesAsString();
    std::istringstream in(text);
    std::ostringstream out, err;
    const int status = names::Run(arguments, {in, out, err, terminal});
    Require(status == 0 || status == 1 || status == 2, "exit status 0, 1 or 2");
    if (status == 2) {
        Require(out.str().empty() && CountLines(err.str()) == 1, "a usage error: no output, one line");
        return 0;
    }
    Require((status == 1) == !err.str().empty(), "exit status 1 exactly when something was said");
    const std::size_t rows = CountLines(out.str()) - (json ? 0 : 1);  // less the header
    const std::size_t ended = rows + CountLines(err.str());
    Require(filtered ? ended <= CountNameLines(text) : ended == CountNameLines(text), "one row or error a line");
    return 0;
}
