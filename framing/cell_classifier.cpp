/* Cell texture: light/dark changes at a distance of 3 pixels, sampled on every second
 * row (across) and every second column (down), and the share of light samples. */
#include "framing/cell_map.h"

namespace dw {

CellTexture MeasureCell(const WorkingImage &img, int x, int y) {
    CellTexture t{0, 0, 1};
    for (int j = 0; j < kCell; j += 2)
        for (int i = 0; i < 9; ++i) {
            const uint8_t p = img.At(x + i, y + j);
            if (p != img.At(x + i + kClassifierShift, y + j)) t.h += 4;
            if (p != 0) t.n += 4;
        }
    for (int i = 0; i < kCell; i += 2)
        for (int j = 0; j < 9; ++j)
            if (img.At(x + i, y + j) != img.At(x + i, y + j + kClassifierShift)) t.v += 4;
    return t;
}

CellClass ClassifyTexture(const CellTexture &t) {
    const bool texturedH = t.h > kLowerTransitions && t.h < kUpperTransitions;
    const bool texturedV = t.v > kLowerTransitions && t.v < kUpperTransitions;
    const bool uniformH = t.h < kCell, uniformV = t.v < kCell;
    /* not a percentage: 300 for an all-light sample */
    const int lightShare = (300 * t.n) / kCellArea;
    if (uniformH && uniformV) return CELL_FLAT;
    if (texturedH || texturedV) return CELL_TEXTURED;
    if (lightShare >= 25 && lightShare <= 75) return CELL_TEXTURED;
    return CELL_PLAIN;
}

} // namespace dw
