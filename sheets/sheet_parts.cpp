/*
 * Turns a packed document into drawn, captioned parts and then into positions on sheets. DrawParts
 * splits the bytes into plan.count payloads and draws each with the plan's symbol options;
 * PlaceParts measures the finished bitmaps and lays them out, so it runs after DrawParts.
 */
#include "sheets/sheet_parts.h"

#include "document/part.h"
#include "sheets/part_caption.h"

namespace dw::sheets {

int32_t DrawParts(const std::vector<uint8_t> &whole, const SheetPlan &plan, const SheetOptions &options,
                  const std::string &name, std::time_t date, ProgressCallback progress,
                  std::vector<SheetSymbol> *parts, const SymbolDrawn &drawn) {
    std::vector<std::vector<uint8_t>> payloads;
    if (const int32_t r = SplitDocument(whole, uint16_t(plan.count), &payloads); r != DW_OK) return r;
    const PrintableArea area = PartArea(options);
    parts->clear();
    // A failure midway leaves drawn parts followed by ones without a bitmap. Use the vector only
    // after DW_OK, as PlaceParts dereferences each bitmap.
    parts->resize(plan.count);
    for (uint32_t k = 0; k < plan.count; ++k) {
        SheetSymbol &part = (*parts)[k];
        if (const int32_t r = DrawSymbol(payloads[k], plan.symbol, progress, &part.symbol); r != DW_OK) return r;
        if (!FitsArea(part.symbol.params, area)) return DW_ERR_TOO_HIGH; /* the plan promised a symbol within it */
        part.caption = CaptionText(name, k + 1, plan.count, date);
        if (drawn && !drawn(k + 1, plan.count)) return DW_ERR_CANCELLED;
    }
    return DW_OK;
}

std::vector<Placement> PlaceParts(const std::vector<SheetSymbol> &parts, const SheetOptions &options) {
    std::vector<SymbolBox> boxes;
    for (const SheetSymbol &p : parts)
        boxes.push_back({p.symbol.bitmap->bitmap.width, p.symbol.bitmap->bitmap.height});
    return LayOutSymbols(boxes, PartSheet(options));
}

} // namespace dw::sheets
