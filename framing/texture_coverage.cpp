/* After a search of a reduced copy: is every cell that looked like a symbol's texture, before
 * the smoothing, inside a candidate found? Symbols close together can merge on the copy and
 * small ones wear away in its smoothing, where the page itself keeps them apart or whole; a
 * few such cells send the search on, to the page in the end. Text on the copy shows such
 * cells too, so a page with text is searched as it is. */
#include "framing/framer.h"

#include <algorithm>

namespace dw {
namespace {

/* Textured cells outside every candidate, beyond which the copy may have missed a symbol:
 * the page's smallest analysed blob, 10 x 4 of its cells, covers this many cells of a copy
 * reduced twice. */
constexpr int kUnexplainedCells = 4;

struct Box {
    int64_t left, top, right, bottom;
};

Box BoxAround(const FrameCorners &c, int64_t margin) {
    const int64_t xs[4] = {c.x0, c.x1, c.x2, c.x3}, ys[4] = {c.y0, c.y1, c.y2, c.y3};
    return {*std::min_element(xs, xs + 4) - margin, *std::min_element(ys, ys + 4) - margin,
            *std::max_element(xs, xs + 4) + margin, *std::max_element(ys, ys + 4) + margin};
}

} // namespace

bool Framer::TextureUnexplained() const {
    Box boxes[DW_MAX_FRAMES];
    const int64_t cell = int64_t(kCell) * reduction_;
    for (int32_t i = 0; i < candidateCount_; ++i) boxes[i] = BoxAround(out_[i], 2 * cell);
    int unexplained = 0;
    for (int cy = 0; cy < map_.CellsY(); ++cy)
        for (int cx = 0; cx < map_.CellsX(); ++cx) {
            if (!map_.RawTextured(cx + 2, cy + 2)) continue;
            const int64_t x = cx * cell + cell / 2, y = cy * cell + cell / 2;
            const bool covered = std::any_of(boxes, boxes + candidateCount_, [&](const Box &b) {
                return x >= b.left && x < b.right && y >= b.top && y < b.bottom;
            });
            if (!covered && ++unexplained >= kUnexplainedCells) return true;
        }
    return false;
}

} // namespace dw
