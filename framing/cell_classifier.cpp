/* Cell texture: light/dark changes at a distance of 3 pixels, sampled on every second
 * row (across) and every second column (down), and the share of light samples. */
#include "framing/cell_map.h"

#include <cstring>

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

namespace {

/* count[x] += (a[x] != b[x]) over n pixels */
void CountDiffering(uint8_t *__restrict count, const uint8_t *a, const uint8_t *b, size_t n) {
    for (size_t x = 0; x < n; ++x) count[x] = uint8_t(count[x] + (a[x] != b[x]));
}

void CountLight(uint8_t *__restrict count, const uint8_t *a, size_t n) {
    for (size_t x = 0; x < n; ++x) count[x] = uint8_t(count[x] + (a[x] != 0));
}

} // namespace

void MeasureCellRow(const WorkingImage &img, int y, int cells, uint8_t *work, CellTexture *out) {
    /* Per pixel column, over the sampled rows of the cell row: changes across (every second
     * row), light samples (the same rows) and changes down (the first 9 rows). Each column
     * is counted whole, the cells then add up the columns they sample; no count passes 9. */
    const size_t span = size_t(cells) * kCell, stride = img.Stride();
    uint8_t *across = work, *light = work + span, *down = work + 2 * span;
    std::memset(work, 0, 3 * span);
    const uint8_t *top = img.Data() + size_t(y) * stride;
    for (int j = 0; j < kCell; j += 2) {
        const uint8_t *row = top + size_t(j) * stride;
        CountDiffering(across, row, row + kClassifierShift, span);
        CountLight(light, row, span);
    }
    for (int j = 0; j < 9; ++j) {
        const uint8_t *row = top + size_t(j) * stride;
        CountDiffering(down, row, row + size_t(kClassifierShift) * stride, span);
    }
    for (int c = 0; c < cells; ++c) {
        const size_t x = size_t(c) * kCell;
        int h = 0, v = 0, n = 0;
        for (int i = 0; i < 9; ++i) h += across[x + size_t(i)], n += light[x + size_t(i)];
        for (int i = 0; i < kCell; i += 2) v += down[x + size_t(i)];
        out[c] = CellTexture{4 * h, 4 * v, 1 + 4 * n};
    }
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
