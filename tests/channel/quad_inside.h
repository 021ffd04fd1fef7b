/* Where a point lies against a symbol's outline as the channel reports its corners. */
#ifndef DW_TESTS_CHANNEL_QUAD_INSIDE_H
#define DW_TESTS_CHANNEL_QUAD_INSIDE_H

#include <algorithm>
#include <cmath>

namespace dw::test {

/* Signed distance of (x, y) inside the convex quadrilateral (positive inside); its corners run
 * clockwise as seen in the image (y down). */
inline double Inside(const double (&corners)[4][2], double x, double y) {
    double nearest = INFINITY;
    for (int i = 0; i < 4; ++i) {
        const double *a = corners[i], *b = corners[(i + 1) % 4];
        const double ex = b[0] - a[0], ey = b[1] - a[1];
        nearest = std::min(nearest, ((y - a[1]) * ex - (x - a[0]) * ey) / std::hypot(ex, ey));
    }
    return nearest;
}

} // namespace dw::test

#endif
