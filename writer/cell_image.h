#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace dw {

/* The symbol at one pixel per cell: a row is the line's bytes as printed, most
 * significant bit first, 1 = white. */
struct CellImage {
    uint32_t bytesPerRow = 0; /* characters per line */
    uint32_t rows = 0;        /* lines * 4 / 3 */
    std::vector<uint8_t> bits;

    uint8_t *Row(uint32_t r) { return bits.data() + size_t{r} * bytesPerRow; }
    const uint8_t *Row(uint32_t r) const { return bits.data() + size_t{r} * bytesPerRow; }
};

} // namespace dw
