/*
 * Clears spans of bits in 1-bit rows, the high bit of a byte being the leftmost pixel. Neither
 * function checks bounds, so coordinates must lie inside the bitmap.
 */
#include "writer/mono_raster.h"

#include <cstring>

namespace dw {

void PaintBlackRun(uint8_t *row, size_t from, size_t to) {
    if (from >= to) return;
    // For pixels 3 to 12, head is 0x1F in byte 0 and tail is 0xF8 in byte 1.
    const size_t firstByte = from / 8, lastByte = (to - 1) / 8;
    const uint8_t head = static_cast<uint8_t>(0xFF >> (from % 8));         /* bits from `from` on */
    const uint8_t tail = static_cast<uint8_t>(0xFF << (7 - (to - 1) % 8)); /* bits up to `to - 1` */
    // Within one byte the masks are intersected, so pixels on both sides of the run survive.
    if (firstByte == lastByte) {
        row[firstByte] &= static_cast<uint8_t>(~(head & tail));
        return;
    }
    row[firstByte] &= static_cast<uint8_t>(~head);
    std::memset(row + firstByte + 1, 0, lastByte - firstByte - 1);
    row[lastByte] &= static_cast<uint8_t>(~tail);
}

void PaintOutline(MonoBitmap &b, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    auto row = [&](int32_t y) { return b.bits + size_t(y) * size_t(b.bytesPerLine); };
    // The corners are inclusive but runs are half-open, hence the + 1.
    PaintBlackRun(row(top), size_t(left), size_t(right) + 1);
    PaintBlackRun(row(bottom), size_t(left), size_t(right) + 1);
    for (int32_t y = top + 1; y < bottom; ++y) {
        PaintBlackRun(row(y), size_t(left), size_t(left) + 1);
        PaintBlackRun(row(y), size_t(right), size_t(right) + 1);
    }
}

} // namespace dw
