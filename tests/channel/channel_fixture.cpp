/*
 * Builds one-bit symbols in memory, where a cleared bit is black: a block is filled with one byte
 * value, then ink is cleared out of it. The bitmap points into the symbol's own bytes, so they
 * must outlive its use.
 */
#include "channel_fixture.h"

#include <random>

namespace dw::test {

namespace {

OwnedSymbol Blank(int32_t width, int32_t height, uint8_t fill) {
    OwnedSymbol symbol;
    const int32_t bytesPerLine = (width + 7) / 8;
    symbol.bits.assign(size_t(bytesPerLine) * size_t(height), fill);
    symbol.bitmap = {0, width, height, bytesPerLine, 1, 1, symbol.bits.data()};
    return symbol;
}

} // namespace

OwnedSymbol SolidSymbol(int32_t width, int32_t height, bool black) {
    return Blank(width, height, black ? 0x00 : 0xFF);
}

OwnedSymbol PatternSymbol(int32_t width, int32_t height, uint32_t seed) {
    OwnedSymbol symbol = Blank(width, height, 0xFF);
    std::mt19937 random(seed);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const bool frame = x < 2 || y < 2 || x >= width - 2 || y >= height - 2;
            // The frame test comes first, so frame pixels draw no random number; pixel 10 clears
            // bit 0x20 of byte 1.
            if (frame || (random() & 1))
                symbol.bits[size_t(y) * size_t(symbol.bitmap.bytesPerLine) + size_t(x >> 3)] &= uint8_t(
                    ~(0x80u >> (x & 7)));
        }
    return symbol;
}

} // namespace dw::test
