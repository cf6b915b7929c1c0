#pragma once
// Unihan's readings of each character, as the build made them into a table
// from kMandarin, kHanyuPinyin, kXHC1983 and kTGHZ2013.

#include <unordered_map>
#include <vector>

#include "Reading.h"

namespace analysis {

struct UnihanReading {
    Reading chosen;               // kMandarin's, Taiwan's where it gives two
    std::vector<Reading> listed;  // every reading it lists, the chosen one among them
};

std::unordered_map<char32_t, UnihanReading> ReadUnihan();

}  // namespace analysis
