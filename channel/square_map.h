#pragma once
/* The perspective that takes the unit square's corners (0,0), (1,0), (1,1), (0,1) onto any
 * four points: where a point of a flat symbol lands in a photo, from where its corners
 * landed (PhotoResult::corners). */

namespace dw::channel {

struct PhotoPoint {
    double x, y;
};

class SquareMap {
public:
    explicit SquareMap(const double q[4][2]);
    /* The point (u, v) of the square, 0..1 across and down. */
    PhotoPoint At(double u, double v) const;

private:
    double a_, b_, c_, d_, e_, f_, g_, h_;
};

} // namespace dw::channel
