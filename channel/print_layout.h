/* The printed page: the symbol on paper with margins and lines of text,
 * produced one print row at a time so no page-sized bitmap is needed. */
#ifndef DW_CHANNEL_PRINT_LAYOUT_H
#define DW_CHANNEL_PRINT_LAYOUT_H

#include <cstdint>
#include <vector>

#include "dotweave/dotweave.h"

namespace dw::channel {

class Random;

struct InkBar { /* a word of text: a solid rectangle, [x0, x1) x [y0, y1) in print pixels */
    int64_t x0, y0, x1, y1;
};

struct PrintLayout {
    int64_t width = 0, height = 0;    /* the page in print pixels */
    int64_t symbolX = 0, symbolY = 0; /* the symbol's top left corner on it */
    std::vector<InkBar> text;
};

/* Margin in print pixels on every side; with text, lines of words fill the
 * top and bottom margins where there is room for them. */
PrintLayout MakePrintLayout(const MonoBitmap &symbol, int64_t margin, uint32_t printDpi, bool text, Random &random);

/* Print row y as one byte per pixel, 1 = ink; rows outside the page are bare. */
void InkRow(const PrintLayout &layout, const MonoBitmap &symbol, int64_t y, uint8_t *row);

} // namespace dw::channel

#endif
