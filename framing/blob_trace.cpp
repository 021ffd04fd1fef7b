/* Outline tracing of the blobs in the textured layer, interior fill, and the choice of
 * the largest blob. Tracing runs on a copy with room for any number of labels. */
#include "framing/blob.h"

#include "framing/numeric.h"

namespace dw {
namespace {

// Labels groups of touching textured cells by walking their outlines and filling their interiors,
// then picks one group by the size of its quad and cuts the layer down to it. In the label buffer
// 0 is empty, 1 is untraced and blob n carries n + 2, while the start of a walk holds a mark until
// FillInterior replaces it. SelectLargest reads the quads and KeepBlob the labels, so TraceBlobs
// has to run before both.
constexpr uint32_t kStartMark = 0xFFFFFFFFu;
/* the eight directions, y downward */
constexpr int kDx[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
constexpr int kDy[8] = {-1, 0, 1, 1, 1, 0, -1, -1};

} // namespace

bool BlobIsolator::FindUntraced(int64_t &sx, int64_t &sy) {
    const int64_t across = map_.Across(), down = map_.Down();
    for (; sy <= down - 2; ++sy, sx = 1)
        for (; sx <= across - 2; ++sx)
            if (Label(sx, sy) == 1) return true;
    return false;
}

int32_t BlobIsolator::TraceBlobs() {
    const int64_t across = map_.Across(), down = map_.Down();
    const uint8_t *layer = map_.TexturedData();
    for (int64_t i = 0; i < across * down; ++i) map_.Labels()[size_t(i)] = layer[i];
    // With an empty border the walk stays off the edge cells, so reading all eight neighbours
    // needs no range check.
    for (int64_t x = 0; x < across; ++x) Label(x, 0) = Label(x, down - 1) = 0;
    for (int64_t y = 0; y < down; ++y) Label(0, y) = Label(across - 1, y) = 0;

    int32_t n = 0;
    // Past this many steps the next labelled neighbour closes the outline, which ends a walk that
    // keeps retreading its own cells. A map of 100 x 60 gives 640.
    const int64_t stepLimit = 4 * (down + across);
    /* Nothing ever becomes 1 again, so a scan from the first row finds what a scan from
     * the first 1 that the last one found would find. */
    int64_t lowY = 1, lowX = 1;
    int64_t sy = 1, sx = 1;
    bool restart = true;
    for (;;) {
        if (!FindUntraced(sx, sy)) return n;
        if (restart) lowY = sy, lowX = sx;

        const uint32_t label = uint32_t(n) + 2;
        Label(sx, sy) = kStartMark;
        Point cur{int32_t(sx), int32_t(sy)};
        Extremes e{cur, cur, cur, cur};
        int64_t steps = 0;
        int d = 4;
        bool closed = false;
        for (;;) {
            if (cur.x >= e.right.x) e.right = cur;
            if (cur.x <= e.left.x) e.left = cur;
            if (cur.y >= e.bottom.y) e.bottom = cur;
            // Resume one direction past the cell just left: after a step east (5) the search
            // starts at (5 + 5) % 8 = 2, south-west, and comes to the cell behind, 1, last.
            d = (d + 5) % 8;
            int remembered = -1;
            bool moved = false;
            for (int k = 0; k < 8 && !moved && !closed; ++k) {
                const int dir = (d + k) % 8;
                uint32_t &v = Label(cur.x + kDx[dir], cur.y + kDy[dir]);
                if (v == kStartMark) {
                    closed = true;
                } else if (v == 1) {
                    v = label;
                    cur = Point{cur.x + kDx[dir], cur.y + kDy[dir]};
                    d = dir;
                    moved = true;
                } else if (v == label && remembered < 0) {
                    remembered = dir;
                    if (steps > stepLimit) closed = true;
                }
            }
            if (closed) break;
            if (!moved) {
                if (remembered < 0) break; /* nothing to follow: abandon */
                cur = Point{cur.x + kDx[remembered], cur.y + kDy[remembered]};
                d = remembered;
            }
            ++steps;
        }
        if (!closed) {
            // Only a start cell without untraced neighbours ends here, since every later cell has
            // the one before it marked or labelled.
            Label(cur.x, cur.y) = 0;
            sy = cur.y;
            sx = cur.x + 1;
            restart = false;
            continue;
        }
        // Runs while just the outline carries the label. Past kMaxQuads a blob is still labelled
        // and counted but gets no quad.
        if (n < kMaxQuads) EstimateQuad(label, e, quads_[n]);
        FillInterior(label, e);
        ++n;
        sy = lowY;
        sx = lowX;
        restart = true;
    }
}

void BlobIsolator::FillInterior(uint32_t label, const Extremes &e) {
    Label(e.top.x, e.top.y) = label;
    for (int64_t row = e.top.y; row < e.bottom.y; ++row) {
        int64_t f = e.left.x;
        while (f < e.right.x && Label(f, row) != label) ++f;
        int64_t g = e.right.x;
        while (g > e.left.x && Label(g, row) != label) --g;
        for (int64_t x = f; x < g; ++x)
            if (Label(x, row) == 1) Label(x, row) = label;
    }
}

Int128 QuadSize(const BlobQuad &q) {
    /* squares and product kept wide enough for any two 32-bit points */
    auto side = [](Point a, Point b) {
        const Int128 dx = Int128(b.x) - a.x, dy = Int128(b.y) - a.y, sq = dx * dx + dy * dy;
        // Two differences near 2^32 give a sum near 2^65; without the clamp the cast would drop
        // the high bits and a huge side would look short.
        return Int128(IntegerSqrt(sq > Int128(UINT64_MAX) ? UINT64_MAX : uint64_t(sq)));
    };
    return side(q.q[0], q.q[1]) * side(q.q[0], q.q[2]);
}

// On equal sizes the earlier blob wins. With no blobs, or none of a size above 0, the result is 0.
int32_t BlobIsolator::SelectLargest(int32_t blobs) const {
    int32_t best = 0;
    Int128 bestSize = 0;
    for (int32_t n = 0; n < blobs && n < kMaxQuads; ++n) {
        const Int128 size = QuadSize(quads_[n]);
        if (size > bestSize) best = n, bestSize = size;
    }
    return best;
}

void BlobIsolator::KeepBlob(int32_t n) {
    const size_t cells = size_t(map_.Across()) * map_.Down();
    uint8_t *layer = map_.TexturedData();
    const uint32_t label = uint32_t(n) + 2;
    for (size_t i = 0; i < cells; ++i) layer[i] = map_.Labels()[i] == label ? 1 : 0;
}

} // namespace dw
