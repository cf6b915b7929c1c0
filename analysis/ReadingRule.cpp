#include "ReadingRule.h"

#include <algorithm>

namespace analysis {

CharacterReading Combined(const UnihanReading *unihan, const std::vector<OfferedReading> *offered) {
    CharacterReading combined;
    const OfferedReading *best = nullptr;
    if (offered) {
        const auto earlier = [](const OfferedReading *x, const OfferedReading &y) { return !x || y.rank < x->rank; };
        for (const OfferedReading &reading : *offered) {
            if (unihan && reading.reading.syllable == unihan->chosen.syllable && earlier(best, reading)) best = &reading;
        }
        if (!best) {
            for (const OfferedReading &reading : *offered) {
                if (earlier(best, reading)) best = &reading;
            }
        }
    }
    if (best)
        combined.reading = best->reading;
    else if (unihan)
        combined.reading = unihan->chosen;
    if (offered && unihan) {
        for (const OfferedReading &reading : *offered) {
            const bool listed = std::find(unihan->listed.begin(), unihan->listed.end(), reading.reading) != unihan->listed.end();
            const bool seen = reading.reading == combined.reading ||
                              std::find(combined.others.begin(), combined.others.end(), reading.reading) != combined.others.end();
            if (listed && !seen) combined.others.push_back(reading.reading);
        }
    }
    return combined;
}

}  // namespace analysis
