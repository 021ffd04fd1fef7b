#pragma once
#include "dotweave/writer.h"
#include "symbol/codec.h"

namespace dw {

/* Bitmaps are 16-bit sized: a symbol needing more pixels either way does not fit. */
inline constexpr uint32_t kMaxBitmapSide = 65535;

/* Sizes the symbol for the record's request: dots per cell, characters per line, lines and
 * the codeword structure (into ecc), the geometry outputs of the record, and the bitmap
 * size into whichever of the two outputs is present. Returns 1 or the writer's error code. */
int32_t ComputeGeometry(GridParams *params, EccParams *ecc, uint16_t *bitmapWidth, uint16_t *bitmapHeight);

} // namespace dw
