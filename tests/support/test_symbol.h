#pragma once
/* FillGrid symbols of seeded random payloads, sized from a small spec. The writer itself
 * (the internal objects or the public library) is linked by each test that uses this. */
#include "dotweave/writer.h"
#include "support/owned_bitmap.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace dw::test {

struct SymbolSpec {
    uint16_t scan = 300, printX = 600, printY = 600, table = 0, chars = 0;
    uint32_t length = 100;
    uint32_t level = 0;
    uint16_t width = 0, height = 0;
    uint32_t flags = 0;
    uint32_t seed = 1;
};

struct Symbol {
    GridParams params{}; /* data points into payload */
    std::unique_ptr<OwnedBitmap> bitmap;
    std::vector<uint8_t> payload;
    int dX = 0, dY = 0; /* printer dots per cell */
};

/* Sizes and renders a random payload of spec.length bytes (RandomBytes of spec.seed);
 * false when the writer refuses. */
bool MakeSymbol(const SymbolSpec &spec, Symbol *out);

} // namespace dw::test
