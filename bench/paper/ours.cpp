/*
 * Finds how much payload a symbol of a given size can carry, then makes and reads such symbols.
 * The geometry functions build a request, let the writer size it and search for the largest
 * payload. The resulting OurGeometry goes to MakeOurSymbol, and the symbol made there supplies the
 * expected bytes when ReadOurs judges a scanned page.
 */
#include "bench/paper/ours.h"

#include <algorithm>

#include "bench/paper/fresh_thread.h"
#include "dotweave/reader.h"
#include "dotweave/writer.h"
#include "support/page_request.h"

namespace paper {

namespace {

GridParams Request(const CellCase &cell, uint32_t ecc, uint16_t width, uint16_t height) {
    GridParams p{};
    p.scanResolution = cell.scanDpi;
    p.printResolutionX = p.printResolutionY = kPrintDpi;
    p.cellTable = cell.table;
    p.requestedWidth = width;
    p.requestedHeight = height;
    p.flags = DW_FLAG_HEIGHT_FIXED;
    p.minEccLevel = ecc;
    return p;
}

/* The geometry the writer gives `length` bytes in the requested size; false if it refuses. */
bool Size(GridParams p, uint32_t length, OurGeometry *out) {
    // Zeros stand in for the payload because only the geometry is wanted. p is a copy, so the
    // pointer to this local buffer ends with the call, and the fields the writer fills in do not
    // reach the caller's request.
    std::vector<uint8_t> zeros(length);
    p.data = zeros.data();
    p.dataLength = length;
    uint16_t w = 0, h = 0;
    if (GetGridParam(&p, &w, &h) != DW_OK) return false;
    *out = {length, w, h, p.charsPerLine, p.lines, p.eccLevel, p.codewordLength, p.checkBytes};
    return true;
}

/* The largest payload of the requested size at the requested level (GetDataLength answers 40
 * bytes short of it, so try upwards from there). */
bool Largest(const GridParams &p, OurGeometry *out) {
    GridParams q = p;
    int32_t max = 0;
    if (GetDataLength(&q, &max) != DW_OK || max <= 0) return false;
    OurGeometry base;
    if (!Size(p, uint32_t(max), &base)) return false;
    *out = base;
    // Counts down, so the first length accepted is the largest in the window: with max = 1000 and
    // a true limit of 1017, lengths 1040 to 1018 are turned down and 1017 is returned. A longer
    // payload counts only if the bitmap keeps its size and the level stays at or above the
    // requested one.
    for (uint32_t extra = 40; extra > 0; --extra) {
        OurGeometry g;
        if (Size(p, uint32_t(max) + extra, &g) && g.widthDots == base.widthDots && g.heightDots == base.heightDots &&
            g.eccLevel >= p.minEccLevel) {
            *out = g;
            return true;
        }
    }
    return true;
}

} // namespace

bool OurSymbolGeometry(const CellCase &cell, uint32_t ecc, uint16_t side, OurGeometry *out) {
    return Largest(Request(cell, ecc, side, side), out);
}

bool OurA4Geometry(const CellCase &cell, uint32_t ecc, OurGeometry *out) {
    const int maxW = int((kA4PrintableMm[0] - 2 * kQuietZoneMm) / 25.4 * kPrintDpi);
    const int maxH = int((kA4PrintableMm[1] - 2 * kQuietZoneMm) / 25.4 * kPrintDpi);
    /* the writer may round a requested size up; ask for less until the bitmap fits */
    for (int h = maxH * 100 / kPrintDpi; h > 100; h -= 5) {
        for (int w = maxW * 100 / kPrintDpi; w > 100; w -= 25) {
            OurGeometry g;
            if (Largest(Request(cell, ecc, uint16_t(w), uint16_t(h)), &g) && g.widthDots <= maxW &&
                g.heightDots <= maxH) {
                *out = g;
                return true;
            }
        }
    }
    return false;
}

// g must come from OurSymbolGeometry with side kOurSideHundredths and the same cell and level,
// since that size is requested here. The final comparison turns down a bitmap of other dimensions.
bool MakeOurSymbol(const CellCase &cell, uint32_t ecc, const OurGeometry &g, uint32_t seed, dw::test::Symbol *out) {
    dw::test::SymbolSpec spec;
    spec.scan = cell.scanDpi;
    spec.printX = spec.printY = kPrintDpi;
    spec.table = cell.table;
    spec.length = g.payload;
    spec.level = ecc;
    spec.seed = seed;
    /* the height that gave these lines: the writer is asked for the same size again */
    spec.width = kOurSideHundredths;
    spec.height = kOurSideHundredths;
    spec.flags = DW_FLAG_HEIGHT_FIXED;
    if (!OnFreshThread([&] { return dw::test::MakeSymbol(spec, out); })) return false;
    return out->bitmap->bitmap.width == g.widthDots && out->bitmap->bitmap.height == g.heightDots;
}

ReadResult ReadOurs(const dw::PageImage &page, const dw::test::Symbol &symbol, const CellCase &cell, uint16_t scanDpi,
                    bool hints) {
    // The request points into this buffer, so it must not be resized until the read is over.
    // Afterwards it is cut to the length the reader reported, because Judge compares sizes as well
    // as bytes.
    std::vector<uint8_t> output(std::max<size_t>(symbol.payload.size(), DW_MIN_OUTPUT));
    ReadParams r = dw::RequestForPage(page, output.data(), uint32_t(output.size()));
    if (hints) {
        r.charsPerLine = symbol.params.charsPerLine;
        r.printResolution = kPrintDpi;
        r.scanResolution = scanDpi;
        r.cellTable = int16_t(cell.table);
    }
    const int32_t result = ReadDotweave(&r);
    output.resize(result == DW_OK ? r.outputLength : 0);
    return Judge(result == DW_OK, result, output, symbol.payload);
}

} // namespace paper
