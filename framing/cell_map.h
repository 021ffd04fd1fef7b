#pragma once
/* The map of 18 x 18 pixel cells: which cells look like symbol texture, which are flat. */
#include "framing/buffer.h"
#include "framing/working_image.h"

#include <cstdint>

namespace dw {

enum CellClass : uint8_t { CELL_PLAIN = 0, CELL_TEXTURED = 1, CELL_FLAT = 2 };

constexpr int kCell = 18;
constexpr int kCellArea = 324;
constexpr int kClassifierShift = 3;
constexpr int kLowerTransitions = 81;
constexpr int kUpperTransitions = 259;

/* Texture counts of one cell: transitions at a distance of 3 pixels across (H) and
 * down (V), 4 per differing pair, and the light count N, which starts at 1. */
struct CellTexture {
    int h, v, n;
};
CellTexture MeasureCell(const WorkingImage &img, int x, int y);
/* The counts of the `cells` whole cells of the cell row from pixel row y, as MeasureCell
 * gives them. */
void MeasureCellRow(const WorkingImage &img, int y, int cells, CellTexture *out);
CellClass ClassifyTexture(const CellTexture &t);
inline CellClass ClassifyCell(const WorkingImage &img, int x, int y) {
    return ClassifyTexture(MeasureCell(img, x, y));
}

class CellMap {
public:
    /* Classifies every whole cell and smooths the textured layer in up to 16 passes.
     * False when a layer cannot be obtained; the layers obtained are released then. */
    bool Build(const WorkingImage &img, MemoryBudget &budget);
    void Release();

    int CellsX() const { return cellsX_; }
    int CellsY() const { return cellsY_; }
    uint16_t Across() const { return across_; }
    uint16_t Down() const { return down_; }

    /* Layers addressed at pitch across; positions outside the allocation read 0 and
     * take no writes. */
    uint8_t Textured(int64_t col, int64_t row) const { return Get(textured_, col, row); }
    /* Whether the classification, before any smoothing, found the cell textured. */
    bool RawTextured(int64_t col, int64_t row) const { return Get(raw_, col, row) != 0; }
    void SetTextured(int64_t col, int64_t row, uint8_t v) { Put(textured_, col, row, v); }
    bool Flat(int64_t col, int64_t row) const { return Get(flat_, col, row) == CELL_FLAT; }

    /* The region search keeps the textured layer here while a blob is analysed. */
    void SaveTextured();
    void RestoreTextured();

    /* Labels of the blob tracing, one per map position (down x across). */
    Buffer<uint32_t> &Labels() { return labels_; }
    uint8_t *TexturedData() { return textured_.Data(); }

    /* The three smoothing filters, each from a snapshot of the textured layer; true when
     * the filter changed the layer. */
    bool NeighbourFilter();
    bool MajorityFilter();
    bool ErosionFilter();

private:
    static uint8_t Get(const Buffer<uint8_t> &b, int64_t col, int64_t row, int64_t pitch) {
        const int64_t i = row * pitch + col;
        return i >= 0 && uint64_t(i) < b.Size() ? b[size_t(i)] : 0;
    }
    uint8_t Get(const Buffer<uint8_t> &b, int64_t col, int64_t row) const { return Get(b, col, row, across_); }
    void Put(Buffer<uint8_t> &b, int64_t col, int64_t row, uint8_t v) {
        const int64_t i = row * across_ + col;
        if (i >= 0 && uint64_t(i) < b.Size()) b[size_t(i)] = v;
    }
    void SnapshotToScratch();
    /* Copies the scratch layer to the textured one; false when they were equal already. */
    bool ScratchToTextured();
    /* Sums of the textured layer over every window of size x size positions, read as one
     * line: windows_[i] covers size entries from i, from i + pitch, ... (size rows), so a
     * window at the last cells runs on into the next row of the layer. Entries past the end
     * of the layer count 0. Taken before each filter pass. */
    void SumWindows(int size);
    /* The sum over the window whose first position is (col, row), from SumWindows. */
    int WindowSum(int col, int row) const { return windows_[size_t(row) * across_ + size_t(col)]; }

    Buffer<uint8_t> textured_, raw_, scratch_, flat_, rowSums_, windows_;
    Buffer<CellTexture> textures_;
    Buffer<uint32_t> labels_;
    int cellsX_ = 0, cellsY_ = 0;
    uint16_t across_ = 0, down_ = 0;
};

} // namespace dw
