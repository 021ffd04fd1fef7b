#pragma once
#include <cstdint>

namespace dw {

/* The 8-bit check of one column of three data bytes, b0 + 256 b1 + 65536 b2 (top first):
 * 24 shifts, folding in 0x8D (0x11B >> 1) whenever the low bit is set. The check line
 * carries its complement. */
uint8_t ColumnCheck(uint32_t v);

/* The byte a check line holds for the column (b0, b1, b2), top first. */
uint8_t CheckLineByte(uint8_t b0, uint8_t b1, uint8_t b2);

} // namespace dw
