/* Bands and the read driver. A band covers two line groups and holds one read unit per
 * column; the next band starts one line group lower, so every group is read twice. */
#include "reader/sampler.h"
#include "reader/unit_decision.h"

#include <algorithm>

namespace dw {

int32_t Sampler::Band(int32_t f) {
    const int32_t n = chars_;
    if (std::max(t_.yCur, t_.yStart) + g_.group > g_.reachY) return -3;
    t_.band = f;
    if (t_.lineGood) {
        /* Re-measure the drop across the band and the pitch from the previous band. */
        const int64_t drop = t_.yCur - t_.yStart;
        SetColumnDrops(drop * 10000 / (n - 1));
        g_.lineShift = drop * g_.group * 10000 / (int64_t{n} * g_.unit * 3);
        g_.pitch = (t_.xCur - t_.xStart) * 10000 / n;
    }
    if (f > 0) {
        if (t_.refLine == f - 3)
            t_.xStart -= g_.dcol[0] / 2;
        else
            t_.xStart = t_.xRef - ToPixels((f - t_.refLine) * g_.lineShift, g_.lineShift <= 0);
    }
    t_.xCur = t_.xStart;
    t_.xLast = t_.xCur;
    t_.yCur = t_.yStart + g_.group;

    const bool firstFound = DecideUnit(63) == 1;
    t_.firstMissed = !firstFound;
    if (firstFound) {
        ++t_.clean;
        t_.refLine = f;
        t_.xRef = t_.xCur;
    } else {
        t_.extent = 63;
    }
    if (OutOfReach(n - 1)) return kOutOfReach; /* with the unit just decided counted */
    t_.xStart = t_.xCur;
    t_.yStart = t_.yCur;
    t_.xCur += g_.unit;
    t_.yCur += g_.dcol[0];
    ++t_.pos;

    for (int32_t i = 1; i < n; ++i) {
        if (DecideUnit(t_.extent) == 1) {
            ++t_.clean;
            t_.extent = 30;
            if (t_.firstMissed && i <= 5) {
                /* The band's start measured back from the first unit found. */
                int64_t drop = 0;
                for (int32_t c = 0; c < i; ++c) drop += g_.dcol[c];
                t_.yStart = t_.yCur - drop;
                t_.firstMissed = false;
                if (t_.refLine == 0) {
                    t_.xRef = t_.xCur - ToPixels(g_.pitch * i, false);
                    t_.refLine = f;
                }
            }
        } else if (i > 5) {
            t_.extent = 30;
        }
        if (OutOfReach(n - 1 - i)) return kOutOfReach;
        t_.xCur += g_.unit;
        t_.yCur += g_.dcol[i];
        ++t_.pos;
    }

    const bool line0 = RowCheck(in_.status + t_.pos - n, uint32_t(n));
    const bool line1 = RowCheck(in_.status + t_.pos, uint32_t(n));
    t_.lineGood = line0;
    t_.pos += 2 * uint32_t(n);
    return line0 && line1 ? 1 : -3;
}

/* A trial reads bands 0, 3 and 6 at most, and ends after the first whose clean units bring
 * its count above 4: when it goes on, it holds 4 at most and each later band adds one unit
 * a column at most. */
bool Sampler::OutOfReach(int32_t left) const {
    if (!in_.trial || in_.need <= 0) return false;
    const int32_t bandsAfter = t_.band == 0 ? 2 : t_.band == 3 ? 1 : 0;
    const int32_t best = std::max(t_.clean + left, bandsAfter > 0 ? 4 + bandsAfter * chars_ : 0);
    return best < in_.need;
}

/* The pitch between two bands found is that of the symbol's lines; from the frame's top edge
 * it is off by however far from a line group that edge lies, as it does when a band cut it. */
int64_t Sampler::FrameLines100() const {
    const int64_t height = int64_t{frame_.bl.y} - frame_.tl.y;
    const int64_t lines = lastFix_.line - firstFix_.line, distance = lastFix_.y - firstFix_.y;
    if (firstFix_.line >= 0 && lines >= 24 && distance > 0) return height * lines * 100 / distance;
    if (travel_.distance <= 0) return 0;
    return height * travel_.lines * 100 / travel_.distance;
}

int32_t Sampler::Read(int32_t chars, int32_t *lines) {
    if (int32_t r = SetUp(chars, *lines); r != 1) return r;
    const ReadFrame &f = frame_;
    const int64_t n = chars_;
    for (int32_t band = 0; band < lines_ - 3 && (band + 6) * n <= in_.capacity; band += 3) {
        const int32_t result = Band(band);
        if (result != kOutOfReach && !t_.firstMissed) {
            lastFix_ = {band, t_.yStart};
            if (firstFix_.line < 0) firstFix_ = lastFix_;
        }
        if (result == kOutOfReach || (in_.trial && (t_.clean > 4 || band > 3))) return t_.clean;
        if (band > 3 && t_.yStart != f.tl.y) {
            /* Lines re-estimated from how far down the symbol this band started. */
            const int64_t travelled = t_.yStart - f.tl.y;
            travel_ = {travelled, band};
            const int64_t u = ((int64_t{f.bl.y} - f.tl.y) * band / travelled + 12) / 24;
            if (in_.fixedLines == 0) lines_ = u > 0 ? int32_t(std::min<int64_t>(24 * u, LineCap())) : 24;
            if (band > 20) {
                for (int k = 0; k < 9; ++k) g_.yoff[k] = k * 3 * travelled / (4 * int64_t{band});
                SetSkew();
            }
        }
        if (!in_.trial && in_.progress) {
            in_.progress->Raise(DW_EV_GEOMETRY, chars_, lines_);
            if (in_.progress->Stops(DW_EV_READ_BAND, result, band)) return DW_ERR_CANCELLED;
        }
    }
    if (in_.trial) return t_.clean;
    *lines = lines_;
    return 1;
}

} // namespace dw
