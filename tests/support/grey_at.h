#pragma once
/* Reading a page's pixels as grey values, whatever its depth. */
#include "imaging/page_image.h"

#include <cstddef>
#include <cstdint>

namespace dw::test {

/* Pixel (x, y) of a 1-bit or 8-bit page as a grey value: 0 black, 255 white. */
inline int GreyAt(const PageImage &page, int64_t x, int64_t y) {
    const uint8_t *row = page.pixels.data() + size_t(y) * size_t(page.bytesPerLine);
    if (page.bitsPerPixel == 1) return (row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0;
    return row[x];
}

} // namespace dw::test
