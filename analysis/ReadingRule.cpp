/*
 * Settles on one offered reading through a pointer that successive searches fill only while it is
 * still null, so the order of the searches is the order of preference. Unihan's chosen reading
 * stands in when the pointer stays null, and the others are gathered last because they must leave
 * out whatever was settled on.
 */
#include "ReadingRule.h"

#include <algorithm>
#include <iterator>

namespace analysis {

namespace {

// The characters whose tone changes by the next one's (變調).
constexpr char32_t kSandhi[] = {U'一', U'七', U'八', U'不'};

}  // namespace

CharacterReading Combined(char32_t character, const UnihanReading *unihan, const std::vector<OfferedReading> *offered) {
    CharacterReading combined;
    const OfferedReading *best = nullptr;
    const bool sandhi = std::find(std::begin(kSandhi), std::end(kSandhi), character) != std::end(kSandhi);
    if (offered && unihan && sandhi) {
        for (const OfferedReading &reading : *offered) {
            if (reading.reading == unihan->chosen) best = &reading;
        }
    }
    if (offered && !best) {
        // A lower rank wins and a tie keeps the earlier entry: offers of rank 3, 1, 1 give the
        // second.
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
    // Without Unihan there is no list to check the offers against, so such a character gets no
    // others.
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
