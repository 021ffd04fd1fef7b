#pragma once
/* What to say when the writer has no cell size for a pair of print and scan resolutions:
 * the pairs it does have, asked of the writer itself. */
#include "tools/symbol_options.h"

#include <string>

namespace dw::cli {

/* For the compact table every pair it has; for the standard one the scan resolutions the
 * print resolution takes. */
std::string SupportedPairsText(const SymbolOptions &options);

} // namespace dw::cli
