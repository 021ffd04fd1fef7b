/* Cell texture: light/dark changes at a distance of 3 pixels, sampled on every second
 * row (across) and every second column (down), and the share of light samples. */
#include "framing/cell_map.h"

namespace dw {

namespace {

/* The same samples as below, read straight from the bytes: the cell and every sample to
 * its right and below lie inside the buffer. */
CellTexture MeasureInside(const uint8_t *cell, size_t stride) {
    int h = 0, v = 0, n = 0;
    for (int j = 0; j < kCell; j += 2) {
        const uint8_t *row = cell + size_t(j) * stride;
        for (int i = 0; i < 9; ++i) {
            h += row[i] != row[i + kClassifierShift];
            n += row[i] != 0;
        }
    }
    for (int j = 0; j < 9; ++j) {
        const uint8_t *row = cell + size_t(j) * stride, *below = row + size_t(kClassifierShift) * stride;
        for (int i = 0; i < kCell; i += 2) v += row[i] != below[i];
    }
    return CellTexture{4 * h, 4 * v, 1 + 4 * n};
}

} // namespace

CellTexture MeasureCell(const WorkingImage &img, int x, int y) {
    /* the farthest sample: row y + 16 at x + 16 (down) and x + 8 + 3 (across) */
    const int64_t stride = img.Stride(), first = int64_t(y) * stride + x;
    const int64_t last = int64_t(y + kCell - 2) * stride + x + kCell - 2;
    if (x >= 0 && y >= 0 && first >= 0 && last < int64_t(img.Size()))
        return MeasureInside(img.Data() + first, size_t(stride));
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
