/*
 * Builds a document's symbols, captions and positions in memory, then describes them for writing
 * and for measuring. MakeSheetSet follows the plan's count: one symbol goes into single, several
 * go into parts with a placement each. ContentOf and InkOnSheets tell the two apart by whether
 * parts is empty, and they dereference the bitmaps, so they need a set that MakeSheetSet completed
 * with DW_OK.
 */
#include "sheets/sheet_set.h"

#include "sheets/part_caption.h"

#include <algorithm>

namespace dw::sheets {

int32_t MakeSheetSet(const std::vector<uint8_t> &payload, const SheetPlan &plan, const SheetOptions &options,
                     const std::string &name, uint64_t documentBytes, std::time_t date, ProgressCallback progress,
                     SheetSet *set, const SymbolDrawn &drawn) {
    *set = SheetSet{};
    if (plan.count == 1) {
        set->singleCaption = SymbolCaptionText(name, documentBytes, date);
        const int32_t r = DrawSymbol(payload, plan.symbol, progress, &set->single);
        // The callback is asked only after a successful drawing, so a drawing failure is returned
        // as it is and not as a cancellation.
        return r == DW_OK && drawn && !drawn(1, 1) ? DW_ERR_CANCELLED : r;
    }
    if (const int32_t r = DrawParts(payload, plan, options, name, date, progress, &set->parts, drawn); r != DW_OK)
        return r;
    set->placements = PlaceParts(set->parts, options);
    if (set->placements.empty()) return DW_ERR_TOO_HIGH;
    // Pages count up from 0 in the order of the parts, so the last placement has the highest: page
    // 2 means 3 sheets.
    set->pages = set->placements.back().page + 1;
    return DW_OK;
}

// The content points into the set for bitmaps, parts and placements, so the set must outlive it
// and stay unchanged while it is used.
SheetContent ContentOf(const SheetSet &set) {
    SheetContent content;
    if (set.parts.empty()) {
        content.single = &set.single.bitmap->bitmap;
        content.singleParams = set.single.params;
        content.singleCaption = set.singleCaption;
    } else {
        content.parts = &set.parts;
        content.placements = &set.placements;
    }
    return content;
}

InkBox InkOnSheets(const SheetSet &set, const PageOptions &page) {
    if (set.parts.empty()) {
        /* where PrintGrid puts the symbol: the offsets in whole dots */
        const GridParams &p = set.single.params;
        const MonoBitmap &bitmap = set.single.bitmap->bitmap;
        const Placement at = PlaceSingle(p, bitmap.height, page.left, page.top);
        const InkBox ink = InkBounds(bitmap);
        // Without a caption the 0 loses to the ink's bottom in the maximum below.
        const int32_t captionEnd = set.singleCaption.empty() ? 0 : at.captionY + CaptionDots(p.printResolutionY);
        return {at.x + ink.left, at.y + ink.top, at.x + ink.right, std::max(at.y + ink.bottom, captionEnd)};
    }
    InkBox all;
    for (size_t k = 0; k < set.parts.size(); ++k) {
        const Placement &at = set.placements[k];
        const InkBox ink = InkBounds(set.parts[k].symbol.bitmap->bitmap);
        /* the caption's line is ink too */
        const int32_t captionEnd = at.captionY + CaptionDots(set.parts[k].symbol.params.printResolutionY);
        const InkBox placed{at.x + ink.left, at.y + ink.top, at.x + ink.right,
                            std::max(at.y + ink.bottom, captionEnd)};
        // The first box starts the union, so the initial values of `all` never enter it. Boxes
        // from different sheets are merged as if the sheets lay on top of each other.
        all = k == 0 ? placed
                     : InkBox{std::min(all.left, placed.left), std::min(all.top, placed.top),
                              std::max(all.right, placed.right), std::max(all.bottom, placed.bottom)};
    }
    return all;
}

} // namespace dw::sheets
