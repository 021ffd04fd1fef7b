#pragma once
/* A reader for FillGrid bitmaps written only for the writer's tests: it samples the cell
 * centres of a perfect bitmap and undoes every encoding step with the shared codec. */
#include "dotweave/dotweave.h"
#include "symbol/symbol_header.h"

#include <cstdint>
#include <vector>

namespace dw {

struct SampledSymbol {
    int badCheckLines = 0;  /* check line bytes that do not match their column */
    bool headerOk = false;  /* header CRC */
    bool dataCrcOk = false; /* data CRC after correction */
    SymbolHeader header{};
    std::vector<uint8_t> payload;
};

/* The cells as printed, one byte per 8 cells, `lines * 4 / 3` rows. */
std::vector<uint8_t> SampleCells(const MonoBitmap &bitmap, int dX, int dY, int chars, int lines);

SampledSymbol DecodeCells(const std::vector<uint8_t> &cells, int chars, int lines);

} // namespace dw
