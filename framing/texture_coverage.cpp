/* After a search of a reduced copy: is there a patch of cells that looked like a symbol's
 * texture, before the smoothing, outside every candidate found? Symbols close together can
 * merge on the copy and small ones wear away in its smoothing, where the page itself keeps
 * them apart or whole; such a patch sends the search on, to the page in the end. A patch is
 * 3 x 3 cells, 108 page pixels square on a copy reduced twice: a symbol the page's search
 * finds is at least 72 pixels high, and a line of text, a caption under a symbol, is lower. */
#include "framing/framer.h"

#include <algorithm>

namespace dw {
namespace {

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
    /* textured and outside every candidate; map positions are cells + 2 */
    auto open = [&](int cx, int cy) {
        if (cx < 0 || cy < 0 || cx >= map_.CellsX() || cy >= map_.CellsY() || !map_.RawTextured(cx + 2, cy + 2))
            return false;
        const int64_t x = cx * cell + cell / 2, y = cy * cell + cell / 2;
        return std::none_of(boxes, boxes + candidateCount_, [&](const Box &b) {
            return x >= b.left && x < b.right && y >= b.top && y < b.bottom;
        });
    };
    for (int cy = 1; cy + 1 < map_.CellsY(); ++cy)
        for (int cx = 1; cx + 1 < map_.CellsX(); ++cx) {
            bool patch = true;
            for (int j = -1; j <= 1 && patch; ++j)
                for (int i = -1; i <= 1 && patch; ++i) patch = open(cx + i, cy + j);
            if (patch) return true;
        }
    return false;
}

} // namespace dw
