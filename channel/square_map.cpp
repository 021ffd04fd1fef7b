/*
 * Solves the perspective's coefficients once in the constructor, so that At needs only one
 * division point for each coordinate pair.
 */
#include "channel/square_map.h"

namespace dw::channel {

SquareMap::SquareMap(const double q[4][2]) {
    const double x0 = q[0][0], y0 = q[0][1], x1 = q[1][0], y1 = q[1][1];
    const double x2 = q[2][0], y2 = q[2][1], x3 = q[3][0], y3 = q[3][1];
    const double sx = x0 - x1 + x2 - x3, sy = y0 - y1 + y2 - y3;
    const double dx1 = x1 - x2, dx2 = x3 - x2, dy1 = y1 - y2, dy2 = y3 - y2;
    // Zero if corners 1, 2 and 3 lie on one line, so they must not.
    const double den = dx1 * dy2 - dx2 * dy1;
    // For a parallelogram sx and sy are 0, and the map becomes affine.
    g_ = (sx * dy2 - dx2 * sy) / den;
    h_ = (dx1 * sy - sx * dy1) / den;
    a_ = x1 - x0 + g_ * x1, b_ = x3 - x0 + h_ * x3, c_ = x0;
    d_ = y1 - y0 + g_ * y1, e_ = y3 - y0 + h_ * y3, f_ = y0;
}

PhotoPoint SquareMap::At(double u, double v) const {
    const double w = g_ * u + h_ * v + 1;
    return {(a_ * u + b_ * v + c_) / w, (d_ * u + e_ * v + f_) / w};
}

} // namespace dw::channel
