#include "sheets/cell_choice.h"

#include "sheets/sheet_fit.h"

namespace dw::sheets {

namespace {

/* Design scan resolutions with cells larger than the default 300 dpi ones, largest first. */
constexpr uint16_t kCoarserScans[] = {204, 200};

bool WithinQuarter(const SymbolOptions &o, uint32_t payloadLength, const PrintableArea &area) {
    GridParams p;
    uint16_t width = 0, height = 0;
    if (PrepareRequest(o, payloadLength, &p) != DW_OK || GetGridSize(&p, &width, &height) != DW_OK) return false;
    return width <= area.width && height <= area.height &&
           uint64_t(width) * height * 4 <= uint64_t(area.width) * area.height;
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
        if (WithinQuarter(coarser, payloadLength, area)) return coarser;
    }
    return options;
}

} // namespace dw::sheets
