#pragma once
// The surnames read otherwise than their characters, by the reading they take.

#include <span>

namespace analysis {

struct SurnameReading {
    char32_t character;
    const char *reading;  // one of the character's own readings, as Reading::Text writes it
};
std::span<const SurnameReading> SurnameReadings();

}  // namespace analysis
