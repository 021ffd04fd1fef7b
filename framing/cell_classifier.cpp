/* Cell texture: light/dark changes at a distance of 3 pixels, sampled on every second
 * row (across) and every second column (down), and the share of light samples. */
#include "framing/cell_map.h"

#include <cstdint>
#include <cstring>

namespace dw {

namespace {

uint64_t Load8(const uint8_t *p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

/* The sum of eight bytes of 0 or 1. */
int ByteSum(uint64_t v) { return int((v * 0x0101010101010101ull) >> 56); }

constexpr uint64_t kEveryByte = 0x0101010101010101ull;

/* Bit 0 of the bytes at even offsets, in memory order whatever the byte order. */
uint64_t EvenBytes() {
    const uint8_t bytes[8] = {1, 0, 1, 0, 1, 0, 1, 0};
    return Load8(bytes);
}

/* The same samples as below, read straight from the bytes, eight at a time: working image
 * pixels are 0 or 1, so two pixels differ where their exclusive or is 1. The cell and
 * every sample to its right and below lie inside the buffer. */
CellTexture MeasureInside(const uint8_t *cell, size_t stride) {
    static const uint64_t even = EvenBytes();
    int h = 0, v = 0, n = 0;
    for (int j = 0; j < kCell; j += 2) {
        const uint8_t *row = cell + size_t(j) * stride;
        h += ByteSum((Load8(row) ^ Load8(row + kClassifierShift)) & kEveryByte) +
             (row[8] != row[8 + kClassifierShift]);
        n += ByteSum(Load8(row) & kEveryByte) + (row[8] != 0);
    }
    for (int j = 0; j < 9; ++j) {
        const uint8_t *row = cell + size_t(j) * stride, *below = row + size_t(kClassifierShift) * stride;
        v += ByteSum((Load8(row) ^ Load8(below)) & even) + ByteSum((Load8(row + 8) ^ Load8(below + 8)) & even) +
             (row[16] != below[16]);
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

void MeasureCellRow(const WorkingImage &img, int y, int cells, CellTexture *out) {
    /* each cell alone: only the samples the counts use are read, 9 of the 18 columns of
     * every second row across and every second column of the first 9 rows down */
    for (int c = 0; c < cells; ++c) out[c] = MeasureCell(img, c * kCell, y);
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
