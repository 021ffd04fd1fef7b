#pragma once
/* A sheet of a set as one 1-bit bitmap of the whole sheet at the print resolution, dot for
 * dot what its PDF page holds: the symbols where they are placed, the captions as dots. */
#include "sheets/sheet_set.h"
#include "support/owned_bitmap.h"

#include <cstdint>
#include <memory>

namespace dw::sheets {

/* Sheet `index` (from 0) of the set on paper of the options; null for an index beyond it. */
std::unique_ptr<OwnedBitmap> DrawSheetBitmap(const SheetSet &set, const SheetOptions &options, uint32_t index);

} // namespace dw::sheets
