#pragma once
/* The sheets of a document as they are printed: its one symbol, or its parts laid out as
 * many to a sheet as fit. encode's pages and print's jobs are both made from it. */
#include "print/ink_bounds.h"
#include "sheets/sheet_pages.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace dw::sheets {

struct SheetSet {
    DrawnSymbol single;                /* the symbol, for a plan of one */
    std::string singleCaption;         /* and its caption, below it where the sheet has room */
    std::vector<SheetSymbol> parts;    /* or the parts */
    std::vector<Placement> placements; /* and where they go */
    uint32_t pages = 1;
};

/* Draws the symbols of the payload, a document of `documentBytes` bytes stored as `name`,
 * as the plan says. DW_OK, or the failure of drawing or laying out (DW_ERR_TOO_HIGH when a
 * part fits no sheet, DW_ERR_CANCELLED when `drawn` said stop). */
int32_t MakeSheetSet(const std::vector<uint8_t> &payload, const SheetPlan &plan, const SheetOptions &options,
                     const std::string &name, uint64_t documentBytes, std::time_t date, ProgressCallback progress,
                     SheetSet *set, const SymbolDrawn &drawn = {});

/* What WriteSheets puts on the sheets of the set. */
SheetContent ContentOf(const SheetSet &set);

/* The box round the ink of every sheet of the set (symbols and captions), in printer dots
 * from a sheet's top left. */
InkBox InkOnSheets(const SheetSet &set, const PageOptions &page);

} // namespace dw::sheets
