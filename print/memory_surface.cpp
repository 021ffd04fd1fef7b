/*
 * Keeps a 1-bit page in memory and copies bands into it through a C callback. The surface carries
 * a pointer to its own object and page_ points into bits_, so the object cannot be copied and
 * bits_ must not be resized after construction.
 */
#include "print/memory_surface.h"

#include <algorithm>

namespace dw {
namespace {

// The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1. The caller must keep x and y
// inside the bitmap.
bool BitAt(const MonoBitmap &bitmap, int64_t x, int64_t y) {
    return (bitmap.bits[y * bitmap.bytesPerLine + x / 8] >> (7 - x % 8)) & 1;
}

} // namespace

MemorySurface::MemorySurface(int32_t width, int32_t height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    // Rounds up to whole bytes, so 10 pixels take 2; the 64-bit sum cannot overflow near the
    // largest width.
    const int32_t stride = static_cast<int32_t>((int64_t{width} + 7) / 8);
    bits_.assign(static_cast<size_t>(stride) * static_cast<size_t>(height), 0xFF);
    page_ = {0, width, height, stride, 1, 1, bits_.data()};
    surface_ = {width, height, this, &MemorySurface::BlitRows};
}

bool MemorySurface::IsWhite(int32_t x, int32_t y) const { return BitAt(page_, x, y); }

int32_t MemorySurface::BlitRows(void *user, int32_t x, int32_t y, const MonoBitmap *band, int32_t rows) {
    auto *self = static_cast<MemorySurface *>(user);
    if (band == nullptr || band->bits == nullptr || band->planes != 1 || band->bitsPerPixel != 1 || rows < 0 ||
        rows > band->height || band->width < 0 || band->bytesPerLine < (int64_t{band->width} + 7) / 8)
        return 0;
    try {
        // Logged as asked for, before clipping, so a band wholly off the page is still recorded
        // and succeeds.
        self->transfers_.push_back({x, y, rows, band->height});
    } catch (...) {
        return 0; /* nothing may escape into the C caller */
    }
    MonoBitmap &page = self->page_;
    // Clips in band coordinates: x = -3 with a 10-pixel band on a 5-pixel page gives columns 3 to
    // 7, which land on page pixels 0 to 4.
    const int64_t x0 = std::max<int64_t>(0, -int64_t{x});
    const int64_t x1 = std::min<int64_t>(band->width, int64_t{page.width} - x);
    const int64_t y0 = std::max<int64_t>(0, -int64_t{y});
    const int64_t y1 = std::min<int64_t>(rows, int64_t{page.height} - y);
    for (int64_t r = y0; r < y1; ++r) {
        for (int64_t c = x0; c < x1; ++c) {
            const int64_t px = x + c;
            uint8_t &byte = page.bits[(y + r) * page.bytesPerLine + px / 8];
            const uint8_t mask = static_cast<uint8_t>(0x80u >> (px % 8));
            // White is copied as well as black, so a later band erases what lay beneath it.
            byte = BitAt(*band, c, r) ? (byte | mask) : (byte & ~mask);
        }
    }
    return 1;
}

} // namespace dw
