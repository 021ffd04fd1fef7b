#pragma once
/* A small symbol made by the writer and passed through the print-scan channel: the start of
 * the reading fuzzers and their seeds. */
#include "imaging/page_image.h"
#include "tests/support/test_symbol.h"

#include <cstdint>

namespace dw::fuzz {

struct ScannedSymbol {
    test::Symbol symbol; /* the bitmap at 600 dpi and its payload */
    PageImage scan;      /* the grey page at 300 dpi */
};

/* A symbol of `length` random bytes (seed `seed`), `chars` characters a line, scanned
 * clean or mild without a turn and with a narrow margin, so that pages stay small. */
bool MakeScannedSymbol(uint32_t length, uint16_t chars, uint32_t seed, bool mild, ScannedSymbol *out);

/* The symbol fuzz_read_symbol damages: 120 bytes in 8 characters by 24 lines, one codeword
 * with 24 check bytes (20 %), so that a few blots can overwhelm the correction while the
 * header codeword survives and only the payload CRC stands in the way; scanned clean. */
bool MakeReadSymbolTarget(ScannedSymbol *out);

/* Prints and scans a symbol bitmap the same way. */
bool ScanSymbol(const MonoBitmap &bitmap, bool mild, PageImage *scan);

} // namespace dw::fuzz
