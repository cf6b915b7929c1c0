/*
 * Parses the built-in table into a map from code point to readings, in one pass over its lines. A
 * line holds a hexadecimal code, a tab and the chosen reading, then optionally a tab and further
 * readings parted by spaces. From code, A, then "B C" come chosen A and listed A, B, C.
 */
#include "UnihanTable.h"

#include <charconv>

#include "UnihanReadings.h"

namespace analysis {

std::unordered_map<char32_t, UnihanReading> ReadUnihan() {
    std::unordered_map<char32_t, UnihanReading> readings;
    const std::string_view table = unihan::kReadings;
    for (std::size_t at = 0; at < table.size();) {
        std::size_t end = table.find('\n', at);
        if (end == std::string_view::npos) end = table.size();
        const std::string_view line = table.substr(at, end - at);
        // Moved on before the line is parsed, so that the continue statements below cannot loop on
        // the same line.
        at = end + 1;
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) continue;
        std::uint32_t code = 0;
        std::from_chars(line.data(), line.data() + tab, code, 16);
        std::string_view rest = line.substr(tab + 1);
        const std::size_t second = rest.find('\t');
        UnihanReading &reading = readings[static_cast<char32_t>(code)];
        // Without a second tab, second is npos and substr takes all that is left.
        reading.chosen = ParsedReading(rest.substr(0, second));
        reading.listed.push_back(reading.chosen);
        if (second == std::string_view::npos) continue;
        for (rest = rest.substr(second + 1); !rest.empty();) {
            const std::size_t space = rest.find(' ');
            reading.listed.push_back(ParsedReading(rest.substr(0, space)));
            rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
        }
    }
    return readings;
}

}  // namespace analysis
