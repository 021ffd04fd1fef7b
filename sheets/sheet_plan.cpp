/*
 * Decides whether a payload becomes one symbol or several parts, and gives the sizes for laying
 * parts out. PlanSymbols tries the symbol asked for, then one symbol sized to the sheet, then
 * parts sized to PartArea, which leaves room for a caption. PartSheet and PartBoxes give the sheet
 * and the bitmaps in printer dots, so a layout can be computed before a symbol is drawn.
 */
#include "sheets/sheet_plan.h"

#include "document/part.h"
#include "sheets/cell_choice.h"
#include "sheets/part_caption.h"

namespace dw::sheets {

PrintableArea PartArea(const SheetOptions &o) {
    PrintableArea area = PrintableAreaOf(o.page);
    const uint32_t dots = uint32_t(QuietDots(o.symbol.printDpiY, o.symbol.scanDpi) + CaptionDots(o.symbol.printDpiY));
    // Rounding down would leave the caption short of room: 151 dots at 600 dpi are 25.17
    // hundredths of an inch, and 26 are reserved.
    const uint32_t reserve = (dots * 100 + o.symbol.printDpiY - 1) / o.symbol.printDpiY; /* 1/100 inch, up */
    // The subtraction is unsigned, so an area lower than the reserve becomes 0 instead of wrapping
    // to a huge height.
    area.height = uint16_t(area.height > reserve ? area.height - reserve : 0);
    return area;
}

SheetGeometry PartSheet(const SheetOptions &o) {
    const PrintableArea area = PrintableAreaOf(o.page);
    const uint32_t dx = o.symbol.printDpiX, dy = o.symbol.printDpiY;
    SheetGeometry g;
    /* whole dots, truncated as PrintGrid places a symbol */
    g.left = int32_t(uint32_t(o.page.left) * dx / 100);
    g.top = int32_t(uint32_t(o.page.top) * dy / 100);
    /* the most dots whose size, in 1/100 inch rounded down as GetGridSize gives it, is
     * still within the area, so that every symbol sized to the area is laid out */
    g.width = int32_t(((uint32_t(area.width) + 1) * dx - 1) / 100);
    // For a height of 1000 at 600 dpi this gives 6005 dots, which round down to 1000 again; 6006
    // dots would already be 1001.
    g.height = int32_t(((uint32_t(area.height) + 1) * dy - 1) / 100);
    g.quietX = QuietDots(dx, o.symbol.scanDpi);
    g.quietY = QuietDots(dy, o.symbol.scanDpi);
    g.caption = CaptionDots(dy);
    return g;
}

int32_t PlanSymbols(uint32_t payloadLength, const SheetOptions &o, bool forSheet, SheetPlan *plan) {
    *plan = SheetPlan{};
    plan->symbol = forSheet ? CellsForPayload(payloadLength, o.symbol, o.page) : o.symbol;
    plan->largerCells = plan->symbol.scanDpi != o.symbol.scanDpi;
    const int32_t asked = PrepareRequest(plan->symbol, payloadLength, &plan->first);
    if (!forSheet) return asked;
    plan->sheet = true;
    // A payload too long for the symbol asked for goes on, since a symbol sized to the sheet or a
    // split may still hold it. Other failures end the plan.
    if (asked != DW_OK && asked != DW_ERR_TOO_LONG) return asked;

    uint16_t chars = 0;
    uint32_t capacity = 0;
    const int32_t whole = LargestSymbolOnSheet(o.symbol, PrintableAreaOf(o.page), &chars, &capacity);
    if (whole == DW_OK) plan->capacity = capacity;
    /* the symbol asked for, byte for byte, when it fits */
    if (asked == DW_OK && FitsArea(plan->first, PrintableAreaOf(o.page))) return DW_OK;
    // This failure is held back until here so that a symbol asked for that fits is still accepted.
    if (whole != DW_OK) return whole;
    const bool sizeAsked = o.symbol.width || o.symbol.height || o.symbol.charsPerLine;
    if (payloadLength <= capacity) { /* one symbol of the sheet's width after all */
        // A size asked for is kept; otherwise the sheet's characters per line replace the search
        // for a near-square symbol in PrepareRequest.
        if (!sizeAsked) plan->symbol.charsPerLine = chars;
        return PrepareRequest(plan->symbol, payloadLength, &plan->first);
    }
    /* parts: each leaves room for its caption */
    const int32_t part = LargestSymbolOnSheet(o.symbol, PartArea(o), &chars, &capacity);
    if (part != DW_OK) return part;
    plan->capacity = capacity;
    plan->count = PartsNeeded(payloadLength, capacity);
    if (plan->count < 2 || plan->count > kMaxParts) return DW_ERR_TOO_LONG;
    if (!sizeAsked) plan->symbol.charsPerLine = chars;
    // The first part is as long as any: 1000 bytes in 3 parts give it 334, plus the trailer.
    const uint32_t firstLength = payloadLength / plan->count + (payloadLength % plan->count ? 1 : 0) + kTrailerBytes;
    return PrepareRequest(plan->symbol, firstLength, &plan->first);
}

std::vector<SymbolBox> PartBoxes(const SheetPlan &plan, uint32_t wholeLength) {
    std::vector<SymbolBox> boxes;
    for (uint32_t k = 1; k <= plan.count; ++k) {
        // The remainder is spread one byte each over the earliest parts: 1000 bytes in 3 parts are
        // 334, 333 and 333, each with a trailer. A single symbol has no trailer.
        const uint32_t length = plan.count == 1 ? wholeLength
                                                : wholeLength / plan.count + (k <= wholeLength % plan.count ? 1 : 0) +
                                                      uint32_t(kTrailerBytes);
        GridParams params;
        uint16_t width = 0, height = 0;
        // A request that fails still adds a box, 0 by 0, so that boxes and parts keep the same
        // index.
        if (PrepareRequest(plan.symbol, length, &params) == DW_OK) GetGridParam(&params, &width, &height);
        boxes.push_back({width, height});
    }
    return boxes;
}

} // namespace dw::sheets
