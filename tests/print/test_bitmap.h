#pragma once
#include "dotweave/dotweave.h"

#include <cstdint>
#include <random>
#include <vector>

namespace dw::test {

/* A bitmap of random cells of cell × cell pixels; its rows carry three bytes of random
 * padding that no reader may take for pixels. */
struct TestBitmap {
    std::vector<uint8_t> bits;
    MonoBitmap bitmap;

    TestBitmap(int32_t width, int32_t height, int32_t cell, uint32_t seed) {
        const int32_t stride = (width + 7) / 8 + 3;
        bits.resize(static_cast<size_t>(stride) * height);
        std::mt19937 random(seed);
        for (uint8_t &b : bits) b = static_cast<uint8_t>(random());
        const int32_t cellsPerRow = (width + cell - 1) / cell;
        std::vector<uint8_t> cells(static_cast<size_t>(cellsPerRow) * ((height + cell - 1) / cell));
        for (uint8_t &c : cells) c = random() & 1;
        bitmap = {0, width, height, stride, 1, 1, bits.data()};
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                uint8_t &byte = bits[static_cast<size_t>(y) * stride + x / 8];
                const uint8_t mask = static_cast<uint8_t>(0x80u >> (x % 8));
                byte = cells[static_cast<size_t>(y / cell) * cellsPerRow + x / cell] ? (byte | mask) : (byte & ~mask);
            }
    }

    bool IsWhite(int32_t x, int32_t y) const {
        return (bitmap.bits[static_cast<size_t>(y) * bitmap.bytesPerLine + x / 8] >> (7 - x % 8)) & 1;
    }
};

} // namespace dw::test
