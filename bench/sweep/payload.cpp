#include "bench/sweep/payload.h"

namespace sweep {

std::vector<uint8_t> PayloadBytes(uint32_t seed, uint32_t length) {
    /* srand48 and drand48: x' = x * 0x5DEECE66D + 11 mod 2^48; int(rand 256) is the top byte */
    uint64_t x = (uint64_t(seed) << 16) + 0x330E;
    std::vector<uint8_t> bytes(length);
    for (uint8_t &b : bytes) {
        x = (x * 0x5DEECE66DULL + 0xB) & ((1ULL << 48) - 1);
        b = uint8_t(x >> 40);
    }
    return bytes;
}

std::string PayloadCommand(uint32_t seed, uint32_t length, const std::string &path) {
    return "perl -e 'srand " + std::to_string(seed) + "; print map chr(int rand 256), 1.." + std::to_string(length) +
           "' > " + path;
}

} // namespace sweep
