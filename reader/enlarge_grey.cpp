/* 8-bit enlargement by 3/2 or 5/4 with a 9-tap interpolation filter, one pass across the
 * rows of the crop and one down the columns of its result. */
#include "reader/normalise.h"

#include <algorithm>
#include <new>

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

/* The last nine input samples, carried from one row (or column) to the next in a pass. */
class Filter {
public:
    void Push(uint8_t v) {
        for (int m = 0; m < 8; ++m) history_[m] = history_[m + 1];
        history_[8] = v;
    }
    int32_t Phase3(int p) const { return Apply(p, kCoef3); }
    int32_t Phase5(int p) const { return Apply(p, kCoef5); }

private:
    template <int Phases>
    int32_t Apply(int p, const int32_t (&coef)[9][Phases]) const {
        int32_t sum = 1024;
        for (int m = 0; m < 9; ++m) sum += history_[m] * coef[m][p];
        return sum >> 15;
    }
    int16_t history_[9] = {};
};

uint8_t Gain3(int32_t s) { return uint8_t(std::clamp((3 * s) / 2, 0, 255)); }
uint8_t Gain5(int32_t s) { return uint8_t(std::clamp((5 * s) >> 2, 0, 255)); }

/* Emits the outputs of one pushed sample at positions *at, *at + step, ... below limit;
 * the outputs past the end of a row or column are dropped. */
class Emitter {
public:
    Emitter(uint8_t *start, size_t step, uint32_t limit) : at_(start), step_(step), limit_(limit) {}
    void Emit(uint8_t v) {
        if (count_ < limit_) *at_ = v, at_ += step_;
        ++count_;
    }

private:
    uint8_t *at_;
    size_t step_;
    uint32_t limit_, count_ = 0;
};

/* Pushes one sample and emits its outputs. parity: the sample's column or row index;
 * phase: the 5/4 state, 0, 3, 2, 1 in turn. */
void Step(Filter &filter, uint8_t v, int ratio, int64_t parity, int *phase, Emitter &emit) {
    filter.Push(v);
    if (ratio == 3) {
        if (parity % 2 == 0) {
            emit.Emit(Gain3(filter.Phase3(2)));
            emit.Emit(Gain3(filter.Phase3(0)));
        } else {
            emit.Emit(Gain3(filter.Phase3(1)));
        }
        return;
    }
    int idx = *phase;
    for (; idx < 5; idx += 4) emit.Emit(Gain5(filter.Phase5(4 - idx)));
    *phase = idx - 5;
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
    Filter filter;
    for (int64_t row = crop.top; row < crop.bottom; ++row) {
        const uint8_t *src = in.pixels + size_t(row) * in.bytesPerLine;
        Emitter emit(out->pixels.data() + size_t(row - crop.top) * out->view.bytesPerLine, 1, width);
        int phase = 0;
        for (int64_t i = crop.left; i < crop.right; ++i) Step(filter, src[i], ratio, i, &phase, emit);
    }
    return 1;
}

int32_t EnlargeGreyColumns(const PageView &in, int ratio, OwnedImage *out) {
    if (!in.pixels) return -1;
    if (in.bitsPerPixel != 8) return 0;
    const uint32_t height = uint32_t(uint64_t{in.height} * ratio / (ratio - 1));
    if (int32_t r = Allocate(in.width, height, 7, out); r != 1) return r;
    const size_t stride = out->view.bytesPerLine;
    Filter filter;
    for (uint32_t c = 0; c < in.width; ++c) {
        Emitter emit(out->pixels.data() + c, stride, height);
        int phase = 0;
        for (uint32_t j = 0; j < in.height; ++j)
            Step(filter, in.pixels[size_t{j} * in.bytesPerLine + c], ratio, j, &phase, emit);
    }
    return 1;
}

} // namespace dw
