/* Halving by averaging rather than by keeping every second pixel: a blurred scan keeps
 * its grey levels, and a 1-bit page becomes grey instead of losing three pixels in four. */
#include "reader/page_copies.h"

#include <new>

namespace dw {
namespace {

unsigned Pixel(const uint8_t *row, uint32_t x, uint32_t bitsPerPixel) {
    if (bitsPerPixel == 8) return row[x];
    return ((row[x / 8] >> (7 - x % 8)) & 1u) ? 255u : 0u;
}

} // namespace

int32_t HalvePage(const PageView &in, OwnedImage *out) {
    const uint32_t width = in.width / 2, height = in.height / 2;
    try {
        out->pixels.assign(size_t{width} * height, 0);
    } catch (const std::bad_alloc &) {
        return -2;
    }
    out->view = PageView{out->pixels.data(), width, width, height, 8};
    for (uint32_t r = 0; r < height; ++r) {
        const uint8_t *upper = in.pixels + size_t{2 * r} * in.bytesPerLine;
        const uint8_t *lower = upper + in.bytesPerLine;
        uint8_t *dst = out->pixels.data() + size_t{r} * width;
        for (uint32_t x = 0; x < width; ++x) {
            const unsigned sum = Pixel(upper, 2 * x, in.bitsPerPixel) + Pixel(upper, 2 * x + 1, in.bitsPerPixel) +
                                 Pixel(lower, 2 * x, in.bitsPerPixel) + Pixel(lower, 2 * x + 1, in.bitsPerPixel);
            dst[x] = uint8_t((sum + 2) / 4);
        }
    }
    return 1;
}

int32_t InvertPage(const PageView &in, OwnedImage *out) {
    const uint32_t rowBytes = in.bitsPerPixel == 1 ? (in.width + 7) / 8 : in.width;
    try {
        out->pixels.assign(size_t{rowBytes} * in.height, 0);
    } catch (const std::bad_alloc &) {
        return -2;
    }
    out->view = PageView{out->pixels.data(), rowBytes, in.width, in.height, in.bitsPerPixel};
    for (uint32_t r = 0; r < in.height; ++r) {
        const uint8_t *src = in.pixels + size_t{r} * in.bytesPerLine;
        uint8_t *dst = out->pixels.data() + size_t{r} * rowBytes;
        for (uint32_t b = 0; b < rowBytes; ++b) dst[b] = uint8_t(~src[b]);
    }
    return 1;
}

} // namespace dw
