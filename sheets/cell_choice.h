#pragma once
/* Larger cells for a small document. A document far smaller than the sheet would otherwise
 * be a symbol of the smallest cells in a corner of it: cells sized for a coarser scan cost
 * the paper nothing and survive blur, noise and a poor copy far better. */
#include "sheets/sheet_options.h"

#include <cstdint>

namespace dw::sheets {

/* The symbol options for a payload on the sheet: the cells of the coarsest design scan
 * resolution (fax mode's 0.02 in, then 200 dpi) whose near-square symbol, a square of at
 * least 8 characters a line, takes at most a quarter of the printable area; or the options
 * unchanged when none does, when -s, -w, -H, -c or --compact say what the symbol is to be,
 * or when the output is an image rather than a page to print (the reader does not find the
 * frame of a bare 1-bit image of such cells). */
SymbolOptions CellsForPayload(uint32_t payloadLength, const SymbolOptions &options, const PageOptions &page);

} // namespace dw::sheets
