#pragma once
/* Paints the working image light around an isolated blob, so that the edge profiles
 * see the blob's frame and nothing else. */
#include "framing/cell_map.h"
#include "framing/region.h"
#include "framing/working_image.h"

#include <cstdint>

namespace dw {

class BlobCleaner {
public:
    BlobCleaner(WorkingImage &img, const CellMap &map) : img_(img), map_(map) {}
    /* The four walks from the blob outward, then the bands 27 to 144 pixels out. */
    void Clean(const Region &r);

    /* kind 1 marks the first row or column of a pass, kind 2 the last, 0 the others. */
    void EraseLeft(int64_t x, int64_t y, int64_t limit, int kind);
    void EraseRight(int64_t x, int64_t y, int64_t limit, int kind);
    void EraseUp(int64_t x, int64_t y, int64_t limit, int kind);
    void EraseDown(int64_t x, int64_t y, int64_t limit, int kind);
    void ClearBands(const Region &r);

private:
    /* Paints row i of the column strip [x, x + 18) unless the blob has a cell beside it. */
    void PaintColumnRow(int64_t x, int64_t i);

    WorkingImage &img_;
    const CellMap &map_;
};

} // namespace dw
