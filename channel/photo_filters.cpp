/*
 * Blurs and sharpens a plane in place. Each blur builds a map from pixel offsets to weights,
 * Normalised scales the weights to sum to one so that flat areas keep their level, and Convolve
 * applies them; Sharpen builds on GaussianBlur. A size that is zero, negative or NaN leaves the
 * plane untouched.
 */
#include "channel/photo_filters.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>

namespace dw::channel {

namespace {

struct Tap {
    int64_t dx, dy;
    float weight;
};

// Repeats the edge pixel: with n = 10, index -2 becomes 0 and 12 becomes 9. It needs n >= 1.
int64_t Clamp(int64_t i, int64_t n) { return std::clamp<int64_t>(i, 0, n - 1); }

/* out(x, y) = sum of weight * in(x + dx, y + dy) over the taps. */
void Convolve(Plane &plane, const std::vector<Tap> &taps) {
    const int64_t w = plane.width, h = plane.height;
    // Starts at zero and collects the sums apart from the input, whose pixels are still needed by
    // their neighbours.
    Plane out(w, h);
    for (int64_t y = 0; y < h; ++y) {
        float *to = &out.At(0, y);
        for (const Tap &tap : taps) {
            const float *from = &plane.At(0, Clamp(y + tap.dy, h));
            // Splits the row so that only pixels whose source falls outside it pay for clamping.
            // For w = 10, dx = -3 gives the direct range 3 to 9, and dx = 3 gives 0 to 6.
            const int64_t begin = std::clamp<int64_t>(-tap.dx, 0, w), end = std::clamp<int64_t>(w - tap.dx, 0, w);
            for (int64_t x = 0; x < begin; ++x) to[x] += tap.weight * from[Clamp(x + tap.dx, w)];
            for (int64_t x = begin; x < end; ++x) to[x] += tap.weight * from[x + tap.dx];
            for (int64_t x = std::max(begin, end); x < w; ++x) to[x] += tap.weight * from[Clamp(x + tap.dx, w)];
        }
    }
    plane = std::move(out);
}

std::vector<Tap> Normalised(const std::map<std::pair<int64_t, int64_t>, double> &weights) {
    double total = 0;
    for (const auto &entry : weights) total += entry.second;
    std::vector<Tap> taps;
    // Drops the zero weights that bilinear sharing can leave.
    for (const auto &[offset, weight] : weights)
        if (weight > 0) taps.push_back({offset.first, offset.second, float(weight / total)});
    return taps;
}

} // namespace

void GaussianBlur(Plane &plane, double sigma) {
    if (!(sigma > 0)) return;
    // Beyond three sigma the weights are negligible. Sigma 0.7 reaches 3 pixels, so two passes of
    // 7 taps replace one of 49.
    const int64_t reach = int64_t(std::ceil(3 * sigma));
    std::map<std::pair<int64_t, int64_t>, double> row, column;
    for (int64_t d = -reach; d <= reach; ++d) {
        const double g = std::exp(-double(d * d) / (2 * sigma * sigma));
        row[{d, 0}] = g;
        column[{0, d}] = g;
    }
    Convolve(plane, Normalised(row));
    Convolve(plane, Normalised(column));
}

void DiscBlur(Plane &plane, double radius) {
    if (!(radius > 0)) return;
    /* Each pixel's share of the disc, from 8 x 8 points inside it. */
    constexpr int kPoints = 8;
    const int64_t reach = int64_t(std::ceil(radius));
    std::map<std::pair<int64_t, int64_t>, double> weights;
    for (int64_t dy = -reach; dy <= reach; ++dy)
        for (int64_t dx = -reach; dx <= reach; ++dx) {
            int inside = 0;
            for (int j = 0; j < kPoints; ++j)
                for (int i = 0; i < kPoints; ++i)
                    inside += std::hypot(double(dx) - 0.5 + (i + 0.5) / kPoints,
                                         double(dy) - 0.5 + (j + 0.5) / kPoints) <= radius;
            if (inside > 0) weights[{dx, dy}] = inside;
        }
    // The nearest points lie 1/16 pixel off in x and y, so a radius below about 0.088 finds none.
    if (weights.empty()) weights[{0, 0}] = 1; /* a disc smaller than any point of the grid */
    Convolve(plane, Normalised(weights));
}

void MotionBlur(Plane &plane, double length, double degrees) {
    if (!(length > 0)) return;
    // The sine is negated because rows grow downwards while the angle runs counter-clockwise.
    const double a = degrees * std::numbers::pi / 180, ux = std::cos(a), uy = -std::sin(a);
    /* Points a quarter pixel apart along the path, each shared bilinearly by its four pixels. */
    const int steps = std::max(2, int(std::ceil(length * 4)));
    std::map<std::pair<int64_t, int64_t>, double> weights;
    for (int s = 0; s <= steps; ++s) {
        // The path is centred on the pixel, so the blur does not shift the picture.
        const double t = (double(s) / steps - 0.5) * length, x = t * ux, y = t * uy;
        // Floor keeps the fractions in [0, 1) for negative positions too: x = -0.25 gives pixel -1
        // a share of 0.25 and pixel 0 a share of 0.75.
        const double fx = std::floor(x), fy = std::floor(y), rx = x - fx, ry = y - fy;
        const int64_t ix = int64_t(fx), iy = int64_t(fy);
        weights[{ix, iy}] += (1 - rx) * (1 - ry);
        weights[{ix + 1, iy}] += rx * (1 - ry);
        weights[{ix, iy + 1}] += (1 - rx) * ry;
        weights[{ix + 1, iy + 1}] += rx * ry;
    }
    Convolve(plane, Normalised(weights));
}

void Sharpen(Plane &plane, double amount, double sigma) {
    if (!(amount > 0) || !(sigma > 0)) return;
    // A copy, as the blur overwrites its input. A value of 100 over a blurred 80 becomes 110 at
    // amount 0.5; nothing is clamped here.
    Plane blurred = plane;
    GaussianBlur(blurred, sigma);
    for (size_t i = 0; i < plane.values.size(); ++i)
        plane.values[i] += float(amount) * (plane.values[i] - blurred.values[i]);
}

} // namespace dw::channel
