/* From edge lines to four ordered corners: crossing test, intersections, merge, order. */
#include "framing/line_fit.h"

#include "framing/numeric.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace dw {

// Turns the edge line records into slopes and intercepts, crosses each left or right line with
// each top or bottom one, and reduces the crossings to four ordered corners. A vertical line has
// the slope kVertical and carries its x as the intercept, so CrossingTest and Intersect compare
// with that exact value before using the slope. BuildCorners drives the others and reports either
// 4 corners or 0.
void ImageLine(const LineRecord &r, double &slope, double &intercept) {
    if (r.x0 == r.x1) {
        slope = kVertical;
        intercept = r.x1;
        return;
    }
    slope = double(r.y0 - r.y1) / double(r.x0 - r.x1);
    intercept = r.y1 - slope * r.x1;
}

bool CrossingTest(double m1, double m2) {
    if (std::fabs((m1 - m2) / (1 + m1 * m2)) > 4) return true; /* more than about 76 degrees */
    if (m1 == kVertical && std::fabs(m2) < 0.01) return true;
    if (m2 == kVertical && std::fabs(m1) < 0.01) return true;
    const double p = m1 * m2;
    if (p > -1.05 && p < -0.95) return true;
    const bool oneSteep = (std::fabs(m1) > 1 && std::fabs(m2) < 1) || (std::fabs(m1) < 1 && std::fabs(m2) > 1);
    // A looser last chance: slopes 2 and 0.5 meet at only about 37 degrees but pass, as one is
    // steep and they differ by 1.5.
    return oneSteep && std::fabs(m1 - m2) > 1;
}

Point Intersect(double m1, double c1, double m2, double c2) {
    Point p;
    if (m1 == kVertical && m2 != kVertical) {
        p.x = TruncToInt(c1);
        p.y = TruncToInt(m2 * c1 + c2);
    } else if (m2 == kVertical && m1 != kVertical) {
        p.x = TruncToInt(c2);
        p.y = TruncToInt(m1 * c2 + c1);
    } else {
        // Equal slopes do not pass CrossingTest, so from BuildCorners the divisor is not 0.
        p.x = TruncToInt((c2 - c1) / (m1 - m2));
        p.y = TruncToInt(p.x * m2 + c2);
    }
    // A corner slightly off the image is pulled to its edge, since BuildCorners drops negative
    // coordinates: -19 becomes 0, -20 is lost.
    if (p.x >= -19 && p.x <= -1) p.x = 0;
    if (p.y >= -19 && p.y <= -1) p.y = 0;
    return p;
}

void BuildCorners(const LineRecord records[8], int32_t maxDimension, FrameFit &fit) {
    for (Point &c : fit.corners) c = Point{-1, -1};
    fit.count = 0;
    static constexpr int kPairs[4][2] = {{kLeft, kTop}, {kLeft, kBottom}, {kRight, kTop}, {kRight, kBottom}};
    Point *pts = fit.corners;
    int found = 0;
    for (const auto &pair : kPairs)
        for (int ca = 0; ca < 2; ++ca)
            for (int cb = 0; cb < 2; ++cb) {
                const LineRecord &a = records[pair[0] * 2 + ca], &b = records[pair[1] * 2 + cb];
                if (!a.valid || !b.valid) continue;
                double ma, ia, mb, ib;
                ImageLine(a, ma, ia);
                ImageLine(b, mb, ib);
                if (CrossingTest(ma, mb)) pts[found++] = Intersect(ma, ia, mb, ib);
            }
    // The crossings found so far stay in the corners here, so count has to be checked before they
    // are used.
    if (found < 4) return;

    /* intersections closer than 32 pixels are one corner */
    for (int i = 0; i < found; ++i)
        for (int j = i + 1; j < found; ++j)
            if (pts[i].x > -1 && pts[j].x > -1 && std::abs(int64_t(pts[i].x) - pts[j].x) < 32 &&
                std::abs(int64_t(pts[i].y) - pts[j].y) < 32) {
                // The mean replaces the earlier point and is what later points are compared with:
                // (100, 200) and (110, 204) become (105, 202).
                pts[i] = Point{int32_t((int64_t(pts[i].x) + pts[j].x) / 2),
                               int32_t((int64_t(pts[i].y) + pts[j].y) / 2)};
                pts[j] = Point{-1, -1};
            }

    Point kept[16];
    int n = 0;
    for (int i = 0; i < found; ++i)
        if (pts[i].x >= 0 && pts[i].x < maxDimension && pts[i].y >= 0 && pts[i].y < maxDimension) kept[n++] = pts[i];
    // pts is the same array as the corners, so the survivors wait in kept while it is cleared.
    for (Point &c : fit.corners) c = Point{-1, -1};
    for (int i = 0; i < n; ++i) pts[i] = kept[i];

    for (int i = 0; i < n; ++i)
        for (int j = i; j < n; ++j)
            if (pts[i].y > pts[j].y) std::swap(pts[i], pts[j]);
    // Sorted by y, the first two are the top pair. The swaps give top-left, top-right,
    // bottom-right, bottom-left.
    if (pts[0].x > pts[1].x) std::swap(pts[0], pts[1]);
    if (pts[2].x < pts[3].x) std::swap(pts[2], pts[3]);
    fit.count = n == 4 ? 4 : 0;
}

} // namespace dw
