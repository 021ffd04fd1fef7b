#pragma once
/* Sizes and draws the symbol of a payload, the step that encode and print share. */
#include "support/owned_bitmap.h"
#include "tools/symbol_options.h"

#include <memory>
#include <vector>

namespace dw::cli {

struct RenderedSymbol {
    GridParams params{};
    std::unique_ptr<OwnedBitmap> bitmap;
};

/* Returns an exit code; kExitOk with the symbol drawn. Diagnostics go to stderr. */
int RenderSymbol(const std::vector<uint8_t> &payload, const SymbolOptions &options, RenderedSymbol *out);

} // namespace dw::cli
