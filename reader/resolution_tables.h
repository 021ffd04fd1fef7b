#pragma once
#include "dotweave/reader.h"

#include <cstdint>

namespace dw {

/* 300 times the size of one symbol cell in scan pixels for a symbol printed at printDpi
 * and scanned at scanDpi, from the standard table or (table 1) the compact one; -1 when
 * the pair is not in the table. Scan 0 counts as 300. */
int32_t CellPitch(int32_t scanDpi, int32_t printDpi, int32_t table);

/* Characters per line from the frame's top edge and the two resolutions: a multiple of 4
 * in 4..84, or -5. */
int32_t EstimateCharsPerLine(const ReadFrame &frame, int32_t printDpi, int32_t scanDpi, int32_t table);

/* Data lines for `chars` characters per line from the frame's proportions, assuming square
 * cells: a multiple of 24, at least 24. */
int32_t EstimateLines(const ReadFrame &frame, int32_t chars);

/* Newton's iteration from 100, at most 20 steps; 0 for n = 0. */
int32_t IntegerSqrt(int32_t n);

} // namespace dw
