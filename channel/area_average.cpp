/*
 * Computes the scan as a separable area average: the weights with which print pixels fall on scan
 * pixels are worked out once per axis, then every print row is spread over the scan columns and
 * the result added to the scan rows it touches. Three ink rows slide down the page so that the
 * toner spread can see the neighbours above and below.
 */
#include "channel/area_average.h"

#include <algorithm>
#include <cmath>

namespace dw::channel {

namespace {

/* The part of scan pixel `cell` that print pixel p covers, for every pair that overlaps. */
struct Overlap {
    int64_t cell;
    float weight;
};

// With scale 0.4, print pixel 2 spans 0.8 to 1.2 and gives 0.2 to cell 0 and 0.2 to cell 1. Print
// pixels past the last cell get an empty list.
std::vector<std::vector<Overlap>> Overlaps(int64_t printCount, double scale, int64_t scanCount) {
    std::vector<std::vector<Overlap>> overlaps(static_cast<size_t>(printCount));
    for (int64_t p = 0; p < printCount; ++p) {
        const double from = double(p) * scale, to = double(p + 1) * scale;
        for (int64_t cell = int64_t(std::floor(from)); cell < to && cell < scanCount; ++cell) {
            const double part = std::min(to, double(cell + 1)) - std::max(from, double(cell));
            if (part > 0) overlaps[size_t(p)].push_back({cell, float(part)});
        }
    }
    return overlaps;
}

} // namespace

std::vector<float> AreaAverage(const PrintLayout &layout, const MonoBitmap &symbol, double scale, double gain,
                               int64_t scanWidth, int64_t scanHeight) {
    const auto columns = Overlaps(layout.width, scale, scanWidth);
    const auto rows = Overlaps(layout.height, scale, scanHeight);
    std::vector<float> scan(size_t(scanWidth * scanHeight), 0.0f);

    const size_t w = size_t(layout.width);
    std::vector<uint8_t> above(w), here(w), below(w);
    std::vector<float> coverage(w), sums(static_cast<size_t>(scanWidth));
    InkRow(layout, symbol, -1, above.data());
    InkRow(layout, symbol, 0, here.data());
    for (int64_t y = 0; y < layout.height; ++y) {
        InkRow(layout, symbol, y + 1, below.data());
        bool any = false;
        for (size_t x = 0; x < w; ++x) {
            float c = here[x];
            // With gain 0.3, two inked neighbours give 0.6; four would give 1.2, so the sum is
            // capped at 1.
            if (!here[x] && gain > 0) {
                const int inked = above[x] + below[x] + (x > 0 ? here[x - 1] : 0) + (x + 1 < w ? here[x + 1] : 0);
                c = float(std::min(1.0, gain * inked));
            }
            coverage[x] = c;
            any = any || c > 0;
        }
        if (any) {
            std::fill(sums.begin(), sums.end(), 0.0f);
            for (size_t x = 0; x < w; ++x)
                if (coverage[x] > 0)
                    for (const Overlap &o : columns[x]) sums[size_t(o.cell)] += coverage[x] * o.weight;
            for (const Overlap &o : rows[size_t(y)]) {
                float *out = scan.data() + size_t(o.cell * scanWidth);
                for (int64_t i = 0; i < scanWidth; ++i) out[i] += sums[size_t(i)] * o.weight;
            }
        }
        // After both swaps `above` holds row y and `here` row y + 1; `below` is a spare buffer
        // that the next round overwrites.
        std::swap(above, here);
        std::swap(here, below);
    }
    // Rounding in the float sums can carry a solid area just past 1.
    for (float &v : scan) v = std::clamp(v, 0.0f, 1.0f);
    return scan;
}

} // namespace dw::channel
