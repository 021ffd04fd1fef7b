#pragma once
/* Rewrites the SymbolHeader a rendered symbol carries: a valid header codeword (its CRC and
 * Reed-Solomon check bytes correct) that states whatever the caller wants. */
#include "symbol/symbol_header.h"
#include "tests/support/test_symbol.h"

#include "support/owned_bitmap.h"

#include <memory>

namespace dw::fuzz {

/* A copy of the symbol's bitmap whose header codeword says `header` (its headerCrc is
 * filled in); every other cell stays as the writer drew it. */
std::unique_ptr<OwnedBitmap> ForgeHeader(const test::Symbol &symbol, const SymbolHeader &header);

} // namespace dw::fuzz
