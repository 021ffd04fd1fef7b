#pragma once
/* Small generated documents for the payload and document tests. */
#include "tests/support/random_bytes.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace dw::test {

/* English-like text: words from a short list, lines of varying length. */
inline std::vector<uint8_t> Text(size_t length, uint32_t seed = 1) {
    static const char *const kWords[] = {"the",  "symbol", "paper",   "carries", "a",  "document", "of",
                                         "dots", "and",    "scanner", "reads",   "it", "back",     "line"};
    std::mt19937 rng(seed);
    std::string s;
    while (s.size() < length) {
        s += kWords[rng() % 14];
        s += (rng() % 9 == 0) ? '\n' : ' ';
    }
    s.resize(length);
    return {s.begin(), s.end()};
}

/* Structured binary: a repeating record with a counter, as in a table of numbers. */
inline std::vector<uint8_t> Binary(size_t length) {
    std::vector<uint8_t> v(length);
    for (size_t i = 0; i < length; ++i) v[i] = uint8_t((i % 16 < 4) ? (i / 16) >> (8 * (i % 4)) : i % 16 * 17);
    return v;
}

/* Uniformly random bytes: deflate cannot shorten them. */
inline std::vector<uint8_t> Random(size_t length, uint32_t seed = 7) { return RandomBytes(length, seed); }

} // namespace dw::test
