/* Sampling one read unit: 8 x 8 cells, one bit each, through the polarity table. */
#include "reader/sampler.h"

#include <algorithm>
#include <cstring>

namespace dw {

/* The depth of the image and the enlargement are fixed for a read: each of the four
 * combinations is its own loop, with nothing left to decide per sample. A unit wholly inside
 * the image needs no clamps, which is all but the units at its border. */
template <bool kOneBit, bool kVirtual>
void Sampler::SampleUnitAs(int64_t x0, int64_t y0, uint8_t b[8]) const {
    const RowTable &rows = *in_.rows;
    const int64_t xMax = std::max<int64_t>(g_.width - 8, 0), yMax = g_.height - 1;
    const uint8_t threshold = frame_.threshold;
    const UnitOffsets &c = cells_;
    auto bitAt = [&](int64_t x, int64_t y) -> unsigned {
        const uint8_t *row;
        if constexpr (kVirtual)
            row = rowOf_[size_t(y)], x = columnOf_[size_t(x)];
        else
            row = rows[size_t(y)];
        if constexpr (kOneBit)
            return (row[x >> 3] >> (7 - (x & 7))) & 1u;
        else
            return row[x] > threshold;
    };
    uint8_t unit[8]; /* local, so that the stores do not make the compiler reload the geometry */
    if (x0 + c.minX >= 0 && x0 + c.maxX <= xMax && y0 + c.minY >= 0 && y0 + c.maxY <= yMax) {
        for (int k = 0; k < 8; ++k) {
            unsigned bits = 0;
            for (int j = 0; j < 8; ++j) bits = (bits << 1) | bitAt(x0 + c.dx[k * 8 + j], y0 + c.dy[k * 8 + j]);
            unit[k] = in_.polarity[bits];
        }
    } else {
        for (int k = 0; k < 8; ++k) {
            unsigned bits = 0;
            for (int j = 0; j < 8; ++j)
                bits = (bits << 1) | bitAt(std::clamp<int64_t>(x0 + c.dx[k * 8 + j], 0, xMax),
                                           std::clamp<int64_t>(y0 + c.dy[k * 8 + j], 0, yMax));
            unit[k] = in_.polarity[bits];
        }
    }
    std::memcpy(b, unit, 8);
}

/* The same unit on a level rectangle: every cell is mapped into the image and clamped there;
 * a grey cell is read between the four pixels around where it lands (a 1-bit one at the
 * nearest), so that cells of two or three pixels are read at their centres. */
template <bool kOneBit, bool kVirtual>
void Sampler::SampleMappedUnitAs(int64_t x0, int64_t y0, uint8_t b[8]) const {
    const RowTable &rows = *in_.rows;
    const int64_t xMax = std::max<int64_t>(g_.width - 8, 0), yMax = g_.height - 1;
    const uint32_t threshold = uint32_t{frame_.threshold} << 16;
    const UnitOffsets &c = cells_;
    const int64_t u0 = x0 - map_.x0, v0 = y0 - map_.y0;
    auto rowAt = [&](int64_t y) { return kVirtual ? rowOf_[size_t(y)] : rows[size_t(y)]; };
    auto column = [&](int64_t x) { return kVirtual ? int64_t{columnOf_[size_t(x)]} : x; };
    uint8_t unit[8];
    for (int k = 0; k < 8; ++k) {
        unsigned bits = 0;
        for (int j = 0; j < 8; ++j) {
            int64_t x, y;
            int32_t fx, fy;
            map_.Map(u0 + c.dx[k * 8 + j], v0 + c.dy[k * 8 + j], &x, &y, &fx, &fy);
            if constexpr (kOneBit) {
                const int64_t cx = column(std::clamp<int64_t>(x + (fx >= 128), 0, xMax));
                const uint8_t *row = rowAt(std::clamp<int64_t>(y + (fy >= 128), 0, yMax));
                bits = (bits << 1) | ((row[cx >> 3] >> (7 - (cx & 7))) & 1u);
            } else {
                const int64_t xa = column(std::clamp<int64_t>(x, 0, xMax));
                const int64_t xb = column(std::clamp<int64_t>(x + 1, 0, xMax));
                const uint8_t *ra = rowAt(std::clamp<int64_t>(y, 0, yMax));
                const uint8_t *rb = rowAt(std::clamp<int64_t>(y + 1, 0, yMax));
                const uint32_t wx = uint32_t(fx), wy = uint32_t(fy);
                const uint32_t upper = ra[xa] * (256 - wx) + ra[xb] * wx, lower = rb[xa] * (256 - wx) + rb[xb] * wx;
                bits = (bits << 1) | unsigned(upper * (256 - wy) + lower * wy > threshold);
            }
        }
        unit[k] = in_.polarity[bits];
    }
    std::memcpy(b, unit, 8);
}

void Sampler::SampleUnit(int64_t x0, int64_t y0, uint8_t b[8]) const {
    const bool oneBit = in_.page->bitsPerPixel == 1;
    if (projective_) {
        if (oneBit)
            in_.virtualEnlargement ? SampleMappedUnitAs<true, true>(x0, y0, b)
                                   : SampleMappedUnitAs<true, false>(x0, y0, b);
        else
            in_.virtualEnlargement ? SampleMappedUnitAs<false, true>(x0, y0, b)
                                   : SampleMappedUnitAs<false, false>(x0, y0, b);
        return;
    }
    if (oneBit)
        in_.virtualEnlargement ? SampleUnitAs<true, true>(x0, y0, b) : SampleUnitAs<true, false>(x0, y0, b);
    else
        in_.virtualEnlargement ? SampleUnitAs<false, true>(x0, y0, b) : SampleUnitAs<false, false>(x0, y0, b);
}

} // namespace dw
