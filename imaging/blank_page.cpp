/*
 * Makes a page of all-ones pixels, white both as 8-bit grey and as 1-bit.
 */
#include "imaging/page_image.h"

#include "imaging/huge_pages.h"

namespace dw {

PageImage BlankPage(int32_t width, int32_t height, int32_t bitsPerPixel) {
    PageImage page;
    page.width = width;
    page.height = height;
    page.bitsPerPixel = bitsPerPixel == 1 ? 1 : 8;
    // A 1-bit row rounds up: width 61 takes 8 bytes.
    page.bytesPerLine = page.bitsPerPixel == 1 ? (width + 7) / 8 : width;
    const size_t size = size_t(page.bytesPerLine) * size_t(height);
    ReserveOnHugePages(&page.pixels, size);
    page.pixels.assign(size, 0xFF);
    return page;
}

} // namespace dw
