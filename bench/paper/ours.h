/* Our symbols: made with the writer library, read with ReadDotweave. */
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/paper/cases.h"
#include "bench/paper/outcome.h"
#include "imaging/page_image.h"
#include "support/test_symbol.h"

namespace paper {

/* The size asked of the writer for the density and damage symbols, in 1/100 inch. */
inline constexpr uint16_t kOurSideHundredths = 200;

struct OurGeometry {
    uint32_t payload = 0; /* the largest payload of the symbol */
    int widthDots = 0, heightDots = 0;
    uint16_t chars = 0, lines = 0, eccLevel = 0, codewordLength = 0, checkBytes = 0;
};

/* The largest payload of a symbol of about `side` x `side` hundredths of an inch. */
bool OurSymbolGeometry(const CellCase &cell, uint32_t ecc, uint16_t side, OurGeometry *out);
/* The largest single symbol that fits the printable part of an A4 sheet with its quiet zone. */
bool OurA4Geometry(const CellCase &cell, uint32_t ecc, OurGeometry *out);

/* A symbol of that geometry carrying random bytes of `seed`. */
bool MakeOurSymbol(const CellCase &cell, uint32_t ecc, const OurGeometry &g, uint32_t seed, dw::test::Symbol *out);

/* ReadDotweave on an 8-bit page scanned at `scanDpi`, with no hints (as a user's scan is read) or
 * with the correct ones: the characters per line, the printer's and the scanner's resolutions and
 * the cell table. */
ReadResult ReadOurs(const dw::PageImage &page, const dw::test::Symbol &symbol, const CellCase &cell, uint16_t scanDpi,
                    bool hints);

} // namespace paper
