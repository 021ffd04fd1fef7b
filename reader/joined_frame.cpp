/*
 * Reduces both candidates to upright boxes, tests these for a join downwards and then sideways,
 * and on a match puts two corners of b into a copy of a. Argument order matters: b has to be the
 * lower or the right-hand part.
 */
#include "reader/joined_frame.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace dw {
namespace {

struct Box {
    int64_t left, top, right, bottom;
};

/* The record is packed: its fields are copied before they are compared. */
Box BoxOf(const FrameCorners &c) {
    const int64_t x0 = c.x0, y0 = c.y0, x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2, x3 = c.x3, y3 = c.y3;
    return {std::min(x0, x3), std::min(y0, y1), std::max(x1, x2), std::max(y2, y3)};
}

bool InLine(int64_t p, int64_t q, int64_t tolerance) { return std::llabs(p - q) <= tolerance; }

// A side of 200 allows 10 pixels; sides under 80 get the floor of 4.
int64_t Tolerance(int64_t side) { return std::max<int64_t>(4, side / 20); }

} // namespace

bool JoinedFrame(const FrameCorners &a, const FrameCorners &b, FrameCorners *joined) {
    const Box p = BoxOf(a), q = BoxOf(b);
    if (p.right <= p.left || p.bottom <= p.top || q.right <= q.left || q.bottom <= q.top) return false;
    const int64_t across = Tolerance(std::max(p.right - p.left, q.right - q.left));
    const int64_t down = Tolerance(std::max(p.bottom - p.top, q.bottom - q.top));
    *joined = a;
    joined->threshold = uint8_t((unsigned{a.threshold} + b.threshold + 1) / 2);
    // A small overlap passes, and so does a gap of any size.
    if (InLine(p.left, q.left, across) && InLine(p.right, q.right, across) && q.top >= p.bottom - down) {
        joined->x2 = b.x2, joined->y2 = b.y2; /* bottom right */
        joined->x3 = b.x3, joined->y3 = b.y3; /* bottom left */
        return true;
    }
    if (InLine(p.top, q.top, down) && InLine(p.bottom, q.bottom, down) && q.left >= p.right - across) {
        joined->x1 = b.x1, joined->y1 = b.y1; /* top right */
        joined->x2 = b.x2, joined->y2 = b.y2; /* bottom right */
        return true;
    }
    // The output already holds a's corners by now, so use it only after true.
    return false;
}

} // namespace dw
