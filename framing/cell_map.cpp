/* Building the cell map: classification, then 16 passes of three smoothing filters. */
#include "framing/cell_map.h"

#include <cstring>

namespace dw {

bool CellMap::Build(const WorkingImage &img, MemoryBudget &budget) {
    cellsX_ = img.Width() / kCell;
    cellsY_ = img.Height() / kCell;
    across_ = uint16_t(cellsX_ + 4);
    down_ = uint16_t(cellsY_ + 4);
    /* larger than across x down, so that the 7 x 7 window of the erosion stays inside */
    const size_t layer = size_t(cellsX_ + 8) * size_t(cellsY_ + 8);
    if (!textured_.Obtain(layer, budget) || !scratch_.Obtain(layer, budget) || !flat_.Obtain(layer, budget) ||
        !column_.Obtain(layer, budget) ||
        !labels_.Obtain(size_t(across_) * down_, budget) || !prefix_.Obtain(layer + 1, budget)) {
        Release();
        return false;
    }
    for (int cy = 0; cy < cellsY_; ++cy)
        for (int cx = 0; cx < cellsX_; ++cx) {
            const CellClass c = ClassifyCell(img, cx * kCell, cy * kCell);
            const size_t i = size_t(cy + 2) * across_ + size_t(cx + 2);
            if (c == CELL_TEXTURED)
                textured_[i] = 1;
            else
                flat_[i] = c;
        }
    for (int pass = 0; pass < 16; ++pass) {
        NeighbourFilter();
        MajorityFilter();
        ErosionFilter();
    }
    return true;
}

void CellMap::Release() {
    textured_.Release();
    scratch_.Release();
    flat_.Release();
    column_.Release();
    labels_.Release();
    prefix_.Release();
}

void CellMap::SaveTextured() { std::memcpy(scratch_.Data(), textured_.Data(), size_t(across_) * down_); }
void CellMap::RestoreTextured() { std::memcpy(textured_.Data(), scratch_.Data(), size_t(across_) * down_); }
void CellMap::SnapshotToScratch() { std::memcpy(scratch_.Data(), textured_.Data(), textured_.Size()); }
void CellMap::ScratchToTextured() { std::memcpy(textured_.Data(), scratch_.Data(), textured_.Size()); }

void CellMap::SumTextured(int size) {
    const size_t n = textured_.Size(), pitch = across_;
    const uint8_t *t = textured_.Data();
    uint8_t *c = column_.Data();
    std::memcpy(c, t, n);
    for (size_t r = 1; r < size_t(size) && r * pitch < n; ++r)
        for (size_t i = 0; i + r * pitch < n; ++i) c[i] = uint8_t(c[i] + t[i + r * pitch]);
    int32_t total = 0;
    prefix_[0] = 0;
    for (size_t i = 0; i < n; ++i) prefix_[i + 1] = total += c[i];
}

int CellMap::WindowSum(int col, int row, int size) const {
    const size_t start = size_t(row) * across_ + size_t(col);
    return prefix_[start + size_t(size)] - prefix_[start];
}

/* Isolated cells go, cells with 7 or 8 textured neighbours join. The range stops two
 * cells short of the last cell row and column. */
void CellMap::NeighbourFilter() {
    if (cellsX_ <= 2 || cellsY_ <= 2) return;
    SnapshotToScratch();
    SumTextured(3);
    for (int row = 2; row <= cellsY_ - 1; ++row)
        for (int col = 2; col <= cellsX_ - 1; ++col) {
            const int s = WindowSum(col - 1, row - 1, 3) - Textured(col, row);
            const size_t i = size_t(row) * across_ + size_t(col);
            if (s >= 7)
                scratch_[i] = 1;
            else if (s == 0)
                scratch_[i] = 0;
        }
    ScratchToTextured();
}

/* 5 x 5 majority around every cell. */
void CellMap::MajorityFilter() {
    SnapshotToScratch();
    SumTextured(5);
    for (int i = 0; i < cellsY_; ++i)
        for (int j = 0; j < cellsX_; ++j) {
            const int s = WindowSum(j, i, 5);
            const size_t c = size_t(i + 2) * across_ + size_t(j + 2);
            if (s < 10)
                scratch_[c] = 0;
            else if (s > 20)
                scratch_[c] = 1;
        }
    ScratchToTextured();
}

/* 7 x 7 erosion: a set cell with fewer than 15 set cells around it goes. The centres
 * run from cell (1, 1) to cell (cellsX, cellsY). */
void CellMap::ErosionFilter() {
    SnapshotToScratch();
    SumTextured(7);
    for (int i = 0; i < cellsY_; ++i)
        for (int j = 0; j < cellsX_; ++j) {
            const size_t c = size_t(i + 3) * across_ + size_t(j + 3);
            if (textured_[c] == 0) continue;
            scratch_[c] = WindowSum(j, i, 7) < 15 ? 0 : 1;
        }
    ScratchToTextured();
}

} // namespace dw
