#pragma once
#include "reader/page_view.h"

#include <cstdint>

namespace dw {

/* Where a tile of the page lies: its top left corner. */
struct TilePlace {
    uint32_t x = 0, y = 0;
};

/* The distance from one cell edge to the next, in tenths of a pixel, from the
 * autocorrelation of the grey steps along the rows and the columns of a window at each of
 * the places (each wholly on the page); 0 when the steps show no repeat within 24 pixels.
 * With a scale above 1 the window is of the page reduced that many times (means of blocks
 * of scale x scale pixels), so that it spans that many times the cells; the pitch is still
 * in the page's pixels. */
int32_t CellPitchTenths(const PageView &page, const TilePlace *places, int count, uint32_t scale = 1);

} // namespace dw
