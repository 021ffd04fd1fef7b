#pragma once
/* The reader writes a symbol's payload into a buffer of the largest payload it can
 * deliver; each thread keeps one such buffer for all its reads, and what a read keeps is
 * copied out of it at its own size, so that a page's result holds only what it read. */
#include <cstdint>
#include <span>
#include <vector>

namespace dw {

/* This thread's buffer of DW_MAX_PAYLOAD bytes. */
std::span<uint8_t> PayloadBuffer();

/* The first `length` bytes of the buffer, in a vector of exactly that size. */
std::vector<uint8_t> KeptPayload(std::span<const uint8_t> buffer, uint32_t length);

} // namespace dw
