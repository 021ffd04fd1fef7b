#pragma once
/* Draws the symbol of a payload with the terminal's progress, the step encode and print share. */
#include "sheets/symbol_drawing.h"
#include "tools/symbol_options.h"

#include <vector>

namespace dw::cli {

using RenderedSymbol = sheets::DrawnSymbol;

/* Returns an exit code; kExitOk with the symbol drawn. Diagnostics go to stderr. */
int RenderSymbol(const std::vector<uint8_t> &payload, const SymbolOptions &options, RenderedSymbol *out);

} // namespace dw::cli
