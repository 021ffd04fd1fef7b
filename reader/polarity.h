#pragma once
#include "dotweave/reader.h"
#include "reader/page_view.h"

#include <cstdint>

namespace dw {

/* Identity, or the complement when the middle of the frame (the median of nine points)
 * measures lighter than its corners, as in a negative image: every sampled byte passes
 * through the table. */
void BuildPolarityTable(const PageView &page, const RowTable &rows, const ReadFrame &frame, uint8_t table[256]);

/* Percentage of light pixels in the 32 x 32 square around (x, y), clipped to the image,
 * counted in groups of 8 pixels; 0 for an empty square. */
uint32_t FillMeasure(const PageView &page, const RowTable &rows, int64_t x, int64_t y, uint8_t threshold);

} // namespace dw
