#pragma once
/* Sizes and draws the symbol of a payload. */
#include "sheets/sheet_options.h"
#include "support/owned_bitmap.h"

#include "dotweave/writer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace dw::sheets {

struct DrawnSymbol {
    GridParams params{};
    std::unique_ptr<OwnedBitmap> bitmap;
};

/* DW_OK with the symbol drawn, or the writer's failure (DW_ERR_TOO_LONG for a payload over
 * the largest one). `progress` may be null. */
int32_t DrawSymbol(const std::vector<uint8_t> &payload, const SymbolOptions &options, ProgressCallback progress,
                   DrawnSymbol *out);

} // namespace dw::sheets
