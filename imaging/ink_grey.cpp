/*
 * Keeps a histogram of samples for luma and each colour channel, from which Choose picks the one
 * with the widest gap between paper and ink.
 */
#include "imaging/ink_grey.h"

namespace dw {

namespace {

/* The level below which `share` of the samples lie (share in thousandths). */
int Percentile(const uint64_t (&counts)[256], uint64_t samples, uint64_t thousandths) {
    // Of 1000 samples, 5 thousandths give rank 5, so the level of the sixth darkest is returned.
    const uint64_t rank = samples * thousandths / 1000;
    uint64_t seen = 0;
    for (int v = 0; v < 256; ++v) {
        seen += counts[v];
        if (seen > rank) return v;
    }
    return 255;
}

} // namespace

void InkContrast::Add(unsigned r, unsigned g, unsigned b) {
    ++counts_[0][Luma(r, g, b)];
    ++counts_[1][r & 255];
    ++counts_[2][g & 255];
    ++counts_[3][b & 255];
    ++samples_;
}

GreyFrom InkContrast::Choose() const {
    if (samples_ == 0) return GreyFrom::kLuma;
    int contrast[4];
    for (int c = 0; c < 4; ++c)
        contrast[c] = Percentile(counts_[c], samples_, 500) - Percentile(counts_[c], samples_, 5);
    int best = 0;
    // With a luma contrast of 100 a channel needs 125; on a tie the earlier channel stays.
    for (int c = 1; c < 4; ++c)
        if (4 * contrast[c] >= 5 * contrast[0] && contrast[c] > contrast[best]) best = c;
    return static_cast<GreyFrom>(best);
}

} // namespace dw
