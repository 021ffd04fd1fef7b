/*
 * Turns points and coverage pictures about the page centre. Backward undoes Forward by using the
 * transposed matrix. RotateCoverage walks the output pixels and looks up each one's source with
 * Backward, so the turned page has no holes.
 */
#include "channel/rotation.h"

#include <cmath>
#include <numbers>

namespace dw::channel {

PageRotation::PageRotation(double degrees, int64_t width, int64_t height)
    : cx(double(width) / 2), cy(double(height) / 2), cosine(std::cos(degrees * std::numbers::pi / 180)),
      sine(std::sin(degrees * std::numbers::pi / 180)) {}

// As y grows downward, a positive angle lifts points on the right: at 90 degrees one just right of
// the centre lands just above it.
void PageRotation::Forward(double x, double y, double *outX, double *outY) const {
    const double dx = x - cx, dy = y - cy;
    *outX = cx + dx * cosine + dy * sine;
    *outY = cy - dx * sine + dy * cosine;
}

void PageRotation::Backward(double x, double y, double *outX, double *outY) const {
    const double dx = x - cx, dy = y - cy;
    *outX = cx + dx * cosine - dy * sine;
    *outY = cy + dx * sine + dy * cosine;
}

std::vector<float> RotateCoverage(const std::vector<float> &coverage, int64_t width, int64_t height,
                                  const PageRotation &rotation) {
    // An angle of 0 gives exactly these values, so an unturned page skips resampling.
    if (rotation.sine == 0 && rotation.cosine == 1) return coverage;
    std::vector<float> out(coverage.size(), 0.0f);
    auto at = [&](int64_t x, int64_t y) -> float {
        return x < 0 || y < 0 || x >= width || y >= height ? 0.0f : coverage[size_t(y * width + x)];
    };
    for (int64_t j = 0; j < height; ++j)
        for (int64_t i = 0; i < width; ++i) {
            double sx, sy;
            rotation.Backward(double(i) + 0.5, double(j) + 0.5, &sx, &sy);
            /* Bilinear between the four pixel centres around the source point. */
            sx -= 0.5;
            sy -= 0.5;
            // Floor, not truncation: -0.25 must give cell -1 and weight 0.75, blending the edge
            // pixel with bare paper.
            const double fx = std::floor(sx), fy = std::floor(sy);
            const int64_t x0 = int64_t(fx), y0 = int64_t(fy);
            const float ax = float(sx - fx), ay = float(sy - fy);
            const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * ax;
            const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * ax;
            out[size_t(j * width + i)] = top + (bottom - top) * ay;
        }
    return out;
}

} // namespace dw::channel
