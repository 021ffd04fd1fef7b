#include "photo_truth.h"

#include "channel/square_map.h"

#include <algorithm>
#include <cmath>

namespace dw::test {
namespace {

/* The outlines' middle lies this many bitmap dots inside every edge of the bitmap. */
constexpr double kFrameDots = 15;

} // namespace

std::array<Corner, 4> ExpectedCorners(const double picture[4][2], int bitmapWidth, int bitmapHeight) {
    const channel::SquareMap map(picture);
    auto at = [&](double u, double v) {
        const channel::PhotoPoint p = map.At(u, v);
        return Corner{p.x, p.y};
    };
    const double l = kFrameDots / bitmapWidth, r = 1 - l, t = kFrameDots / bitmapHeight, b = 1 - t;
    std::array<Corner, 4> c = {at(l, t), at(r, t), at(r, b), at(l, b)};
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
