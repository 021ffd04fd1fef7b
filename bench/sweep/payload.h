/* Seeded payloads that a shell can make again: the bytes of
 *     perl -e 'srand SEED; print map chr(int rand 256), 1..N'
 * (perl's own drand48, the same on every platform), so that a failing case can be rebuilt with
 * the command-line tools alone. */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace sweep {

std::vector<uint8_t> PayloadBytes(uint32_t seed, uint32_t length);

/* The shell command that writes the same bytes to `path`. */
std::string PayloadCommand(uint32_t seed, uint32_t length, const std::string &path);

} // namespace sweep
