/* Building the cell map: classification, then 16 passes of three smoothing filters. */
#include "framing/cell_map.h"

#include "framing/split_rows.h"

#include <cstdint>
#include <cstring>

namespace dw {

bool CellMap::Build(const WorkingImage &img, MemoryBudget &budget) {
    cellsX_ = img.Width() / kCell;
    cellsY_ = img.Height() / kCell;
    across_ = uint16_t(cellsX_ + 4);
    down_ = uint16_t(cellsY_ + 4);
    /* larger than across x down, so that the 7 x 7 window of the erosion stays inside */
    const size_t layer = size_t(cellsX_ + 8) * size_t(cellsY_ + 8);
    const int pieces = PiecesFor(int64_t(img.Width()) * img.Height());
    if (!textured_.Obtain(layer, budget) || !raw_.Obtain(layer, budget) || !scratch_.Obtain(layer, budget) ||
        !flat_.Obtain(layer, budget) || !rowSums_.Obtain(layer, budget) || !windows_.Obtain(layer, budget) ||
        !labels_.Obtain(size_t(across_) * down_, budget) ||
        !textures_.Obtain(size_t(pieces) * size_t(cellsX_ + 1), budget)) {
        Release();
        return false;
    }
    /* each piece of cell rows with its own work area; every cell is written by one piece */
    InPieces(pieces, cellsY_, [&](int piece, int64_t first, int64_t last) {
        CellTexture *textures = textures_.Data() + size_t(piece) * size_t(cellsX_ + 1);
        for (int cy = int(first); cy < int(last); ++cy) {
            MeasureCellRow(img, cy * kCell, cellsX_, textures);
            for (int cx = 0; cx < cellsX_; ++cx) {
                const CellClass c = ClassifyTexture(textures[cx]);
                const size_t i = size_t(cy + 2) * across_ + size_t(cx + 2);
                if (c == CELL_TEXTURED)
                    textured_[i] = 1;
                else
                    flat_[i] = c;
            }
        }
    });
    std::memcpy(raw_.Data(), textured_.Data(), layer);
    /* each pass is a function of the layer alone: once one changes nothing, neither would
     * the passes left */
    for (int pass = 0; pass < 16; ++pass) {
        bool changed = NeighbourFilter();
        changed = MajorityFilter() || changed; /* in this order, each after the last */
        changed = ErosionFilter() || changed;
        if (!changed) break;
    }
    return true;
}

void CellMap::Release() {
    textured_.Release();
    raw_.Release();
    scratch_.Release();
    flat_.Release();
    rowSums_.Release();
    windows_.Release();
    labels_.Release();
    textures_.Release();
}

void CellMap::SaveTextured() { std::memcpy(scratch_.Data(), textured_.Data(), size_t(across_) * down_); }
void CellMap::RestoreTextured() { std::memcpy(textured_.Data(), scratch_.Data(), size_t(across_) * down_); }
void CellMap::SnapshotToScratch() { std::memcpy(scratch_.Data(), textured_.Data(), textured_.Size()); }
bool CellMap::ScratchToTextured() {
    if (std::memcmp(textured_.Data(), scratch_.Data(), textured_.Size()) == 0) return false;
    std::memcpy(textured_.Data(), scratch_.Data(), textured_.Size());
    return true;
}

namespace {

/* to[i] += from[i + shift] wherever i + shift lies in the n entries; the other entries keep
 * their value, as if the layer were 0 past its end. Eight entries are added at a time as
 * one 64-bit word: no sum of a window passes 49, so no byte carries into the next. */
void AddShifted(uint8_t *__restrict to, const uint8_t *__restrict from, size_t n, size_t shift) {
    if (shift >= n) return;
    const size_t count = n - shift;
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64_t a, b;
        std::memcpy(&a, to + i, 8);
        std::memcpy(&b, from + i + shift, 8);
        a += b;
        std::memcpy(to + i, &a, 8);
    }
    for (; i < count; ++i) to[i] = uint8_t(to[i] + from[i + shift]);
}

} // namespace

void CellMap::SumWindows(int size) {
    const size_t n = textured_.Size(), pitch = across_;
    uint8_t *h = rowSums_.Data(), *w = windows_.Data();
    /* across, then down: at most 49 set entries, within a byte */
    std::memcpy(h, textured_.Data(), n);
    for (size_t j = 1; j < size_t(size); ++j) AddShifted(h, textured_.Data(), n, j);
    std::memcpy(w, h, n);
    for (size_t r = 1; r < size_t(size); ++r) AddShifted(w, h, n, r * pitch);
}

/* Isolated cells go, cells with 7 or 8 textured neighbours join. The range stops two
 * cells short of the last cell row and column. */
bool CellMap::NeighbourFilter() {
    if (cellsX_ <= 2 || cellsY_ <= 2) return false;
    SnapshotToScratch();
    SumWindows(3);
    /* locals: a store through a byte pointer could change a member, so members would be
     * read again on every cell */
    const int cellsX = cellsX_, cellsY = cellsY_;
    const size_t across = across_;
    for (int row = 2; row <= cellsY - 1; ++row) {
        const size_t at = size_t(row) * across;
        const uint8_t *t = textured_.Data() + at, *w = windows_.Data() + at - across - 1;
        uint8_t *__restrict out = scratch_.Data() + at;
        for (int col = 2; col <= cellsX - 1; ++col) {
            const int s = w[col] - t[col];
            out[col] = s >= 7 ? 1 : s == 0 ? 0 : out[col];
        }
    }
    return ScratchToTextured();
}

/* 5 x 5 majority around every cell. */
bool CellMap::MajorityFilter() {
    SnapshotToScratch();
    SumWindows(5);
    const int cellsX = cellsX_, cellsY = cellsY_;
    const size_t across = across_;
    for (int i = 0; i < cellsY; ++i) {
        const uint8_t *w = windows_.Data() + size_t(i) * across;
        uint8_t *__restrict out = scratch_.Data() + size_t(i + 2) * across + 2;
        for (int j = 0; j < cellsX; ++j) out[j] = w[j] < 10 ? 0 : w[j] > 20 ? 1 : out[j];
    }
    return ScratchToTextured();
}

/* 7 x 7 erosion: a set cell with fewer than 15 set cells around it goes. The centres
 * run from cell (1, 1) to cell (cellsX, cellsY). */
bool CellMap::ErosionFilter() {
    SnapshotToScratch();
    SumWindows(7);
    const int cellsX = cellsX_, cellsY = cellsY_;
    const size_t across = across_;
    for (int i = 0; i < cellsY; ++i) {
        const size_t at = size_t(i + 3) * across + 3;
        const uint8_t *t = textured_.Data() + at, *w = windows_.Data() + size_t(i) * across;
        uint8_t *__restrict out = scratch_.Data() + at;
        /* the scratch layer is the snapshot of the textured one: an unset cell stays 0 */
        for (int j = 0; j < cellsX; ++j) out[j] = uint8_t((t[j] != 0) & (w[j] >= 15));
    }
    return ScratchToTextured();
}

} // namespace dw
