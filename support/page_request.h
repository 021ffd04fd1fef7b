#pragma once
/* A read request for a loaded page: the tools and the tests read pages the same way. */
#include "dotweave/reader.h"

#include <cstdint>

namespace dw {

/* Any page with pixels, width, height, bytesPerLine and bitsPerPixel will do: a PageImage,
 * or a test's rendered page. The page must stay alive and unchanged for the read; sizes
 * over 16 bits do not fit. */
template <class Page>
ReadParams RequestForPage(const Page &page, uint8_t *output, uint32_t capacity) {
    ReadParams request{};
    request.image = page.pixels.data();
    request.bytesPerLine = uint16_t(page.bytesPerLine);
    request.width = uint16_t(page.width);
    request.height = uint16_t(page.height);
    request.bitsPerPixel = uint16_t(page.bitsPerPixel);
    request.output = output;
    request.outputCapacity = capacity;
    return request;
}

} // namespace dw
