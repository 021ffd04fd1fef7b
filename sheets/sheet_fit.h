#pragma once
/* Symbols sized to the sheet they are printed on: the printable area is the sheet less the
 * left and top offsets, taken as the margins on all four sides. */
#include "sheets/sheet_options.h"
#include "sheets/symbol_request.h"

#include <cstdint>

namespace dw::sheets {

struct PrintableArea {
    uint16_t width = 0, height = 0; /* 1/100 inch */
};

PrintableArea PrintableAreaOf(const PageOptions &page);

/* True when the record's framed symbol (GetGridSize) lies within the area. */
bool FitsArea(GridParams params, const PrintableArea &area);

/* The largest symbol whose framed size fits the area, for the resolutions, level and cell
 * table of the options: its characters per line and the most payload that one symbol of
 * these characters per line holds within the area. Without a size
 * in the options it is as wide and as high as the area allows; with -w, -H or -c it is the
 * symbol those ask for, grown to the most the area takes. 1, or the writer's failure (-21
 * resolutions), or -27/-28 when no symbol, or not the size asked for, is narrow or low
 * enough for the area. */
int32_t LargestSymbolOnSheet(const SymbolOptions &options, const PrintableArea &area, uint16_t *charsPerLine,
                             uint32_t *capacity);

} // namespace dw::sheets
