/* Cells meet on a grid: the size of the grey steps repeats at the cell pitch, whatever the
 * cells hold, so the autocorrelation of the steps peaks at the pitch and its multiples.
 * Blur spreads each step over a few pixels, which gives the small lags a peak of their own;
 * the pitch is the first peak after that one falls away that comes within 70 % of the
 * highest later peak, so that a multiple is not taken for the pitch. Dot gain widens black
 * cells and narrows white ones, which splits the peak at one cell between its neighbours
 * while the one at two cells stays whole: the first peak stands lower than the later ones. */
#include "reader/cell_pitch.h"

#include <algorithm>
#include <cstdlib>

namespace dw {
namespace {

constexpr int kMostLag = 24;
constexpr uint32_t kWindow = 64; /* pixels along each line of the window */
constexpr uint32_t kLines = 16;  /* lines of the window, 2 pixels apart */

uint8_t Grey(const PageView &page, uint32_t x, uint32_t y) {
    const uint8_t *row = page.pixels + size_t{y} * page.bytesPerLine;
    if (page.bitsPerPixel == 8) return row[x];
    return ((row[x / 8] >> (7 - x % 8)) & 1u) ? 255 : 0;
}

/* Adds the autocorrelation of the steps along one line of kWindow pixels. A line's sum at
 * one lag is at most 63 x 255 x 255, so it is summed in 32 unsigned bits, which vectorise. */
template <class At>
void AddLine(At at, int64_t sums[kMostLag + 1]) {
    uint32_t steps[kWindow - 1];
    for (uint32_t i = 0; i + 1 < kWindow; ++i) steps[i] = uint32_t(std::abs(int32_t{at(i + 1)} - int32_t{at(i)}));
    for (int lag = 0; lag <= kMostLag; ++lag) {
        uint32_t s = 0;
        for (uint32_t i = 0; i + uint32_t(lag) + 1 < kWindow; ++i) s += steps[i] * steps[i + uint32_t(lag)];
        sums[lag] += int64_t{s} * 1024 / int64_t(kWindow - 1 - uint32_t(lag));
    }
}

/* The pitch in tenths from the summed autocorrelation, or 0. */
int32_t PitchFrom(const int64_t a[kMostLag + 1]) {
    int fall = 1;
    while (fall < kMostLag && a[fall + 1] < a[fall]) ++fall;
    if (fall >= kMostLag) return 0;
    int64_t highest = 0;
    for (int lag = fall + 1; lag < kMostLag; ++lag) highest = std::max(highest, a[lag]);
    /* a repeat stands above the trough it follows */
    if (highest <= a[fall] + (a[0] - a[fall]) / 16) return 0;
    for (int lag = fall + 1; lag < kMostLag; ++lag) {
        if (a[lag] < a[lag - 1] || a[lag] < a[lag + 1] || a[lag] * 10 < highest * 7) continue;
        /* the peak's vertex of a parabola through it and its neighbours, in tenths */
        const int64_t left = a[lag - 1], mid = a[lag], right = a[lag + 1];
        const int64_t curve = left - 2 * mid + right;
        const int64_t shift = curve < 0 ? (left - right) * 5 / curve : 0;
        return int32_t(lag * 10 + std::clamp<int64_t>(shift, -5, 5));
    }
    return 0;
}

} // namespace

int32_t CellPitchTenths(const PageView &page, const TilePlace *places, int count, uint32_t scale) {
    int64_t sums[kMostLag + 1] = {};
    int used = 0;
    const uint32_t side = kWindow * scale;
    /* the rounded mean of the scale x scale block at (x, y) */
    auto mean = [&](uint32_t x, uint32_t y) {
        if (scale == 1) return Grey(page, x, y);
        uint32_t sum = 0;
        for (uint32_t j = 0; j < scale; ++j)
            for (uint32_t i = 0; i < scale; ++i) sum += Grey(page, x + i, y + j);
        return uint8_t((sum + scale * scale / 2) / (scale * scale));
    };
    for (int k = 0; k < count; ++k) {
        if (page.width < side || page.height < side) break;
        const uint32_t x = std::min(places[k].x, page.width - side);
        const uint32_t y = std::min(places[k].y, page.height - side);
        for (uint32_t line = 0; line < kLines; ++line) {
            const uint32_t along = 2 * line * scale;
            AddLine([&](uint32_t i) { return mean(x + i * scale, y + along); }, sums);
            AddLine([&](uint32_t i) { return mean(x + along, y + i * scale); }, sums);
        }
        ++used;
    }
    return used ? PitchFrom(sums) * int32_t(scale) : 0;
}

} // namespace dw
