#include "reader/texture_fit.h"

#include <algorithm>
#include <cmath>

namespace dw {
namespace {

struct Point {
    double x, y;
};

struct Line {
    Point a, b; /* from a to b; outward is to the left of the direction for a clockwise frame */
};

bool Dark(const PageView &page, const FrameCorners &frame, double x, double y) {
    if (x < 0 || y < 0 || x >= page.width || y >= page.height) return false;
    const uint32_t px = uint32_t(x), py = uint32_t(y);
    const uint8_t *row = page.pixels + size_t{py} * page.bytesPerLine;
    if (page.bitsPerPixel == 1) return ((row[px / 8] >> (7 - px % 8)) & 1u) == 0;
    return row[px] <= (frame.threshold ? frame.threshold : 128);
}

/* Share of dark pixels, in percent, along the part t0..t1 of the line moved d pixels along
 * the outward normal n. */
int DarkShare(const PageView &page, const FrameCorners &frame, const Line &l, double t0, double t1, Point n,
              double d) {
    const double dx = l.b.x - l.a.x, dy = l.b.y - l.a.y;
    const int steps = std::max(1, int(std::hypot(dx, dy) * (t1 - t0)));
    int dark = 0;
    for (int i = 0; i <= steps; ++i) {
        const double t = t0 + (t1 - t0) * i / steps;
        dark += Dark(page, frame, l.a.x + dx * t + n.x * d + 0.5, l.a.y + dy * t + n.y * d + 0.5);
    }
    return 100 * dark / (steps + 1);
}

/* How far the part t0..t1 of the edge moves outward (negative: inward), or 0 when no edge
 * of texture is clear. */
double EdgeShift(const PageView &page, const FrameCorners &frame, const Line &l, double t0, double t1, Point n,
                 int reach) {
    for (int d = reach; d >= -reach; --d)
        if (DarkShare(page, frame, l, t0, t1, n, d) >= 15) return d <= reach - 3 ? d : 0;
    return 0;
}

/* How far the edge moves outward to take in the texture that goes on beyond it, across white
 * gaps (a band across the symbol) of at most maxGap lines: to the last line of that texture,
 * where texture after a gap counts only from its 8th line on (a line of text is not a part
 * of the symbol). 0 when the lines beyond the edge are quiet. */
double GapShift(const PageView &page, const FrameCorners &frame, const Line &l, Point n, int maxGap, int reach) {
    int end = 0, quiet = 0, run = 0;
    bool crossed = false; /* a gap lies between the edge and the texture now seen */
    for (int d = 1; d <= reach; ++d) {
        if (DarkShare(page, frame, l, 0.1, 0.9, n, d) >= 15) {
            if (quiet >= 3) crossed = true, run = 0;
            quiet = 0;
            if (++run >= 8 || !crossed) end = d;
        } else if (++quiet > maxGap) {
            break;
        }
    }
    return end;
}

Point Intersect(const Line &p, const Line &q, Point fallback) {
    const double d1x = p.b.x - p.a.x, d1y = p.b.y - p.a.y, d2x = q.b.x - q.a.x, d2y = q.b.y - q.a.y;
    const double den = d1x * d2y - d1y * d2x;
    if (std::fabs(den) < 1e-9) return fallback;
    const double t = ((q.a.x - p.a.x) * d2y - (q.a.y - p.a.y) * d2x) / den;
    return {p.a.x + d1x * t, p.a.y + d1y * t};
}

/* One edge of a frame, as MoveEdges hands it to the function that moves it. */
struct Edge {
    Line line;
    Point normal;         /* outward for a clockwise frame in image coordinates (y down) */
    double dx, dy;        /* from line.a to line.b */
    double width, height; /* of the frame */
};

/* The frame whose edges are the lines moveEdge makes of its edges (top, right, bottom, left),
 * its corners where they meet. The frame as it is when it is too small to have edges. */
template <typename MoveEdge>
FrameCorners MoveEdges(const FrameCorners &frame, MoveEdge moveEdge) {
    /* clockwise: top left, top right, bottom right, bottom left */
    const Point c[4] = {{double(frame.x0), double(frame.y0)},
                        {double(frame.x1), double(frame.y1)},
                        {double(frame.x2), double(frame.y2)},
                        {double(frame.x3), double(frame.y3)}};
    const double width = std::hypot(c[1].x - c[0].x, c[1].y - c[0].y);
    const double height = std::hypot(c[3].x - c[0].x, c[3].y - c[0].y);
    if (width < 8 || height < 8) return frame;
    Line moved[4];
    for (int e = 0; e < 4; ++e) {
        const Line l{c[e], c[(e + 1) % 4]};
        const double dx = l.b.x - l.a.x, dy = l.b.y - l.a.y, length = std::hypot(dx, dy);
        if (length < 1) return frame;
        moved[e] = moveEdge(Edge{l, {dy / length, -dx / length}, dx, dy, width, height});
    }
    FrameCorners out = frame;
    const Point tl = Intersect(moved[3], moved[0], c[0]), tr = Intersect(moved[0], moved[1], c[1]);
    const Point br = Intersect(moved[1], moved[2], c[2]), bl = Intersect(moved[2], moved[3], c[3]);
    out.x0 = int32_t(std::lround(tl.x)), out.y0 = int32_t(std::lround(tl.y));
    out.x1 = int32_t(std::lround(tr.x)), out.y1 = int32_t(std::lround(tr.y));
    out.x2 = int32_t(std::lround(br.x)), out.y2 = int32_t(std::lround(br.y));
    out.x3 = int32_t(std::lround(bl.x)), out.y3 = int32_t(std::lround(bl.y));
    return out;
}

} // namespace

FrameCorners ExtendAcrossGaps(const PageView &page, const FrameCorners &frame) {
    return MoveEdges(frame, [&](const Edge &e) {
        /* A band across the symbol can leave a candidate of any height, so gaps and reach go
         * by its longer side; the quiet beyond the symbol ends the search. */
        const double side = std::max(e.width, e.height);
        const int maxGap = std::max(8, int(side * 0.12));
        const double d = GapShift(page, frame, e.line, e.normal, maxGap, int(4 * side));
        const Point n = e.normal;
        return Line{{e.line.a.x + n.x * d, e.line.a.y + n.y * d}, {e.line.b.x + n.x * d, e.line.b.y + n.y * d}};
    });
}

FrameCorners FitToTexture(const PageView &page, const FrameCorners &frame) {
    return MoveEdges(frame, [&](const Edge &e) {
        const int reach = std::max(4, int(std::min(e.width, e.height) / 8));
        /* each half of the edge on its own, so that a leaning edge comes upright */
        const double d0 = EdgeShift(page, frame, e.line, 0.1, 0.45, e.normal, reach);
        const double d1 = EdgeShift(page, frame, e.line, 0.55, 0.9, e.normal, reach);
        const Point a = e.line.a, n = e.normal;
        return Line{{a.x + e.dx * 0.275 + n.x * d0, a.y + e.dy * 0.275 + n.y * d0},
                    {a.x + e.dx * 0.725 + n.x * d1, a.y + e.dy * 0.725 + n.y * d1}};
    });
}

} // namespace dw
