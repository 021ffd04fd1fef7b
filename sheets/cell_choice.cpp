#include "sheets/cell_choice.h"

#include "sheets/sheet_fit.h"

namespace dw::sheets {

namespace {

/* Design scan resolutions with cells larger than the default 300 dpi ones, largest first. */
constexpr uint16_t kCoarserScans[] = {204, 200};

/* The fewest characters a line of a small document's symbol has. Four characters make a
 * narrow strip whose frame and header a noisy copy easily loses; the square of eight costs
 * the sheet nothing and holds more check bytes. */
constexpr uint16_t kLeastChars = 8;

bool WithinQuarter(const SymbolOptions &o, uint32_t payloadLength, const PrintableArea &area) {
    GridParams p;
    uint16_t width = 0, height = 0;
    if (PrepareRequest(o, payloadLength, &p) != DW_OK || GetGridSize(&p, &width, &height) != DW_OK) return false;
    return width <= area.width && height <= area.height &&
           uint64_t(width) * height * 4 <= uint64_t(area.width) * area.height;
}

/* The options with the size fixed to the square of kLeastChars characters when the symbol
 * they give is narrower; unchanged otherwise. */
SymbolOptions AtLeastSquare(const SymbolOptions &o, uint32_t payloadLength) {
    GridParams p;
    if (PrepareRequest(o, payloadLength, &p) != DW_OK || p.charsPerLine >= kLeastChars) return o;
    SymbolOptions line = o;
    line.charsPerLine = kLeastChars;
    uint16_t width = 0, height = 0;
    if (PrepareRequest(line, payloadLength, &p) != DW_OK || GetGridSize(&p, &width, &height) != DW_OK) return o;
    SymbolOptions square = o;
    square.width = square.height = width;
    return square;
}

} // namespace

SymbolOptions CellsForPayload(uint32_t payloadLength, const SymbolOptions &options, const PageOptions &page) {
    if (!page.printed || options.scanGiven || options.width || options.height || options.charsPerLine ||
        options.compact)
        return options;
    const PrintableArea area = PrintableAreaOf(page);
    for (uint16_t scan : kCoarserScans) {
        SymbolOptions coarser = options;
        coarser.scanDpi = scan;
        coarser = AtLeastSquare(coarser, payloadLength);
        if (WithinQuarter(coarser, payloadLength, area)) return coarser;
    }
    return options;
}

} // namespace dw::sheets
