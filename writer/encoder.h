#pragma once
#include "dotweave/writer.h"
#include "symbol/codec.h"
#include "writer/cell_image.h"

namespace dw {

/* Lays the record's payload out as the symbol's cell matrix: scrambled, headed by the
 * SymbolHeader, encoded into codewords, interleaved, cut into groups of three data lines
 * each followed by its check line. Reports event 102 with 0..50. Returns 1, -1 (memory),
 * -5 (encoding failed) or -7 (cancelled). */
int32_t EncodeSymbol(const GridParams &params, const EccParams &ecc, CellImage *cells);

} // namespace dw
