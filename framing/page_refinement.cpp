/* A frame found on a reduced copy of the page, fitted again on the page itself: the edge
 * profiles are taken in bands around the reduced frame's edges and fitted as those of the
 * whole window are, so the corners come out as a search of the page would put them. */
#include "framing/framer.h"

#include <cmath>
#include <cstdlib>

namespace dw {
namespace {

/* Whether every corner of `a` lies within `reach` pixels (on each axis) of a corner of `b`:
 * a frame turned by about 45 degrees may order its corners either way. */
bool SameCorners(const Point a[4], const Point b[4], int32_t reach) {
    for (int i = 0; i < 4; ++i) {
        bool near = false;
        for (int j = 0; j < 4 && !near; ++j)
            near = std::abs(int64_t(a[i].x) - b[j].x) <= reach && std::abs(int64_t(a[i].y) - b[j].y) <= reach;
        if (!near) return false;
    }
    return true;
}

/* Whether the page is paper just outside each side of the quad (corners clockwise): a
 * quiet zone lies around every frame, while a side found inside a symbol, as where the
 * reduced copy kept only part of one, has the symbol's cells beyond it. Samples every 2
 * pixels along the middle 80 % of each side, 6, 9 and 12 pixels out (beyond the few pixels
 * by which a bent page's edge leaves a straight line); more than one in eight of them ink
 * is no frame's side. */
bool PaperAround(const FullPage &page, const Point q[4]) {
    for (int i = 0; i < 4; ++i) {
        const Point a = q[i], b = q[(i + 1) % 4];
        const double ex = b.x - a.x, ey = b.y - a.y, length = std::hypot(ex, ey);
        if (length < 8) return false;
        const double nx = ey / length, ny = -ex / length; /* outward on a y-down page */
        int samples = 0, ink = 0;
        for (double t = 0.1 * length; t <= 0.9 * length; t += 2)
            for (int d = 6; d <= 12; d += 3, ++samples) {
                const double x = a.x + ex * t / length + nx * d, y = a.y + ey * t / length + ny * d;
                ink += page.Ink(int64_t(std::floor(x)), int64_t(std::floor(y)));
            }
        if (8 * ink > samples) return false;
    }
    return true;
}

/* How far beyond and within the reduced frame's edges the bands reach: the reduced frame
 * lies within about a reduced pixel of the page's, or a cell inside it where the thin outer
 * line fell between the pixels the copy kept. */
int32_t BandOutside(int reduction) { return 3 * reduction + 6; }
int32_t BandInside(int reduction) { return 4 * reduction + 24; }

} // namespace

bool Framer::RefineOnPage(Point corners[4]) {
    const int32_t k = reduction_;
    Point quad[4];
    for (int i = 0; i < 4; ++i) quad[i] = Point{corners[i].x * k + k / 2, corners[i].y * k + k / 2};
    const int32_t outside = BandOutside(k), inside = BandInside(k);
    fine_.BuildAround(page_, quad, outside, inside);
    FrameFit fit;
    if (!FitFrame(fine_, pageMaxDimension_, fit) || !SameCorners(fit.corners, quad, outside + inside) ||
        !PaperAround(page_, fit.corners))
        return false;
    for (int i = 0; i < 4; ++i) corners[i] = fit.corners[i];
    return true;
}

} // namespace dw
