/*
 * Turns scan and print resolutions into whole dots per cell, by formula in fax mode and by table
 * otherwise, writing the outputs only on success.
 */
#include "writer/dots_per_cell.h"

#include "writer/cell_tables.h"

namespace dw {

int32_t DotsPerCell(const GridParams &p, int *dX, int *dY) {
    const uint32_t px = p.printResolutionX, py = p.printResolutionY;
    if (p.scanResolution == kFaxScanResolution) {
        // The formula below divides before doubling, so its results are even: 85 gives 2, 300
        // gives 6 and 800 gives 16.
        if (px < 85 || px > 800 || py < 85 || py > 800) return DW_ERR_RESOLUTION;
        // The formula would give 6 for 360, so this case comes first.
        if (px == 360 || py == 360) {
            if (px != py) return DW_ERR_RESOLUTION;
            *dX = *dY = 7;
            return DW_OK;
        }
        *dX = static_cast<int>((px + 21) / 100 * 2);
        *dY = static_cast<int>((py + 21) / 100 * 2);
        return DW_OK;
    }
    auto lookup = p.cellTable == 1 ? LookupCompactCell : LookupStandardCell;
    const CellEntry x = lookup(p.scanResolution, px), y = lookup(p.scanResolution, py);
    if (x.dots == 0 || y.dots == 0) return DW_ERR_RESOLUTION;
    /* Square-only entries hold only when both directions have the same resolution. */
    if (px != py && !(x.exact && y.exact)) return DW_ERR_RESOLUTION;
    *dX = x.dots;
    *dY = y.dots;
    return DW_OK;
}

} // namespace dw
