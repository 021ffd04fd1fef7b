#pragma once
/* Seeded pseudo-random bytes for payloads and input files: one seed, one sequence everywhere. */
#include <cstddef>
#include <cstdint>
#include <vector>

namespace dw::test {

/* `length` bytes, each the low byte of one draw of a Mersenne twister seeded with `seed`. */
std::vector<uint8_t> RandomBytes(size_t length, uint32_t seed);

} // namespace dw::test
