#pragma once
#include <cstdint>

namespace dw {

/* The next filler byte of this thread: low 8 bits of (s >> 16) & 0x7FFF for the generator
 * s = s * 214013 + 2531011 (mod 2^32). The state starts at 1 on a thread's first use and
 * carries on from symbol to symbol. */
uint8_t NextFillerByte();

} // namespace dw
