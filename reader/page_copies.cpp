/* Halving by averaging rather than by keeping every second pixel: a blurred scan keeps
 * its grey levels, and a 1-bit page becomes grey instead of losing three pixels in four. */
#include "reader/page_copies.h"

#include <algorithm>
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
        if (in.bitsPerPixel == 8) { /* the same sums, in a loop the compiler vectorises */
            for (uint32_t x = 0; x < width; ++x)
                dst[x] = uint8_t((unsigned{upper[2 * x]} + upper[2 * x + 1] + lower[2 * x] + lower[2 * x + 1] + 2) /
                                 4);
            continue;
        }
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

namespace dw {

int32_t TurnAround(const PageView &in, const FrameCorners &frame, Orientation lying, OwnedImage *out) {
    const int64_t xs[4] = {frame.x0, frame.x1, frame.x2, frame.x3}, ys[4] = {frame.y0, frame.y1, frame.y2, frame.y3};
    const int64_t left = *std::min_element(xs, xs + 4), right = *std::max_element(xs, xs + 4);
    const int64_t top = *std::min_element(ys, ys + 4), bottom = *std::max_element(ys, ys + 4);
    const int64_t margin = std::max<int64_t>(16, std::max(right - left, bottom - top) / 8);
    const int64_t x0 = std::max<int64_t>(0, left - margin), x1 = std::min<int64_t>(in.width, right + margin + 1);
    const int64_t y0 = std::max<int64_t>(0, top - margin), y1 = std::min<int64_t>(in.height, bottom + margin + 1);
    if (x1 <= x0 || y1 <= y0) return -2;
    const uint32_t w = uint32_t(x1 - x0), h = uint32_t(y1 - y0);
    const bool across = lying.quarters % 2 != 0;
    const uint32_t width = across ? h : w, height = across ? w : h;
    try {
        out->pixels.assign(size_t{width} * height, 0);
    } catch (const std::bad_alloc &) {
        return -2;
    }
    out->view = PageView{out->pixels.data(), width, width, height, 8};
    /* the page lies turned by `quarters` counter-clockwise: turn it back clockwise */
    for (uint32_t y = 0; y < h; ++y) {
        const uint8_t *row = in.pixels + size_t(y + uint32_t(y0)) * in.bytesPerLine;
        for (uint32_t sx = 0; sx < w; ++sx) {
            const uint32_t x = lying.mirrored ? w - 1 - sx : sx;
            uint32_t dx = x, dy = y;
            switch (lying.quarters & 3) {
            case 1:
                dx = h - 1 - y;
                dy = x;
                break;
            case 2:
                dx = w - 1 - x;
                dy = h - 1 - y;
                break;
            case 3:
                dx = y;
                dy = w - 1 - x;
                break;
            default: break;
            }
            out->pixels[size_t{dy} * width + dx] = uint8_t(Pixel(row, sx + uint32_t(x0), in.bitsPerPixel));
        }
    }
    return 1;
}

} // namespace dw
