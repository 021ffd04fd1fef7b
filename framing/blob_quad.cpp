/* The enclosing quadrilateral of a traced blob from its extreme cells, in 8.8 and
 * 16.16 fixed point with exact wide integers; divisions truncate toward zero. */
#include "framing/blob.h"

#include <cstdlib>

namespace dw {
namespace {

Int128 Abs(Int128 v) { return v < 0 ? -v : v; }

int32_t Saturate(Int128 v) {
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return int32_t(v);
}

struct FixedLine {
    int64_t s; /* slope x 256 */
    Int128 i;  /* intercept x 256 */
};

FixedLine Through(Point p, int64_t s) { return FixedLine{s, Int128(p.y) * 256 - Int128(s) * p.x}; }

} // namespace

int64_t QuadSlope(Point p, Point q) {
    if (p.x == q.x) return 2147483647;
    // From (0, 0) to (4, 2) this gives 128, a slope of one half. Slopes that truncate to 0 become
    // 1 because QuadFoot divides by the slope.
    const int64_t s = (int64_t(p.y) - q.y) * 256 / (int64_t(p.x) - q.x);
    return s == 0 ? 1 : s;
}

Point QuadFoot(Point probe, int64_t s, Int128 i) {
    const Int128 px = probe.x, py = probe.y;
    // x comes from the perpendicular projection, y from the perpendicular through the probe. For
    // the line y = x (s = 256, i = 0) and probe (10, 0), x is 655360 / 131072 = 5 and y is 1280 >>
    // 8 = 5. Negative results lose their sign.
    const Int128 x = Abs(((py * 256 - i) * s + px * 65536) / (Int128(s) * s + 65536));
    const Int128 y = Abs((px * 65536 - x * 65536) / s + py * 256) >> 8;
    return Point{Saturate(x), Saturate(y)};
}

void BlobIsolator::EstimateQuad(uint32_t label, const Extremes &e, BlobQuad &q) {
    const Point T = e.top, L = e.left, R = e.right, B = e.bottom;
    auto firstRight = [&](int32_t row) {
        for (int32_t x = L.x; x <= R.x; ++x)
            if (Label(x, row) == label) return x;
        return R.x + 1;
    };
    auto firstLeft = [&](int32_t row) {
        for (int32_t x = R.x; x >= L.x; --x)
            if (Label(x, row) == label) return x;
        return L.x - 1;
    };
    auto foot = [](Point p, const FixedLine &l) { return QuadFoot(p, l.s, l.i); };
    // Lines a and b run along two opposite sides; p1 and p2 are outline cells halfway down the
    // other two. With T, R, L and B at rows 0, 10, 30 and 40, p1 lies on row 35 and p2 on row 5.
    // Equal heights take the other branch.
    if (L.y - T.y > R.y - T.y) { /* the left extreme lies lower than the right one */
        const FixedLine a = Through(T, QuadSlope(T, L)), b = Through(R, QuadSlope(R, B));
        Point p1, p2;
        p1.y = L.y + std::abs(L.y - B.y) / 2;
        p1.x = firstRight(p1.y);
        p2.y = T.y + std::abs(R.y - T.y) / 2;
        p2.x = firstLeft(p2.y);
        // Each probe's two feet stay adjacent, so Q0-Q1 spans the lines and Q0-Q2 follows one, as
        // QuadSize needs.
        q = BlobQuad{{foot(p2, a), foot(p2, b), foot(p1, a), foot(p1, b)}};
    } else {
        const FixedLine a = Through(T, QuadSlope(T, R)), b = Through(L, QuadSlope(L, B));
        Point p1, p2;
        p1.y = T.y + std::abs(L.y - T.y) / 2;
        p1.x = firstRight(p1.y);
        p2.y = R.y + std::abs(B.y - R.y) / 2;
        p2.x = firstLeft(p2.y);
        q = BlobQuad{{foot(p1, b), foot(p1, a), foot(p2, b), foot(p2, a)}};
    }
}

} // namespace dw
