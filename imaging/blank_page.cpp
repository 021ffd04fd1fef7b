#include "imaging/page_image.h"

namespace dw {

PageImage BlankPage(int32_t width, int32_t height, int32_t bitsPerPixel)
{
    PageImage page;
    page.width = width;
    page.height = height;
    page.bitsPerPixel = bitsPerPixel == 1 ? 1 : 8;
    page.bytesPerLine = page.bitsPerPixel == 1 ? (width + 7) / 8 : width;
    page.pixels.assign(size_t(page.bytesPerLine) * size_t(height), 0xFF);
    return page;
}

} // namespace dw
