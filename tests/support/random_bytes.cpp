/*
 * Fills a buffer from a generator seeded afresh per call, so equal arguments repeat the bytes.
 */
#include "tests/support/random_bytes.h"

#include <random>

namespace dw::test {

std::vector<uint8_t> RandomBytes(size_t length, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> bytes(length);
    for (auto &b : bytes) b = uint8_t(rng());
    return bytes;
}

} // namespace dw::test
