#pragma once
// libchewing, the engine of the Taiwanese 注音 input method, driven through
// its C interface: opened when readings are first needed, never linked, so
// that nothing made from its data is built into the programs.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Reading.h"

namespace analysis {

// A reading under which libchewing offers a character, and the character's
// place among those that reading offers, 0 first.
struct OfferedReading {
    Reading reading;
    int rank = 0;
    bool operator==(const OfferedReading &) const = default;
};

class Chewing {
public:
    // Throws where the library cannot be opened or started.
    Chewing();
    ~Chewing();
    Chewing(const Chewing &) = delete;
    Chewing &operator=(const Chewing &) = delete;

    // Every character's readings, in the order the keyboard reaches them:
    // every syllable its standard keyboard accepts, typed with each tone.
    std::unordered_map<char32_t, std::vector<OfferedReading>> Characters();
    // Whether libchewing reads the word so: it offers the word for those
    // syllables, or turns them into it.
    bool ReadsAs(std::u32string_view word, const std::vector<Reading> &readings);

    // What identifies the library and its data, for a cache of what it gave:
    // their files' paths, sizes and times.
    static std::string Identity();

private:
    struct Api;
    std::unique_ptr<Api> api_;
};

}  // namespace analysis
