#pragma once
// A checksum of what the programs read back whole (the index of the classics,
// the readings cache), taken before any of it is used: each little-endian
// 64-bit word (the last padded with zeros) plus its place times a constant,
// mixed and summed, then the length mixed in. One word changed always changes
// it; more, or words moved, all but for a chance in 2^64. No word's mixing
// waits on another's, so a megabyte takes a fraction of a millisecond (a byte
// at a time, ten times as long). make-classics-index.py computes the same.

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace analysis {

// splitmix64's finaliser: a 64-bit value well stirred, no two to the same.
constexpr std::uint64_t Mixed(std::uint64_t x) {
    x = (x ^ x >> 30) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ x >> 27) * 0x94D049BB133111EBull;
    return x ^ x >> 31;
}

// Of the bytes, after a seed (another checksum, to chain several texts).
inline std::uint64_t Checksum(std::string_view bytes, std::uint64_t seed = 0) {
    const auto word = [&](std::size_t at, std::size_t size) {
        std::uint64_t value = 0;
        std::memcpy(&value, bytes.data() + at, size);
        // The same sum on every machine: the index is built little-endian.
        if constexpr (std::endian::native == std::endian::big) value = __builtin_bswap64(value);
        return value;
    };
    std::uint64_t total = seed, place = 0;
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8, place += 0x9E3779B97F4A7C15ull) total += Mixed(word(at, 8) + place);
    if (at < bytes.size()) total += Mixed(word(at, bytes.size() - at) + place);
    return Mixed(total ^ bytes.size());
}

}  // namespace analysis
