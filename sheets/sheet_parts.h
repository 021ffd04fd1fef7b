#pragma once
/* The symbols of a packed document that one symbol of the sheet cannot hold: one part
 * each, with the caption that puts a stack of sheets in order. */
#include "sheets/sheet_plan.h"
#include "sheets/symbol_drawing.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace dw::sheets {

/* Told after each symbol is drawn, `done` of `total`; false stops the drawing. */
using SymbolDrawn = std::function<bool(uint32_t done, uint32_t total)>;

struct SheetSymbol {
    DrawnSymbol symbol;
    std::string caption; /* empty: none */
};

/* Splits the document as the plan says and draws each part with its caption ("NAME - part
 * K of N - DATE"). DW_OK, or the failure of splitting or drawing; DW_ERR_TOO_HIGH for a
 * part outside the area the plan sized it for; DW_ERR_CANCELLED when `drawn` said stop. */
int32_t DrawParts(const std::vector<uint8_t> &whole, const SheetPlan &plan, const SheetOptions &options,
                  const std::string &name, std::time_t date, ProgressCallback progress,
                  std::vector<SheetSymbol> *parts, const SymbolDrawn &drawn = {});

/* Where the parts go on the sheets, in order; empty when one does not fit a sheet. */
std::vector<Placement> PlaceParts(const std::vector<SheetSymbol> &parts, const SheetOptions &options);

} // namespace dw::sheets
