#pragma once
#include <cstdint>
#include <vector>

namespace dw {

/* Widens a row of cells (one bit each) to printer dots, dX dots a cell: each cell byte
 * becomes exactly dX dot bytes. Up to 64 dots a cell this is one table lookup a byte. */
class CellWidener {
public:
    explicit CellWidener(uint32_t dotsPerCell);

    /* Writes bytes * dotsPerCell bytes to dots, which must be white (all 1) already. */
    void Widen(const uint8_t *cells, uint32_t bytes, uint8_t *dots) const;

private:
    uint32_t dots_;
    std::vector<uint8_t> table_; /* 256 entries of dots_ bytes, empty above 64 dots */
};

} // namespace dw
