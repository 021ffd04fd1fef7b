#pragma once
#include "dotweave/dotweave.h"

#include <cstddef>
#include <cstdint>

namespace dw {

/* Paints pixels [from, to) of one 1-bit row black (0). */
void PaintBlackRun(uint8_t *row, size_t from, size_t to);

/* Paints the one-pixel outline of the rectangle with corners (left, top), (right, bottom) black. */
void PaintOutline(MonoBitmap &bitmap, int32_t left, int32_t top, int32_t right, int32_t bottom);

} // namespace dw
