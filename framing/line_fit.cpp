/* Segment fits of one edge profile and the vote that picks its line per slope class. */
#include "framing/line_fit.h"

#include "framing/bent_corners.h"

#include "framing/numeric.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace dw {
namespace {

/* The division did not lose the quotient (overflow, underflow or worse). */
bool QuotientHolds(double numerator, double quotient, double d) {
    if (numerator == 0) return true;
    const double back = std::fabs(quotient * d), f = std::fabs(numerator);
    return 0.5 * f < back && back < 2 * f;
}

int SlopeClass(const SegmentFit &f) { return f.slope >= 0 ? 1 : 0; }

} // namespace

SegmentFit FitSegment(int32_t n, int32_t s, const uint16_t *v) {
    SegmentFit fit;
    if (n <= 0) return fit;
    double sx = 0, sxx = 0, sy = 0, sxy = 0;
    for (int32_t k = 0; k < n; ++k) {
        const double x = double(uint16_t(s)) + double(uint16_t(k)), y = v[k];
        sx += x;
        sxx += x * x;
        sy += y;
        sxy += x * y;
    }
    const double d = n * sxx - sx * sx;
    if (d == 0) return fit;
    const double f = n * sxy - sx * sy;
    fit.slope = f / d;
    if (!QuotientHolds(f, fit.slope, d)) return fit;
    const double h = sy * sxx - sxy * sx;
    fit.intercept = h / d;
    if (!QuotientHolds(h, fit.intercept, d)) return fit;
    double r = 0;
    for (int32_t k = 0; k < n; ++k) {
        if (v[k] == 0) continue;
        const double x = double(uint16_t(s)) + double(uint16_t(k));
        const double e = v[k] - (fit.intercept + fit.slope * x);
        r += e * e;
    }
    fit.rms = std::sqrt(std::fabs(r / n));
    return fit;
}

namespace {

/* The points of one profile that the votes look at, segment by segment. */
struct VotePoints {
    std::vector<double> xs, ys;
    size_t begin[9];
};

/* The votes of the line y = x m + b among the segments of the class: the points within less
 * than one pixel of it (what truncates to 0, said without a call to trunc in the innermost
 * loop). `left[s]` holds the class's points from segment s on; once they could no longer
 * lift the count above `toBeat`, the count stops and -1 comes back, as it cannot win. */
int32_t Votes(const VotePoints &p, const bool inClass[8], const int32_t left[9], double m, double b, int32_t toBeat) {
    int32_t votes = 0;
    for (int s = 0; s < 8; ++s) {
        if (!inClass[s]) continue;
        if (votes + left[s] <= toBeat) return -1;
        for (size_t k = p.begin[s]; k < p.begin[s + 1]; ++k) {
            const double e = p.xs[k] * m + b - p.ys[k];
            votes += e > -1.0 && e < 1.0;
        }
    }
    return votes;
}

} // namespace

ProfileLines ChooseLines(const uint16_t *values, int32_t length, const SegmentFit fits[8]) {
    const int32_t n = length / 8;
    /* every second point of a segment but its last two, as the doubles the vote computes with */
    VotePoints p;
    for (int s = 0; s < 8; ++s) {
        p.begin[s] = p.xs.size();
        for (int32_t t = s * n; t < s * n + n - 2; t += 2) p.xs.push_back(double(t)), p.ys.push_back(values[t]);
    }
    p.begin[8] = p.xs.size();
    ProfileLines lines;
    for (int cls = 0; cls < 2; ++cls) {
        bool inClass[8];
        int32_t left[9] = {};
        for (int s = 0; s < 8; ++s) inClass[s] = SlopeClass(fits[s]) == cls;
        for (int s = 7; s >= 0; --s) left[s] = left[s + 1] + (inClass[s] ? int32_t(p.begin[s + 1] - p.begin[s]) : 0);
        auto isSeed = [&](const SegmentFit &f, int i) {
            return inClass[i] && f.rms < 6.0 && std::fabs(f.intercept) > 0;
        };
        /* The most votes of a seed's own line is a floor under the winner's: a line that
         * cannot reach it is not counted to the end. The winner, the first line in the
         * order below with the most votes, reaches it and is counted in full. */
        int32_t floor = 0;
        for (int i = 0; i < 8; ++i)
            if (isSeed(fits[i], i))
                floor = std::max(floor, Votes(p, inClass, left, fits[i].slope, fits[i].intercept, 0));
        EdgeLine best;
        for (int i = 0; i < 8; ++i) {
            const SegmentFit &seed = fits[i];
            if (!isSeed(seed, i)) continue;
            for (int dj = -3; dj <= 2; ++dj)
                for (int dk = -3; dk <= 2; ++dk) {
                    const double b = seed.intercept + dj, m = seed.slope + 0.01 * dk;
                    const int32_t votes = Votes(p, inClass, left, m, b, std::max(best.votes, floor - 1));
                    if (votes > best.votes) best = EdgeLine{m, b, i, votes};
                }
        }
        lines.cls[cls] = best;
    }
    EdgeLine &l0 = lines.cls[0], &l1 = lines.cls[1];
    if (l0.seed >= 0 && l1.seed >= 0) {
        const int32_t v0 = l0.votes, v1 = l1.votes;
        if (int64_t(v0) * 30 < v1) l0.seed = -1;
        if (int64_t(v1) * 30 < v0) l1.seed = -1;
        /* two lines that are not nearly perpendicular: keep the better voted */
        const double q = (l1.slope - l0.slope) / (l1.slope * l0.slope + 1);
        if (std::fabs(q) < 6.0) (v0 > v1 ? l1 : l0).seed = -1;
    }
    return lines;
}

bool FitFrame(const EdgeProfiles &profiles, int32_t maxDimension, FrameFit &fit) {
    LineRecord records[8];
    bool everyProfileHasLine = true;
    for (int side = 0; side < 4; ++side) {
        const EdgeProfile &p = profiles[side];
        const int32_t usable = std::clamp<int32_t>(p.length, 0, int32_t(p.values.Size()));
        const int32_t n = usable / 8;
        SegmentFit fits[8];
        for (int i = 0; i < 8; ++i) fits[i] = FitSegment(n, i * n, p.values.Data() + i * n);
        const ProfileLines lines = ChooseLines(p.values.Data(), usable, fits);
        bool any = false;
        for (int cls = 0; cls < 2; ++cls) {
            const EdgeLine &l = lines.cls[cls];
            if (l.seed < 0) continue;
            any = true;
            const int32_t first = TruncToInt(l.intercept);
            const int32_t last = TruncToInt((p.length - 1) * l.slope + l.intercept);
            LineRecord &r = records[side * 2 + cls];
            if (side == kLeft || side == kRight)
                r = LineRecord{first, p.start, last, p.start + p.length - 1, true};
            else
                r = LineRecord{p.start, first, p.start + p.length - 1, last, true};
        }
        everyProfileHasLine = everyProfileHasLine && any;
    }
    for (Point &c : fit.corners) c = Point{-1, -1};
    fit.count = 0;
    if (!everyProfileHasLine) return false;
    BuildCorners(records, maxDimension, fit);
    FollowBentEdges(profiles, maxDimension, fit);
    return fit.count == 4;
}

} // namespace dw
