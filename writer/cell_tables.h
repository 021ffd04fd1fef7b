#pragma once
#include <cstdint>

namespace dw {

/* One cell-table entry: printer dots per cell, and whether the entry also holds when the
 * other direction has a different resolution (exact) or only for square dots. */
struct CellEntry {
    int dots = 0; /* 0: the pair is not supported */
    bool exact = false;
};

/* Dots per cell for a scan resolution (0 counts as 300) and one print resolution. */
CellEntry LookupStandardCell(uint32_t scan, uint32_t print);
CellEntry LookupCompactCell(uint32_t scan, uint32_t print);

} // namespace dw
