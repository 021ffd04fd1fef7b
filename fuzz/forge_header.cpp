/*
 * Replaces the header codeword in a copy of a rendered symbol. The cells are sampled to bytes, the
 * check lines dropped and the data lines brought into codeword order, where the header codeword
 * lies in front. After that codeword is overwritten, the same steps run backwards and Cells draws
 * every row again, so the data codewords pass through unchanged.
 */
#include "fuzz/forge_header.h"

#include "symbol/codec.h"
#include "symbol/column_check.h"
#include "writer/symbol_sampler.h"

#include <cstring>
#include <vector>

namespace dw::fuzz {
namespace {

constexpr int32_t kMargin = 16;

/* Writes bytes into the cell grid of a rendered symbol: cell (row, column) covers dX x dY
 * pixels from (16 + column * dX, 16 + row * dY); a white cell is a 1 bit. */
struct Cells {
    const test::Symbol &symbol;

    // The top bit of v is the leftmost cell: with dX = 4, bit 0 of character 1 starts at x = 16 +
    // 8 * 4 = 48.
    void PutByte(OwnedBitmap &b, uint32_t row, uint32_t character, uint8_t v) const {
        for (uint32_t bit = 0; bit < 8; ++bit) {
            const bool white = (v >> (7 - bit)) & 1;
            const int32_t x0 = kMargin + int32_t(character * 8 + bit) * symbol.dX;
            const int32_t y0 = kMargin + int32_t(row) * symbol.dY;
            for (int32_t y = y0; y < y0 + symbol.dY; ++y)
                for (int32_t x = x0; x < x0 + symbol.dX; ++x) {
                    uint8_t &byte = b.pixels[size_t(y) * size_t(b.bitmap.bytesPerLine) + size_t(x / 8)];
                    const uint8_t mask = uint8_t(0x80 >> (x % 8));
                    byte = white ? byte | mask : byte & uint8_t(~mask);
                }
        }
    }
};

} // namespace

std::unique_ptr<OwnedBitmap> ForgeHeader(const test::Symbol &symbol, const SymbolHeader &header) {
    const OwnedBitmap &original = *symbol.bitmap;
    auto forged = std::make_unique<OwnedBitmap>(original.bitmap.width, original.bitmap.height);
    forged->pixels = original.pixels;
    // Assigning the vector may move its storage, so the bitmap is pointed at the copy's bytes
    // afterwards.
    forged->bitmap.bits = forged->pixels.data();

    const uint32_t chars = symbol.params.charsPerLine, lines = symbol.params.lines;
    const Cells cells{symbol};
    /* The data lines in symbol order: every fourth cell row is a check line. */
    const std::vector<uint8_t> printed = SampleCells(original.bitmap, symbol.dX, symbol.dY, int(chars), int(lines));
    std::vector<uint8_t> symbolOrder(size_t{chars} * lines), codewordOrder(symbolOrder.size());
    for (uint32_t line = 0; line < lines; ++line)
        for (uint32_t c = 0; c < chars; ++c)
            symbolOrder[size_t{line} * chars + c] = printed[size_t{line / 3 * 4 + line % 3} * chars + c];
    EccInterleave(2, codewordOrder.data(), symbolOrder.data(), chars / 4, lines / 24);

    uint8_t bytes[kHeaderBytes];
    WriteSymbolHeader(header, bytes);
    const EccParams headerEcc = HeaderEccParams();
    // Overwrites only the front of codewordOrder; the codewords behind it keep their sampled
    // bytes.
    EccEncode(bytes, codewordOrder.data(), &headerEcc);

    EccInterleave(1, codewordOrder.data(), symbolOrder.data(), chars / 4, lines / 24);
    for (uint32_t g = 0; g < lines / 3; ++g) {
        const uint8_t *data = symbolOrder.data() + size_t{3 * g} * chars;
        for (uint32_t c = 0; c < chars; ++c) {
            for (uint32_t k = 0; k < 3; ++k) cells.PutByte(*forged, 4 * g + k, c, data[size_t{k} * chars + c]);
            // A check line depends on the three data lines above it, so it is computed anew to
            // match the changed header bytes.
            cells.PutByte(*forged, 4 * g + 3, c, CheckLineByte(data[c], data[chars + c], data[2 * chars + c]));
        }
    }
    return forged;
}

} // namespace dw::fuzz
