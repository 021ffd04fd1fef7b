/* Sampling one read unit: 8 x 8 cells, one bit each, through the polarity table. */
#include "reader/sampler.h"

#include <algorithm>

namespace dw {

void Sampler::SampleUnit(int64_t x0, int64_t y0, uint8_t b[8]) const {
    const RowTable &rows = *in_.rows;
    const bool oneBit = in_.page->bitsPerPixel == 1;
    const int64_t xMax = std::max<int64_t>(g_.width - 8, 0), yMax = g_.height - 1;
    const uint8_t threshold = frame_.threshold;
    for (int k = 0; k < 8; ++k) {
        unsigned bits = 0;
        for (int j = 0; j < 8; ++j) {
            int64_t y = std::clamp<int64_t>(y0 + g_.yoff[k] - g_.skewX[j], 0, yMax);
            int64_t x = std::clamp<int64_t>(x0 + g_.xoff[j] + g_.skewY[k], 0, xMax);
            if (in_.virtualEnlargement) {
                /* The pixel a 3/2 enlargement by repetition would have put at (x, y). */
                x = (x / 3) * 2 + (x % 3 > 0);
                y = (y / 3) * 2 + (y % 3 > 0);
            }
            const uint8_t *row = rows[size_t(y)];
            const unsigned bit = oneBit ? (row[x >> 3] >> (7 - (x & 7))) & 1u : row[x] > threshold;
            bits = (bits << 1) | bit;
        }
        b[k] = in_.polarity[bits];
    }
}

} // namespace dw
