#pragma once
/* The caller's page at its own resolution, read pixel by pixel where the frame found on a
 * reduced copy is refined: grey up to 128 and 0 bits are ink, as in the working image. */
#include <cstdint>

namespace dw {

struct FullPage {
    const uint8_t *pixels = nullptr;
    uint16_t width = 0, height = 0, bytesPerLine = 0, pixelType = 8;

    /* Anything outside the page reads as light. For 1-bit pages only whole bytes of a row
     * count, as the working image takes them. */
    bool Ink(int64_t x, int64_t y) const {
        if (x < 0 || y < 0 || x >= Width() || y >= height) return false;
        const uint8_t *row = pixels + size_t(y) * bytesPerLine;
        if (pixelType == 1) return ((row[x / 8] >> (7 - x % 8)) & 1) == 0;
        return row[x] <= 128;
    }
    int32_t Width() const { return pixelType == 1 ? width / 8 * 8 : width; }
};

} // namespace dw
