#pragma once
#include "dotweave/reader.h"
#include "reader/progress.h"

#include <cstdint>

namespace dw {

/* Where the payload goes: the caller's buffer and how many bytes it holds. */
struct OutputArea {
    uint8_t *bytes;
    uint32_t capacity;
    uint32_t *length;
};

/* Turns the sampled symbol (chars x lines bytes in symbol order, with their read status)
 * into the payload: deinterleave, erasures from the status, header and data decoded and
 * checked against their CRCs (each with the erasures and again without), unscrambled into
 * the output. Raises 102 and 104. Returns 1, -1, -4, -5 (payload larger than the output),
 * -7 or -8. Both buffers are left in codeword order. */
int32_t DecodeSymbol(uint8_t *data, uint8_t *status, uint32_t chars, uint32_t lines, const OutputArea &out,
                     const Progress &progress);

} // namespace dw
