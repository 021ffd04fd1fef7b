#include "photo_truth.h"

#include <algorithm>
#include <cmath>

namespace dw::test {
namespace {

/* The outlines' middle lies this many bitmap dots inside every edge of the bitmap. */
constexpr double kFrameDots = 15;

/* The perspective taking the unit square's corners (0,0), (1,0), (1,1), (0,1) to q. */
struct UnitSquareMap {
    double a, b, c, d, e, f, g, h;

    explicit UnitSquareMap(const double q[4][2]) {
        const double x0 = q[0][0], y0 = q[0][1], x1 = q[1][0], y1 = q[1][1];
        const double x2 = q[2][0], y2 = q[2][1], x3 = q[3][0], y3 = q[3][1];
        const double sx = x0 - x1 + x2 - x3, sy = y0 - y1 + y2 - y3;
        const double dx1 = x1 - x2, dx2 = x3 - x2, dy1 = y1 - y2, dy2 = y3 - y2;
        const double den = dx1 * dy2 - dx2 * dy1;
        g = (sx * dy2 - dx2 * sy) / den;
        h = (dx1 * sy - sx * dy1) / den;
        a = x1 - x0 + g * x1, b = x3 - x0 + h * x3, c = x0;
        d = y1 - y0 + g * y1, e = y3 - y0 + h * y3, f = y0;
    }
    Corner At(double u, double v) const {
        const double w = g * u + h * v + 1;
        return {(a * u + b * v + c) / w, (d * u + e * v + f) / w};
    }
};

} // namespace

std::array<Corner, 4> ExpectedCorners(const double picture[4][2], int bitmapWidth, int bitmapHeight) {
    const UnitSquareMap map(picture);
    const double l = kFrameDots / bitmapWidth, r = 1 - l, t = kFrameDots / bitmapHeight, b = 1 - t;
    std::array<Corner, 4> c = {map.At(l, t), map.At(r, t), map.At(r, b), map.At(l, b)};
    /* Where the locator's corners lie from the outline's middle, on the image axes: the left
     * and right profiles hold the column one pixel inside the first ink from their side, the
     * top and bottom ones the first ink's row, the top left is moved onto the first ink of its
     * rows; then the 2-pixel margins (the top right's x keeps none). */
    static constexpr double kShift[4][2] = {{2, 2}, {-1, 2}, {-3, -2}, {3, -2}};
    for (int i = 0; i < 4; ++i) c[size_t(i)] = {c[size_t(i)].x + kShift[i][0], c[size_t(i)].y + kShift[i][1]};
    return c;
}

double WorstCornerError(const ::FrameCorners &c, const std::array<Corner, 4> &expected) {
    const int32_t xy[4][2] = {{c.x0, c.y0}, {c.x1, c.y1}, {c.x2, c.y2}, {c.x3, c.y3}};
    double worst = 0;
    for (int i = 0; i < 4; ++i) {
        const Corner &e = expected[size_t(i)];
        worst = std::max(worst, std::hypot(xy[i][0] + 0.5 - e.x, xy[i][1] + 0.5 - e.y));
    }
    return worst;
}

double BestCandidateError(const ::FrameCorners *candidates, int count, const std::array<Corner, 4> &expected) {
    double best = 1e18;
    for (int i = 0; i < count; ++i) best = std::min(best, WorstCornerError(candidates[i], expected));
    return best;
}

} // namespace dw::test
