#pragma once
/* A MonoBitmap that owns its pixels, for the tools and the tests. */
#include "dotweave/dotweave.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dw {

struct OwnedBitmap {
    std::vector<uint8_t> pixels;
    MonoBitmap bitmap{};

    OwnedBitmap(int32_t width, int32_t height, int32_t padBytes = 0) {
        bitmap.type = 0;
        bitmap.width = width;
        bitmap.height = height;
        bitmap.bytesPerLine = (width + 7) / 8 + padBytes;
        bitmap.planes = 1;
        bitmap.bitsPerPixel = 1;
        pixels.assign(size_t(bitmap.bytesPerLine) * size_t(height), 0xA5); /* FillGrid must paint it all */
        bitmap.bits = pixels.data();
    }
    OwnedBitmap(const OwnedBitmap &) = delete;
    OwnedBitmap &operator=(const OwnedBitmap &) = delete;

    /* true for a white pixel */
    bool White(int32_t x, int32_t y) const {
        return (pixels[size_t(y) * size_t(bitmap.bytesPerLine) + size_t(x / 8)] >> (7 - x % 8)) & 1;
    }
};

} // namespace dw
