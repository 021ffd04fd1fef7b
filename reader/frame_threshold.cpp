/*
 * Maps a grid of points into the frame's quadrilateral, collects their grey levels in a histogram,
 * and derives the threshold from two of its percentiles.
 */
#include "reader/frame_threshold.h"

#include <algorithm>
#include <array>

namespace dw {

uint8_t InteriorThreshold(const PageView &page, const FrameCorners &f) {
    constexpr int kPoints = 64;
    std::array<uint32_t, 256> histogram{};
    uint32_t count = 0;
    for (int j = 0; j < kPoints; ++j)
        for (int i = 0; i < kPoints; ++i) {
            // The half step centres the points, so u and v run from 0.10625 to 0.89375.
            const double u = 0.1 + 0.8 * (i + 0.5) / kPoints, v = 0.1 + 0.8 * (j + 0.5) / kPoints;
            /* bilinear over the corners: top left, top right, bottom right, bottom left */
            const double x = (1 - v) * ((1 - u) * f.x0 + u * f.x1) + v * ((1 - u) * f.x3 + u * f.x2);
            const double y = (1 - v) * ((1 - u) * f.y0 + u * f.y1) + v * ((1 - u) * f.y3 + u * f.y2);
            if (x < 0 || y < 0 || x >= page.width || y >= page.height) continue;
            // Reads one byte per pixel, so the page must be 8-bit.
            ++histogram[page.pixels[size_t(y) * page.bytesPerLine + size_t(x)]];
            ++count;
        }
    // With every point off the page, the candidate's own threshold stands.
    if (count == 0) return f.threshold;
    const auto percentile = [&](uint32_t share) {
        uint32_t seen = 0;
        for (int level = 0; level < 256; ++level)
            if ((seen += histogram[size_t(level)]) * 100 >= share * count) return level;
        return 255;
    };
    // Halves round up: 40 and 201 give 121.
    return uint8_t((percentile(20) + percentile(80) + 1) / 2);
}

} // namespace dw
