/* Arithmetic of the line fits, the quad estimate, the crossing test and intersections. */
#include "framing/blob.h"
#include "framing/line_fit.h"
#include "framing/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace dw {
namespace {

TEST(Numeric, IntegerSqrtTruncates) {
    const uint64_t cases[][2] = {{0, 0},
                                 {1, 1},
                                 {15, 3},
                                 {16, 4},
                                 {17, 4},
                                 {(1ull << 52) + 1, 1ull << 26},
                                 {UINT64_MAX, 0xFFFFFFFFull},
                                 {0xFFFFFFFE00000001ull, 0xFFFFFFFFull},
                                 {0xFFFFFFFE00000000ull, 0xFFFFFFFEull}};
    for (const auto &c : cases) EXPECT_EQ(IntegerSqrt(c[0]), c[1]) << c[0];
}

TEST(Numeric, TruncToIntTowardZeroAndSaturating) {
    EXPECT_EQ(TruncToInt(-7.9), -7);
    EXPECT_EQ(TruncToInt(7.9), 7);
    EXPECT_EQ(TruncToInt(1e300), INT32_MAX);
    EXPECT_EQ(TruncToInt(-1e300), INT32_MIN);
}

TEST(QuadEstimate, SlopeIn88FixedPoint) {
    EXPECT_EQ(QuadSlope({5, 1}, {5, 9}), 2147483647); /* vertical */
    EXPECT_EQ(QuadSlope({0, 4}, {9, 4}), 1);          /* 0 becomes 1 */
    EXPECT_EQ(QuadSlope({0, 1}, {-3, 0}), 85);        /* 256 / 3 */
    EXPECT_EQ(QuadSlope({0, 1}, {3, 0}), -85);        /* toward zero, not -86 */
}

TEST(QuadEstimate, FootOfPerpendicularInWideIntegers) {
    /* slope 1 through the origin: the foot of (4, 0) is (2, 2) */
    const Point a = QuadFoot({4, 0}, 256, 0);
    EXPECT_EQ(a.x, 2);
    EXPECT_EQ(a.y, 2);
    /* a vertical line x = 100 through (100, 50): products near 2^69 */
    const int64_t s = 2147483647;
    const Int128 i = Int128(50) * 256 - Int128(s) * 100;
    const Point b = QuadFoot({90, 60}, s, i);
    EXPECT_EQ(b.x, 100);
    EXPECT_EQ(b.y, 60);
}

TEST(QuadEstimate, SizeIsProductOfTruncatedSideLengths) {
    BlobQuad q{{{0, 0}, {3, 4}, {1, 1}, {9, 9}}};
    EXPECT_EQ(QuadSize(q), Int128(5 * 1)); /* sqrt(2) truncates to 1 */
    BlobQuad big{{{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}, {INT32_MAX, INT32_MIN}, {0, 0}}};
    EXPECT_GT(QuadSize(big), Int128(UINT64_MAX) / 2); /* no overflow on extreme points */
}

TEST(SegmentFit, ExactLineAndFailures) {
    std::vector<uint16_t> v(10);
    for (int k = 0; k < 10; ++k) v[size_t(k)] = uint16_t(2 * (20 + k) + 5);
    SegmentFit f = FitSegment(10, 20, v.data());
    EXPECT_NEAR(f.slope, 2.0, 1e-9);
    EXPECT_NEAR(f.intercept, 5.0, 1e-9);
    EXPECT_NEAR(f.rms, 0.0, 1e-9);

    /* zeros take part in the fit but not in the rms */
    std::vector<uint16_t> z = {100, 100, 100, 100, 0, 0, 100, 100};
    f = FitSegment(8, 0, z.data());
    EXPECT_NEAR(f.slope, -1600.0 / 336, 1e-9);
    EXPECT_NEAR(f.intercept, 30800.0 / 336, 1e-9);
    EXPECT_NEAR(f.rms, 22.829, 0.001); /* 41.9 if the zeros counted */

    f = FitSegment(1, 7, v.data()); /* D = 0 */
    EXPECT_EQ(f.slope, 0);
    EXPECT_EQ(f.intercept, 0);
    EXPECT_EQ(f.rms, 0);
    f = FitSegment(0, 0, v.data());
    EXPECT_EQ(f.rms, 0);
}

std::vector<uint16_t> Profile(int length, double slope, double intercept) {
    std::vector<uint16_t> v(static_cast<size_t>(length));
    for (int t = 0; t < length; ++t) v[size_t(t)] = uint16_t(intercept + slope * t + 0.5);
    return v;
}

ProfileLines Lines(const std::vector<uint16_t> &v) {
    const int32_t n = int32_t(v.size()) / 8;
    SegmentFit fits[8];
    for (int i = 0; i < 8; ++i) fits[i] = FitSegment(n, i * n, v.data() + i * n);
    return ChooseLines(v.data(), int32_t(v.size()), fits);
}

TEST(ChooseLines, StraightProfileGivesOneLine) {
    const ProfileLines l = Lines(Profile(400, 0.05, 120));
    EXPECT_EQ(l.cls[0].seed, -1);
    ASSERT_GE(l.cls[1].seed, 0);
    EXPECT_NEAR(l.cls[1].slope, 0.05, 0.011);
    EXPECT_NEAR(l.cls[1].intercept, 120, 3.1);
    EXPECT_GT(l.cls[1].votes, 150);
}

TEST(ChooseLines, TiesKeepTheEarlierSeed) {
    /* every segment of a level profile fits the same line, which gets the same votes */
    const ProfileLines l = Lines(std::vector<uint16_t>(400, 100));
    EXPECT_EQ(l.cls[1].seed, 0);
    EXPECT_EQ(l.cls[1].slope, 0);
    EXPECT_EQ(l.cls[1].intercept, 100);
    EXPECT_EQ(l.cls[0].seed, -1);
}

/* A segment seeds the vote only with an rms below 6: a level profile at 100 whose odd
 * entries swing by +c and -c in turn (an rms of about c / sqrt 2) while the even ones,
 * where the votes are counted, stay on the line. */
TEST(ChooseLines, SeedsNeedAnRmsBelowSix) {
    struct Case {
        int swing;
        bool line;
    } cases[] = {{0, true}, {8, true}, {9, false}};
    for (const Case &c : cases) {
        std::vector<uint16_t> v(400, 100);
        for (size_t t = 1; t < v.size(); t += 2) v[t] = uint16_t(t % 4 == 1 ? 100 + c.swing : 100 - c.swing);
        const SegmentFit f = FitSegment(50, 0, v.data());
        if (c.swing == 8) {
            ASSERT_TRUE(f.rms > 5 && f.rms < 6) << f.rms;
        }
        if (c.swing == 9) {
            ASSERT_GT(f.rms, 6);
        }
        const ProfileLines l = Lines(v);
        EXPECT_EQ(l.cls[0].seed >= 0 || l.cls[1].seed >= 0, c.line) << c.swing;
    }
}

TEST(ChooseLines, PerpendicularHalvesGiveTwoLines) {
    /* a frame turned by 45 degrees seen from the left: down-left, then down-right */
    std::vector<uint16_t> v(400);
    for (int t = 0; t < 400; ++t) v[size_t(t)] = uint16_t(t < 200 ? 300 - t : 100 + (t - 200));
    const ProfileLines l = Lines(v);
    ASSERT_GE(l.cls[0].seed, 0);
    ASSERT_GE(l.cls[1].seed, 0);
    EXPECT_NEAR(l.cls[0].slope, -1, 0.011);
    EXPECT_NEAR(l.cls[1].slope, 1, 0.011);
}

/* Two lines of opposite slope classes stay together only when Q = (m1 - m0) /
 * (m1 m0 + 1) reaches 6 in size; with about equal votes the other one goes. */
TEST(ChooseLines, BothClassesOnlyWhenNearlyPerpendicular) {
    struct Case {
        double m0; /* the first half's slope; the second half's is 1 */
        bool both;
    } cases[] = {{-0.8, true}, /* Q = 9 */ {-0.65, false} /* Q = 4.7 */};
    for (const Case &c : cases) {
        std::vector<uint16_t> v(400);
        const double mid = 300 + c.m0 * 200;
        for (int t = 0; t < 400; ++t)
            v[size_t(t)] = uint16_t(std::lround(t < 200 ? 300 + c.m0 * t : mid + (t - 200)));
        const ProfileLines l = Lines(v);
        EXPECT_EQ(l.cls[0].seed >= 0 && l.cls[1].seed >= 0, c.both) << c.m0;
        EXPECT_TRUE(l.cls[0].seed >= 0 || l.cls[1].seed >= 0) << c.m0;
    }
}

TEST(ChooseLines, NothingFromEmptyOrShortProfiles) {
    const ProfileLines zero = Lines(std::vector<uint16_t>(400, 0));
    EXPECT_EQ(zero.cls[0].seed, -1);
    EXPECT_EQ(zero.cls[1].seed, -1);
    const ProfileLines shortOne = Lines(Profile(7, 0, 50)); /* n = 0 */
    EXPECT_EQ(shortOne.cls[0].seed, -1);
    EXPECT_EQ(shortOne.cls[1].seed, -1);
}

TEST(CrossingTest, AcceptsSteepCrossingsOnly) {
    struct Case {
        double m1, m2;
        bool accept;
    } cases[] = {
        {kVertical, 0.005, true}, {kVertical, 0.5, true}, {kVertical, kVertical, false}, {0, 0, false},
        {10, 0.05, true},         {2, -0.5, true}, /* perpendicular */
        {1.5, 0.5, false},                         /* one steep, one flat, but they differ by exactly 1 */
        {2.5, 0.5, true},         {0.5, 0.4, false},      {-1.02, 0.99, true}, /* m1 m2 near -1 */
        {-1.2, 0.7, true},        {3, 3, false},
    };
    for (const Case &c : cases) EXPECT_EQ(CrossingTest(c.m1, c.m2), c.accept) << c.m1 << " " << c.m2;
}

TEST(Intersect, TruncatesAndRaisesSmallNegatives) {
    struct Case {
        double m1, c1, m2, c2;
        int x, y;
    } cases[] = {
        {kVertical, 10.7, 0.5, 3, 10, 8}, /* y from the untruncated x: 8.35 */
        {0.5, 3, kVertical, 10.7, 10, 8},
        {2, 0, -0.5, 10, 4, 8},
        {kVertical, -5.5, 0.01, 100, 0, 99}, /* x = -5 becomes 0 */
        {kVertical, -25.2, 0.01, 100, -25, 99},
        {kVertical, 50, 0.01, -25, 50, -24},
        {kVertical, 50, 0.01, -5.6, 50, 0},
        {1, 0, -1, -15.8, 0, 0}, /* x = trunc(-7.9) = -7, y = trunc(7 - 15.8) = -8, both raised */
        /* -19 to -1 become 0, -20 stays; the raise applies after the truncation */
        {kVertical, 50, 0, -19.9, 50, 0},
        {kVertical, 50, 0, -20.3, 50, -20},
        {kVertical, 50, 0, -20, 50, -20},
        {kVertical, 50, 0, -1, 50, 0},
        {kVertical, 50, 0, -0.6, 50, 0},
        {kVertical, 50, 0, 0, 50, 0},
        {kVertical, -19.9, 0, 10, 0, 10},
        {kVertical, -20.3, 0, 10, -20, 10},
        {kVertical, -1, 0, 10, 0, 10},
    };
    for (const Case &c : cases) {
        const Point p = Intersect(c.m1, c.c1, c.m2, c.c2);
        EXPECT_EQ(p.x, c.x) << c.m1 << " " << c.c1;
        EXPECT_EQ(p.y, c.y) << c.m1 << " " << c.c1;
    }
}

LineRecord Vertical(int x, int y0, int y1) { return LineRecord{x, y0, x, y1, true}; }
LineRecord Horizontal(int y, int x0, int x1) { return LineRecord{x0, y, x1, y, true}; }

/* The four outlines of the square (100, 100) - (300, 300), each in its side's second slot. */
void SquareOutlines(LineRecord (&r)[8]) {
    r[kLeft * 2 + 1] = Vertical(100, 90, 310);
    r[kRight * 2 + 1] = Vertical(300, 90, 310);
    r[kTop * 2 + 1] = Horizontal(100, 90, 310);
    r[kBottom * 2 + 1] = Horizontal(300, 90, 310);
}

TEST(BuildCorners, AxisParallelSquareInOrder) {
    LineRecord r[8];
    SquareOutlines(r);
    FrameFit fit;
    BuildCorners(r, 1000, fit);
    ASSERT_EQ(fit.count, 4);
    const int want[4][2] = {{100, 100}, {300, 100}, {300, 300}, {100, 300}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(fit.corners[i].x, want[i][0]) << i;
        EXPECT_EQ(fit.corners[i].y, want[i][1]) << i;
    }
}

TEST(BuildCorners, DuplicatesMergeAndRangeFilterDrops) {
    LineRecord r[8];
    SquareOutlines(r);
    r[kLeft * 2 + 0] = Vertical(110, 90, 310); /* a second left line 10 px away: its corners merge */
    FrameFit fit;
    BuildCorners(r, 1000, fit);
    ASSERT_EQ(fit.count, 4);
    EXPECT_EQ(fit.corners[0].x, 105); /* (110 + 100) / 2 */
    EXPECT_EQ(fit.corners[3].x, 105);

    /* a left line at x = -25 leaves two corners outside: two kept, the fit fails */
    r[kLeft * 2 + 0] = LineRecord{};
    r[kLeft * 2 + 1] = Vertical(-25, 90, 310);
    BuildCorners(r, 1000, fit);
    EXPECT_EQ(fit.count, 0);
    /* at x = -5 they become x = 0 and stay */
    r[kLeft * 2 + 1] = Vertical(-5, 90, 310);
    BuildCorners(r, 1000, fit);
    ASSERT_EQ(fit.count, 4);
    EXPECT_EQ(fit.corners[0].x, 0);
    /* corners at or beyond the maximum dimension are dropped too */
    BuildCorners(r, 300, fit);
    EXPECT_EQ(fit.count, 0);
}

/* Intersections merge when both |dx| < 32 and |dy| < 32: a second left (or top) line d
 * pixels inside the square doubles two corners, which merge into their truncated mean
 * or stay apart and make six corners, and the fit fails. */
TEST(BuildCorners, MergeDistanceIsBelow32) {
    struct Case {
        bool across; /* second left line, else second top line */
        int d;
        int32_t count;
    } cases[] = {{true, 31, 4}, {true, 32, 0}, {true, 33, 0}, {false, 31, 4}, {false, 32, 0}, {false, 33, 0}};
    for (const Case &c : cases) {
        LineRecord r[8];
        SquareOutlines(r);
        if (c.across)
            r[kLeft * 2 + 0] = Vertical(100 + c.d, 90, 310);
        else
            r[kTop * 2 + 0] = Horizontal(100 + c.d, 90, 310);
        FrameFit fit;
        BuildCorners(r, 1000, fit);
        ASSERT_EQ(fit.count, c.count) << c.across << " " << c.d;
        if (fit.count != 4) continue;
        const int32_t merged = (200 + c.d) / 2; /* 115 for d = 31, not 116 */
        EXPECT_EQ(fit.corners[0].x, c.across ? merged : 100) << c.across << " " << c.d;
        EXPECT_EQ(fit.corners[0].y, c.across ? 100 : merged) << c.across << " " << c.d;
    }
}

TEST(BuildCorners, MoreThanFourSeparateCornersFail) {
    LineRecord r[8];
    SquareOutlines(r);
    r[kLeft * 2 + 0] = Vertical(200, 90, 310); /* 100 px away: no merge */
    FrameFit fit;
    BuildCorners(r, 1000, fit);
    EXPECT_EQ(fit.count, 0);
}

} // namespace
} // namespace dw
