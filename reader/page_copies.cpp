/* Halving by averaging rather than by keeping every second pixel: a blurred scan keeps
 * its grey levels, and a 1-bit page becomes grey instead of losing three pixels in four. */
#include "reader/page_copies.h"

#include "framing/split_rows.h"

#include <algorithm>
#include <new>

namespace dw {
namespace {

unsigned Pixel(const uint8_t *row, uint32_t x, uint32_t bitsPerPixel) {
    if (bitsPerPixel == 8) return row[x];
    return ((row[x / 8] >> (7 - x % 8)) & 1u) ? 255u : 0u;
}

/* The rounded mean of the 2 x 2 block at column x of two rows, a 1-bit page's light pixels
 * counting 255. */
unsigned Mean(const uint8_t *upper, const uint8_t *lower, uint32_t x, uint32_t bitsPerPixel) {
    return (Pixel(upper, x, bitsPerPixel) + Pixel(upper, x + 1, bitsPerPixel) + Pixel(lower, x, bitsPerPixel) +
            Pixel(lower, x + 1, bitsPerPixel) + 2) /
           4;
}

/* One row of the halved page from source rows `upper` and `lower`. */
void HalveRow(const uint8_t *upper, const uint8_t *lower, uint32_t width, uint32_t bitsPerPixel, uint8_t *dst) {
    if (bitsPerPixel == 8) { /* the same sums, in a loop the compiler vectorises */
        for (uint32_t x = 0; x < width; ++x)
            dst[x] = uint8_t((unsigned{upper[2 * x]} + upper[2 * x + 1] + lower[2 * x] + lower[2 * x + 1] + 2) / 4);
        return;
    }
    for (uint32_t x = 0; x < width; ++x) dst[x] = uint8_t(Mean(upper, lower, 2 * x, bitsPerPixel));
}

/* One row of the page halved twice from four source rows: each pixel the rounded mean of
 * four rounded 2 x 2 means, as halving the halved page gives it. */
void QuarterRow(const uint8_t *const rows[4], uint32_t width, uint32_t bitsPerPixel, uint8_t *dst) {
    if (bitsPerPixel == 8) {
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t c = 4 * x;
            const unsigned a = (unsigned{rows[0][c]} + rows[0][c + 1] + rows[1][c] + rows[1][c + 1] + 2) / 4;
            const unsigned b = (unsigned{rows[0][c + 2]} + rows[0][c + 3] + rows[1][c + 2] + rows[1][c + 3] + 2) / 4;
            const unsigned d = (unsigned{rows[2][c]} + rows[2][c + 1] + rows[3][c] + rows[3][c + 1] + 2) / 4;
            const unsigned e = (unsigned{rows[2][c + 2]} + rows[2][c + 3] + rows[3][c + 2] + rows[3][c + 3] + 2) / 4;
            dst[x] = uint8_t((a + b + d + e + 2) / 4);
        }
        return;
    }
    for (uint32_t x = 0; x < width; ++x)
        dst[x] = uint8_t((Mean(rows[0], rows[1], 4 * x, bitsPerPixel) + Mean(rows[0], rows[1], 4 * x + 2, bitsPerPixel) +
                          Mean(rows[2], rows[3], 4 * x, bitsPerPixel) +
                          Mean(rows[2], rows[3], 4 * x + 2, bitsPerPixel) + 2) /
                         4);
}

/* The copy's pixels, or false when they cannot be had. */
bool Obtain(uint32_t width, uint32_t height, OwnedImage *out) {
    try {
        out->pixels.assign(size_t{width} * height, 0);
    } catch (const std::bad_alloc &) {
        return false;
    }
    out->view = PageView{out->pixels.data(), width, width, height, 8};
    return true;
}

} // namespace

/* A large page is reduced in row pieces on threads of their own (each writes its own rows):
 * the pass reads every pixel of the page, which at 600 dpi and more costs more than the
 * read of the copy. */
int32_t HalvePage(const PageView &in, OwnedImage *out) {
    const uint32_t width = in.width / 2, height = in.height / 2;
    if (!Obtain(width, height, out)) return -2;
    InPieces(PiecesFor(int64_t{in.width} * in.height), height, [&](int, int64_t first, int64_t last) {
        for (int64_t r = first; r < last; ++r) {
            const uint8_t *upper = in.pixels + size_t(2 * r) * in.bytesPerLine;
            HalveRow(upper, upper + in.bytesPerLine, width, in.bitsPerPixel, out->pixels.data() + size_t(r) * width);
        }
    });
    return 1;
}

int32_t QuarterPage(const PageView &in, OwnedImage *out) {
    const uint32_t width = in.width / 2 / 2, height = in.height / 2 / 2;
    if (!Obtain(width, height, out)) return -2;
    InPieces(PiecesFor(int64_t{in.width} * in.height), height, [&](int, int64_t first, int64_t last) {
        for (int64_t r = first; r < last; ++r) {
            const uint8_t *top = in.pixels + size_t(4 * r) * in.bytesPerLine;
            const uint8_t *const rows[4] = {top, top + in.bytesPerLine, top + 2 * size_t{in.bytesPerLine},
                                            top + 3 * size_t{in.bytesPerLine}};
            QuarterRow(rows, width, in.bitsPerPixel, out->pixels.data() + size_t(r) * width);
        }
    });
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
