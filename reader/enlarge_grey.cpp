/* 8-bit enlargement by 3/2 or 5/4 with a 9-tap interpolation filter, one pass across the
 * rows of the crop and one down the columns of its result.
 *
 * Each pass feeds the filter one sequence: the crop's rows one after another (horizontal),
 * or the columns one after another (vertical), the history starting at zero and running on
 * from one row or column into the next. The history at step s is elements s - 8 to s of
 * that sequence, so the passes read the taps straight from the image instead of pushing
 * samples and work a row of samples at a time; the horizontal pass does so on a transposed
 * copy of a stripe of rows. */
#include "reader/normalise.h"

#include <algorithm>
#include <new>
#include <vector>

namespace dw {
namespace {

/* coef3[m][p]: tap m (0 the oldest sample) of phase p; each phase sums to about 2/3 of 32768. */
constexpr int32_t kCoef3[9][3] = {
    {0, 0, -43},        {-176, -208, 116},    {768, 953, -293}, {-2539, -3247, 472}, {8720, 17507, 21299},
    {17507, 8720, 472}, {-3247, -2539, -293}, {953, 768, 116},  {-208, -176, -43},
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

/* The output gain: x 3/2 or x 5/4, clamped to a grey level. (3 s) / 2 and (3 s) >> 1 differ
 * only for negative s, which clamps to 0 either way. */
uint8_t Gain(int32_t s, int ratio) { return uint8_t(std::clamp(ratio == 3 ? (3 * s) >> 1 : (5 * s) >> 2, 0, 255)); }

/* One row of outputs from their filter sums, in a form the compiler vectorises. */
void GainRow(const int32_t *__restrict sums, uint8_t *__restrict dst, uint32_t width, int ratio) {
    if (ratio == 3) {
        for (uint32_t x = 0; x < width; ++x) dst[x] = uint8_t(std::clamp((3 * (sums[x] >> 15)) >> 1, 0, 255));
    } else {
        for (uint32_t x = 0; x < width; ++x) dst[x] = uint8_t(std::clamp((5 * (sums[x] >> 15)) >> 2, 0, 255));
    }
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

/* A block of `width` filter sequences side by side: sequence x, sample j at rows[j][x].
 * Sequence x is column `first + x` of the pass, and sample j < 8 of it reaches back into
 * the sequence before through element(global index). Writes output e of sequence x at
 * out[e * outStride + x] for e < outLength. The work is done a row of samples at a time,
 * which the compiler turns into vector code. */
template <typename Element>
void FilterBlock(const uint8_t *src, size_t srcStride, uint32_t width, int64_t length, int64_t first, int ratio,
                 int parity, const Element &element, uint8_t *out, size_t outStride, int64_t outLength,
                 int32_t *__restrict sums) {
    for (int64_t j = 0; j < length; ++j) {
        int phases[2];
        const int count = Emissions(ratio, j + parity, phases);
        const int64_t emitted = EmittedBefore(ratio, j + parity) - EmittedBefore(ratio, parity);
        for (int k = 0; k < count; ++k) {
            if (emitted + k >= outLength) continue;
            const int32_t *coef = Taps(ratio, phases[k]);
            uint8_t *dst = out + size_t(emitted + k) * outStride;
            if (j < 8) {
                /* the start of a sequence still holds the end of the one before */
                int32_t taps[9];
                for (uint32_t x = 0; x < width; ++x) {
                    for (int m = 0; m < 9; ++m) taps[m] = element((first + x) * length + j - 8 + m);
                    dst[x] = Gain(Filter(taps, coef), ratio);
                }
                continue;
            }
            std::fill(sums, sums + width, 1024);
            for (int m = 0; m < 9; ++m) {
                const uint8_t *__restrict row = src + size_t(j - 8 + m) * srcStride;
                /* 16-bit factors (every coefficient fits) let the product be a widening one */
                const int16_t c = int16_t(coef[m]);
                for (uint32_t x = 0; x < width; ++x) sums[x] += int32_t(int16_t(row[x])) * c;
            }
            GainRow(sums, dst, width, ratio);
        }
    }
}

/* Crop rows filtered at a time in the horizontal pass, through a transposed copy. */
constexpr uint32_t kStripe = 64;

} // namespace

int32_t EnlargeGreyRows(const PageView &in, const CropRegion &crop, int ratio, OwnedImage *out) {
    if (!in.pixels) return -1;
    if (in.bitsPerPixel != 8) return 0;
    const int64_t cropWidth = std::max<int64_t>(crop.right - crop.left, 0);
    const int64_t cropHeight = std::max<int64_t>(crop.bottom - crop.top, 0);
    const uint32_t width = uint32_t(std::min<int64_t>(cropWidth * ratio / (ratio - 1), 65536));
    if (int32_t r = Allocate(width, uint32_t(std::min<int64_t>(cropHeight, 65536)), ratio == 3 ? 0 : 7, out); r != 1)
        return r;
    /* The sequence is the crop's rows one after another: element s is crop row s / cropWidth,
     * column s % cropWidth; 0 before the start. */
    auto element = [&](int64_t s) -> int32_t {
        if (s < 0) return 0;
        return in.pixels[size_t(crop.top + s / cropWidth) * in.bytesPerLine + size_t(crop.left + s % cropWidth)];
    };
    std::vector<uint8_t> across, filtered;
    std::vector<int32_t> sums;
    try {
        across.resize(size_t(cropWidth) * kStripe);
        filtered.resize(size_t{width} * kStripe);
        sums.resize(kStripe);
    } catch (const std::bad_alloc &) {
        return -2;
    }
    /* 3/2 goes by the parity of the image column */
    const int parity = ratio == 3 ? int(crop.left % 2) : 0;
    for (int64_t r0 = 0; r0 < cropHeight; r0 += kStripe) {
        const uint32_t rows = uint32_t(std::min<int64_t>(kStripe, cropHeight - r0));
        /* crop rows r0 .. r0 + rows - 1 as columns */
        for (uint32_t r = 0; r < rows; ++r) {
            const uint8_t *src = in.pixels + size_t(crop.top + r0 + r) * in.bytesPerLine + size_t(crop.left);
            for (int64_t i = 0; i < cropWidth; ++i) across[size_t(i) * kStripe + r] = src[i];
        }
        FilterBlock(across.data(), kStripe, rows, cropWidth, r0, ratio, parity, element, filtered.data(), kStripe,
                    width, sums.data());
        for (uint32_t r = 0; r < rows; ++r) {
            uint8_t *dst = out->pixels.data() + size_t(r0 + r) * out->view.bytesPerLine;
            for (uint32_t e = 0; e < width; ++e) dst[e] = filtered[size_t{e} * kStripe + r];
        }
    }
    return 1;
}

int32_t EnlargeGreyColumns(const PageView &in, int ratio, OwnedImage *out) {
    if (!in.pixels) return -1;
    if (in.bitsPerPixel != 8) return 0;
    const uint32_t height = uint32_t(uint64_t{in.height} * ratio / (ratio - 1));
    if (int32_t r = Allocate(in.width, height, 7, out); r != 1) return r;
    const int64_t h = in.height;
    /* The sequence is the columns one after another: element s is column s / h, row s % h. */
    auto element = [&](int64_t s) -> int32_t {
        if (s < 0) return 0;
        return in.pixels[size_t(s % h) * in.bytesPerLine + size_t(s / h)];
    };
    std::vector<int32_t> sums;
    try {
        sums.resize(in.width);
    } catch (const std::bad_alloc &) {
        return -2;
    }
    FilterBlock(in.pixels, in.bytesPerLine, in.width, h, 0, ratio, 0, element, out->pixels.data(),
                out->view.bytesPerLine, height, sums.data());
    return 1;
}

} // namespace dw
