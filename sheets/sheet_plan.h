#pragma once
/* What encode makes of a payload: the one symbol asked for, or, when that does not fit the
 * sheet, parts of the largest symbol that does. info asks the same question of the same
 * function, so that its prediction is what encode writes. */
#include "sheets/sheet_options.h"
#include "sheets/sheet_fit.h"
#include "sheets/sheet_layout.h"

#include <cstdint>
#include <vector>

namespace dw::sheets {

struct SheetPlan {
    uint32_t count = 1;       /* 1: one symbol of the options as given; more: parts */
    SymbolOptions symbol;     /* the options each symbol is made with */
    GridParams first{};       /* the first (or only) symbol, sized */
    uint32_t capacity = 0;    /* the largest payload of one symbol of the sheet; 0 without a sheet */
    bool sheet = false;       /* sized to the sheet */
    bool largerCells = false; /* the cells of a coarser scan, for a small document (cell_choice.h) */
};

/* Plans the symbols for a payload. forSheet: the output is a page, or an image for a sheet
 * (not --paper none, not --raw). 1, or the writer's failure for the symbol asked for
 * (-21 resolutions, -24 too long, -27/-28 an asked size larger than the sheet). */
int32_t PlanSymbols(uint32_t payloadLength, const SheetOptions &options, bool forSheet, SheetPlan *plan);

/* The printable area less the room a part's caption and its quiet zone take below it. */
PrintableArea PartArea(const SheetOptions &options);

/* The sheet in printer dots for laying out the parts. */
SheetGeometry PartSheet(const SheetOptions &options);

/* The symbol bitmaps of the parts of a packed document of `wholeLength` bytes, in order. */
std::vector<SymbolBox> PartBoxes(const SheetPlan &plan, uint32_t wholeLength);

} // namespace dw::sheets
