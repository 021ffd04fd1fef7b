/* The line count of a frame seen in perspective, probed on the first band. The frame's sides
 * do not keep the symbol's proportions, and lines judged from them can be a sixth off or
 * more: the lower line group of every band then falls on the wrong cell rows and no unit is
 * clean, so the read never finds a unit to follow. */
#include "reader/sampler.h"

#include <algorithm>
#include <cstring>

namespace dw {

int32_t Sampler::ProbeBand(int32_t units) {
    t_.band = 0;
    t_.xCur = t_.xStart;
    t_.yCur = t_.yStart + g_.group;
    int32_t clean = 0;
    for (int32_t i = 0; i < units; ++i) {
        clean += DecideUnit(i == 0 ? kAttempts : 30) == 1;
        t_.xCur += g_.unit;
        t_.yCur += g_.dcol[i];
        ++t_.pos;
    }
    return clean;
}

/* Counts from two thirds to three halves of the estimate (and one step of 24 either way at
 * least: the estimate is rounded to 24 and a small symbol's can be a third off), nearest first;
 * a count whose units are all clean ends the probe, and the nearer count wins a tie. */
int32_t Sampler::ProbeLines() {
    constexpr int32_t kProbeUnits = 12;
    const int32_t estimate = lines_, units = std::min(kProbeUnits, chars_);
    const int32_t lowest = std::max(24, std::min(estimate - 24, estimate * 2 / 3));
    const int32_t wide = std::max(estimate + 24, estimate * 3 / 2);
    const int32_t highest = in_.trial ? wide : std::min(wide, LineCap());
    const int32_t need = in_.need;
    in_.need = 0;
    int32_t best = estimate, bestClean = -1;
    for (int32_t k = 0; bestClean < units; ++k) {
        /* estimate, +24, -24, +48, -48, ... */
        const int32_t lines = estimate + (k % 2 == 1 ? 24 : -24) * ((k + 1) / 2);
        if (lines > highest && estimate - 24 * ((k + 1) / 2) < lowest) break;
        if (lines < lowest || lines > highest) continue;
        lines_ = lines;
        if (SetLines() != 1) continue;
        const int32_t clean = ProbeBand(units);
        if (clean > bestClean) best = lines, bestClean = clean;
    }
    in_.need = need;
    std::memset(in_.data, 0, in_.capacity);
    std::memset(in_.status, 0xAA, in_.capacity);
    lines_ = best;
    return SetLines();
}

} // namespace dw
