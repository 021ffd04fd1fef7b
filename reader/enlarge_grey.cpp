/* 8-bit enlargement by 3/2 or 5/4 with a 9-tap interpolation filter, one pass across the
 * rows of the crop and one down the columns of its result.
 *
 * Each pass feeds the filter one sequence: the crop's rows one after another (horizontal),
 * or the columns one after another (vertical), the history starting at zero and running on
 * from one row or column into the next. The history at step s is elements s - 8 to s of
 * that sequence, so the passes read the taps straight from the image instead of pushing
 * samples, and the vertical pass can work row by row. */
#include "reader/normalise.h"

#include <algorithm>
#include <new>
#include <vector>

namespace dw {
namespace {

/* coef3[m][p]: tap m (0 the oldest sample) of phase p; each phase sums to about 2/3 of 32768. */
constexpr int32_t kCoef3[9][3] = {
    {0, 0, -43},         {-176, -208, 116},   {768, 953, -293},   {-2539, -3247, 472}, {8720, 17507, 21299},
    {17507, 8720, 472},  {-3247, -2539, -293}, {953, 768, 116},   {-208, -176, -43},
};
/* coef5[m][p]: each phase sums to about 4/5 of 32768. */
constexpr int32_t kCoef5[9][5] = {
    {0, 0, 0, 0, 51},
    {-60, -194, -315, -334, -138},
    {317, 917, 1364, 1268, 351},
    {-1323, -3210, -4362, -3721, -566},
    {5094, 12353, 19578, 24908, 26870},
    {24908, 19578, 12353, 5094, -566},
    {-3721, -4362, -3210, -1323, 351},
    {1268, 1364, 917, 317, -138},
    {-334, -315, -194, -60, 51},
};

/* The output gain: x 3/2 or x 5/4, clamped to a grey level. */
uint8_t Gain(int32_t s, int ratio) {
    return uint8_t(std::clamp(ratio == 3 ? (3 * s) / 2 : (5 * s) >> 2, 0, 255));
}

/* The taps of one phase side by side. */
struct PhaseTaps {
    int32_t c[5][9];
};
template <int Phases>
constexpr PhaseTaps Transpose(const int32_t (&coef)[9][Phases]) {
    PhaseTaps t{};
    for (int p = 0; p < Phases; ++p)
        for (int m = 0; m < 9; ++m) t.c[p][m] = coef[m][p];
    return t;
}
constexpr PhaseTaps kTaps3 = Transpose(kCoef3), kTaps5 = Transpose(kCoef5);

const int32_t *Taps(int ratio, int phase) { return (ratio == 3 ? kTaps3 : kTaps5).c[phase]; }
int32_t Coef(int ratio, int m, int phase) { return Taps(ratio, phase)[m]; }

/* The phases a sample emits, in order, and how many. For 3/2 the parity of the sample's
 * index decides; for 5/4 the state that runs 0, 3, 2, 1 from the start of every row or
 * column, emitting o[0] and o[4] in state 0 (o[k] from phase 4 - k). */
int Emissions(int ratio, int64_t index, int phases[2]) {
    if (ratio == 3) {
        if (index % 2 == 0) return phases[0] = 2, phases[1] = 0, 2;
        return phases[0] = 1, 1;
    }
    switch (index % 4) {
    case 0: return phases[0] = 4, phases[1] = 0, 2;
    case 1: return phases[0] = 1, 1;
    case 2: return phases[0] = 2, 1;
    default: return phases[0] = 3, 1;
    }
}

/* Outputs emitted before sample j of a column (the vertical pass's output row). */
int64_t EmittedBefore(int ratio, int64_t j) {
    if (ratio == 3) return (j / 2) * 3 + (j % 2) * 2;
    static constexpr int kFirst[4] = {0, 2, 3, 4};
    return (j / 4) * 5 + kFirst[j % 4];
}

template <typename Sample>
int32_t Filter(const Sample *taps, const int32_t *coef) {
    int32_t sum = 1024;
    for (int m = 0; m < 9; ++m) sum += taps[m] * coef[m];
    return sum >> 15;
}

int32_t Allocate(uint32_t width, uint32_t height, uint32_t spareRows, OwnedImage *out) {
    const uint32_t stride = (width + 3) / 4 * 4;
    if (stride > 65535 || height > 65535) return -2; /* sizes of the request are 16-bit */
    try {
        out->pixels.assign(size_t{stride} * (height + spareRows), 0);
    } catch (const std::bad_alloc &) {
        return -2;
    }
    out->view = PageView{out->pixels.data(), stride, width, height, 8};
    return 1;
}

} // namespace

int32_t EnlargeGreyRows(const PageView &in, const CropRegion &crop, int ratio, OwnedImage *out) {
    if (!in.pixels) return -1;
    if (in.bitsPerPixel != 8) return 0;
    const int64_t cropWidth = std::max<int64_t>(crop.right - crop.left, 0);
    const int64_t cropHeight = std::max<int64_t>(crop.bottom - crop.top, 0);
    const uint32_t width = uint32_t(std::min<int64_t>(cropWidth * ratio / (ratio - 1), 65536));
    if (int32_t r = Allocate(width, uint32_t(std::min<int64_t>(cropHeight, 65536)), ratio == 3 ? 0 : 7, out); r != 1)
        return r;
    /* Element s of the sequence: crop row s / cropWidth, column s % cropWidth; 0 before the start. */
    auto element = [&](int64_t s) -> int32_t {
        if (s < 0) return 0;
        return in.pixels[size_t(crop.top + s / cropWidth) * in.bytesPerLine + size_t(crop.left + s % cropWidth)];
    };
    int32_t start[9];
    for (int64_t r = 0; r < cropHeight; ++r) {
        const uint8_t *src = in.pixels + size_t(crop.top + r) * in.bytesPerLine + size_t(crop.left);
        uint8_t *dst = out->pixels.data() + size_t(r) * out->view.bytesPerLine;
        uint32_t emitted = 0;
        for (int64_t i = 0; i < cropWidth; ++i) {
            int phases[2];
            /* 3/2 goes by the parity of the image column, 5/4 by the position in the row */
            const int count = Emissions(ratio, ratio == 3 ? crop.left + i : i, phases);
            for (int k = 0; k < count; ++k, ++emitted) {
                if (emitted >= width) continue;
                int32_t value;
                if (i >= 8) {
                    value = Filter(src + i - 8, Taps(ratio, phases[k]));
                } else {
                    for (int m = 0; m < 9; ++m) start[m] = element(r * cropWidth + i - 8 + m);
                    value = Filter(start, Taps(ratio, phases[k]));
                }
                dst[emitted] = Gain(value, ratio);
            }
        }
    }
    return 1;
}

int32_t EnlargeGreyColumns(const PageView &in, int ratio, OwnedImage *out) {
    if (!in.pixels) return -1;
    if (in.bitsPerPixel != 8) return 0;
    const uint32_t height = uint32_t(uint64_t{in.height} * ratio / (ratio - 1));
    if (int32_t r = Allocate(in.width, height, 7, out); r != 1) return r;
    const size_t stride = out->view.bytesPerLine;
    const int64_t h = in.height;
    /* Element s of the sequence: column s / h, row s % h; 0 before the start. */
    auto element = [&](int64_t s) -> int32_t {
        if (s < 0) return 0;
        return in.pixels[size_t(s % h) * in.bytesPerLine + size_t(s / h)];
    };
    for (int64_t j = 0; j < h; ++j) {
        int phases[2];
        const int count = Emissions(ratio, j, phases);
        const int64_t first = EmittedBefore(ratio, j);
        if (j >= 8) {
            /* rows j - 8 .. j of the same column: a row of outputs at a time */
            const uint8_t *rows[9];
            for (int m = 0; m < 9; ++m) rows[m] = in.pixels + size_t(j - 8 + m) * in.bytesPerLine;
            for (int k = 0; k < count; ++k) {
                if (first + k >= height) continue;
                const int32_t *coef = Taps(ratio, phases[k]);
                uint8_t *__restrict dst = out->pixels.data() + size_t(first + k) * stride;
                for (uint32_t x = 0; x < in.width; ++x) {
                    int32_t sum = 1024;
                    for (int m = 0; m < 9; ++m) sum += rows[m][x] * coef[m];
                    dst[x] = Gain(sum >> 15, ratio);
                }
            }
        } else {
            /* the top of a column still holds the bottom of the one before */
            int32_t taps[9];
            for (uint32_t x = 0; x < in.width; ++x) {
                for (int m = 0; m < 9; ++m) taps[m] = element(int64_t{x} * h + j - 8 + m);
                for (int k = 0; k < count; ++k)
                    if (first + k < height)
                        out->pixels[size_t(first + k) * stride + x] = Gain(Filter(taps, Taps(ratio, phases[k])), ratio);
            }
        }
    }
    return 1;
}

} // namespace dw
