/* Sampling one read unit: 8 x 8 cells, one bit each, through the polarity table. */
#include "reader/sampler.h"

#include <algorithm>

namespace dw {

namespace {

/* The pixel a 3/2 enlargement by repetition would have put at v. */
inline int64_t Repeated(int64_t v) { return (v / 3) * 2 + (v % 3 > 0); }

} // namespace

/* The depth of the image and the enlargement are fixed for a read: each of the four
 * combinations is its own loop, with nothing left to decide per sample. */
template <bool kOneBit, bool kVirtual>
void Sampler::SampleUnitAs(int64_t x0, int64_t y0, uint8_t b[8]) const {
    const RowTable &rows = *in_.rows;
    const int64_t xMax = std::max<int64_t>(g_.width - 8, 0), yMax = g_.height - 1;
    const uint8_t threshold = frame_.threshold;
    for (int k = 0; k < 8; ++k) {
        unsigned bits = 0;
        for (int j = 0; j < 8; ++j) {
            int64_t y = std::clamp<int64_t>(y0 + g_.yoff[k] - g_.skewX[j], 0, yMax);
            int64_t x = std::clamp<int64_t>(x0 + g_.xoff[j] + g_.skewY[k], 0, xMax);
            if constexpr (kVirtual) x = Repeated(x), y = Repeated(y);
            const uint8_t *row = rows[size_t(y)];
            unsigned bit;
            if constexpr (kOneBit) bit = (row[x >> 3] >> (7 - (x & 7))) & 1u;
            else bit = row[x] > threshold;
            bits = (bits << 1) | bit;
        }
        b[k] = in_.polarity[bits];
    }
}

void Sampler::SampleUnit(int64_t x0, int64_t y0, uint8_t b[8]) const {
    const bool oneBit = in_.page->bitsPerPixel == 1;
    if (oneBit) in_.virtualEnlargement ? SampleUnitAs<true, true>(x0, y0, b) : SampleUnitAs<true, false>(x0, y0, b);
    else in_.virtualEnlargement ? SampleUnitAs<false, true>(x0, y0, b) : SampleUnitAs<false, false>(x0, y0, b);
}

} // namespace dw
