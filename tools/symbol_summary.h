#pragma once
/* The geometry of a sized symbol, as encode and info report it. */
#include "dotweave/writer.h"
#include "tools/json.h"

#include <string>

namespace dw::cli {

struct SymbolSummary {
    int dotsX = 0, dotsY = 0; /* printer dots per cell */
    uint16_t bitmapWidth = 0, bitmapHeight = 0;
    uint16_t paperWidth = 0, paperHeight = 0; /* framed symbol, 1/100 inch */
    int32_t largestPayload = 0;
    bool largerCells = false; /* cells of a coarser scan, chosen for a small document */
};

/* Fills the summary for a record that GetGridParam accepted. */
SymbolSummary Summarise(const GridParams &params);

std::string SummaryText(const GridParams &params, const SymbolSummary &summary);
Json SummaryJson(const GridParams &params, const SymbolSummary &summary);

} // namespace dw::cli
