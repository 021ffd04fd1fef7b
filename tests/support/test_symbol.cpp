/*
 * Builds a test symbol in order: random payload, parameters pointing into it, size query, bitmap
 * of that size, rendering. The payload must not be resized afterwards, or params.data would
 * dangle.
 */
#include "tests/support/test_symbol.h"

#include "tests/support/random_bytes.h"

namespace dw::test {

bool MakeSymbol(const SymbolSpec &s, Symbol *out) {
    out->payload = RandomBytes(s.length, s.seed);
    GridParams &p = out->params;
    p = GridParams{};
    p.scanResolution = s.scan;
    p.printResolutionX = s.printX;
    p.printResolutionY = s.printY;
    p.cellTable = s.table;
    p.requestedCharsPerLine = s.chars;
    p.requestedWidth = s.width;
    p.requestedHeight = s.height;
    p.flags = s.flags;
    p.minEccLevel = s.level;
    p.data = out->payload.data();
    p.dataLength = s.length;
    uint16_t w = 0, h = 0;
    if (GetGridParam(&p, &w, &h) != DW_OK) return false;
    out->bitmap = std::make_unique<OwnedBitmap>(w, h);
    if (FillGrid(&p, &out->bitmap->bitmap) != DW_OK) return false;
    out->dX = (w - 32) / (p.charsPerLine * 8);
    // Three lines take four cell rows: 24 lines make 24 * 4 / 3 = 32.
    out->dY = (h - 32) / (p.lines * 4 / 3);
    return true;
}

} // namespace dw::test
