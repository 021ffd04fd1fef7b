/* Corners of frames whose edges bow: fitted on band profiles of drawn shapes, the corners lie
 * at the edges' ends; straight edges keep the vote's corners exactly. */
#include "framing/bent_corners.h"
#include "framing/full_page.h"
#include "framing/line_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace dw {
namespace {

constexpr int kWidth = 760, kHeight = 660;
constexpr uint8_t kInk = 20, kPaper = 230;

struct PointD {
    double x, y;
};

/* A solid shape between four corners (clockwise from the top left) whose edges bow by `sag`
 * pixels at their middles: positive moves the top and bottom edges' middles inward, as a
 * sheet curled toward the camera shows them; `sideSag` does the same to the left and right
 * edges (negative: outward, as barrel distortion bows them). */
struct Shape {
    PointD c[4];
    double sag = 0, sideSag = 0;
};

double Bow(double t) { return 4 * t * (1 - t); }

/* The edge from a to b at `along` (x for top and bottom, y for left and right). */
double EdgeAt(PointD a, PointD b, double along, bool horizontal, double sag) {
    const double a0 = horizontal ? a.x : a.y, a1 = horizontal ? b.x : b.y;
    const double v0 = horizontal ? a.y : a.x, v1 = horizontal ? b.y : b.x;
    const double t = std::clamp((along - a0) / (a1 - a0), 0.0, 1.0);
    return v0 + (v1 - v0) * t + sag * Bow(t);
}

std::vector<uint8_t> Draw(const Shape &s) {
    std::vector<uint8_t> grey(size_t(kWidth) * kHeight, kPaper);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const bool inside = py >= EdgeAt(s.c[0], s.c[1], px, true, s.sag) &&
                                py <= EdgeAt(s.c[3], s.c[2], px, true, -s.sag) &&
                                px >= EdgeAt(s.c[0], s.c[3], py, false, s.sideSag) &&
                                px <= EdgeAt(s.c[1], s.c[2], py, false, -s.sideSag);
            if (inside && px >= std::min(s.c[0].x, s.c[3].x) && px <= std::max(s.c[1].x, s.c[2].x) &&
                py >= std::min(s.c[0].y, s.c[1].y) && py <= std::max(s.c[2].y, s.c[3].y))
                grey[size_t(y) * kWidth + size_t(x)] = kInk;
        }
    return grey;
}

/* The corners as the profiles put them: the left and right ones hold the column one pixel
 * inside the first ink from their side. */
PointD Expected(const Shape &s, int i) {
    const double dx = i == 0 || i == 3 ? 1 : -1;
    return {s.c[i].x + dx, s.c[i].y};
}

struct Fitted {
    bool found = false;
    FrameFit fit;
};

Fitted Fit(const std::vector<uint8_t> &grey, const Shape &s) {
    const FullPage page{grey.data(), uint16_t(kWidth), uint16_t(kHeight), uint16_t(kWidth), 8};
    MemoryBudget budget;
    EdgeProfiles profiles;
    Fitted f;
    if (!profiles.Obtain(kWidth, budget)) return f;
    Point quad[4];
    for (int i = 0; i < 4; ++i) quad[i] = Point{int32_t(s.c[i].x), int32_t(s.c[i].y)};
    profiles.BuildAround(page, quad, 12, 80);
    f.found = FitFrame(profiles, kWidth, f.fit);
    return f;
}

/* The edge profiles of a drawn shape, built in bands around the quadrilateral `quad`. */
struct ProfilesAround {
    MemoryBudget budget;
    EdgeProfiles profiles;
    bool obtained = false;
    ProfilesAround(const Shape &s, const Point quad[4]) {
        const std::vector<uint8_t> grey = Draw(s);
        const FullPage page{grey.data(), uint16_t(kWidth), uint16_t(kHeight), uint16_t(kWidth), 8};
        obtained = profiles.Obtain(kWidth, budget);
        if (obtained) profiles.BuildAround(page, quad, 12, 80);
    }
};

double WorstError(const FrameFit &fit, const Shape &s) {
    double worst = 0;
    for (int i = 0; i < 4; ++i) {
        const PointD e = Expected(s, i);
        worst = std::max(worst, std::hypot(fit.corners[i].x + 0.5 - e.x, fit.corners[i].y + 0.5 - e.y));
    }
    return worst;
}

struct BowCase {
    const char *name;
    Shape shape;
};

void PrintTo(const BowCase &c, std::ostream *os) { *os << c.name; }

class BentEdges : public testing::TestWithParam<BowCase> {};

TEST_P(BentEdges, CornersLieAtTheEdgesEnds) {
    const Shape &s = GetParam().shape;
    const Fitted f = Fit(Draw(s), s);
    ASSERT_TRUE(f.found);
    EXPECT_LE(WorstError(f.fit, s), 3.0)
        << "corners (" << f.fit.corners[0].x << "," << f.fit.corners[0].y << ") (" << f.fit.corners[1].x << ","
        << f.fit.corners[1].y << ") (" << f.fit.corners[2].x << "," << f.fit.corners[2].y << ") ("
        << f.fit.corners[3].x << "," << f.fit.corners[3].y << ")";
}

/* Straight quads: an upright one, a turned one, keystone of 40 % on either axis; then bows
 * of a curled sheet (10 to 50 pixels on a 500-pixel edge) and of a lens. */
INSTANTIATE_TEST_SUITE_P(
    Frames, BentEdges,
    testing::Values(BowCase{"upright", {{{100.3, 80.6}, {620.2, 80.6}, {620.2, 560.4}, {100.3, 560.4}}}},
                    BowCase{"turned", {{{110.5, 70.2}, {630.4, 96.1}, {606.6, 575.8}, {86.7, 549.9}}}},
                    BowCase{"keystone_across", {{{200.5, 90.2}, {560.4, 100.1}, {660.6, 560.8}, {100.7, 545.9}}}},
                    BowCase{"keystone_down", {{{100.5, 80.2}, {640.4, 180.1}, {630.6, 470.8}, {110.7, 560.9}}}},
                    BowCase{"curl_10", {{{100.3, 80.6}, {620.2, 80.6}, {620.2, 560.4}, {100.3, 560.4}}, 10}},
                    BowCase{"curl_25_keystone", {{{150.5, 90.2}, {590.4, 100.1}, {650.6, 560.8}, {90.7, 545.9}}, 25}},
                    BowCase{"curl_50_turned", {{{110.5, 70.2}, {630.4, 96.1}, {606.6, 575.8}, {86.7, 549.9}}, 50}},
                    BowCase{"barrel", {{{100.3, 80.6}, {620.2, 80.6}, {620.2, 560.4}, {100.3, 560.4}}, -8, -8}}),
    [](const testing::TestParamInfo<BowCase> &i) { return std::string(i.param.name); });

/* On straight edges the step leaves every corner where it is, to the pixel: a frame at its
 * exact corners, one whose corners sit a pixel off, and one whose lines lie 4 pixels off
 * the edges (as the vote's may where an outline is too thin for the scan). */
TEST(BentEdges, StraightEdgesKeepTheirCorners) {
    const Shape s{{{110.5, 70.2}, {630.4, 96.1}, {606.6, 575.8}, {86.7, 549.9}}};
    const Point quad[4] = {{111, 70}, {629, 96}, {605, 575}, {88, 549}};
    ProfilesAround around(s, quad);
    ASSERT_TRUE(around.obtained);
    const EdgeProfiles &profiles = around.profiles;
    for (const int off : {0, 1, -1, 4, -4}) {
        FrameFit fit;
        for (int i = 0; i < 4; ++i) fit.corners[i] = Point{quad[i].x + off, quad[i].y - off};
        fit.count = 4;
        FrameFit moved = fit;
        FollowBentEdges(profiles, kWidth, moved);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(moved.corners[i].x, fit.corners[i].x) << "corner " << i << " off " << off;
            EXPECT_EQ(moved.corners[i].y, fit.corners[i].y) << "corner " << i << " off " << off;
        }
    }
}

/* A top line the vote took a few pixels inside the edge and turned a little (6 pixels in at
 * the top left, 1 at the top right): the edge's two ends lie on one straight line, so it is
 * no bend and no corner moves, though the top left's end departs gradually from that line. */
TEST(BentEdges, TurnedLineOnAStraightEdgeMovesNothing) {
    const Shape s{{{110.5, 70.2}, {630.4, 96.1}, {606.6, 575.8}, {86.7, 549.9}}};
    const Point quad[4] = {{111, 76}, {629, 97}, {605, 575}, {88, 549}};
    ProfilesAround around(s, quad);
    ASSERT_TRUE(around.obtained);
    const EdgeProfiles &profiles = around.profiles;
    FrameFit fit;
    for (int i = 0; i < 4; ++i) fit.corners[i] = quad[i];
    fit.count = 4;
    FollowBentEdges(profiles, kWidth, fit);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(fit.corners[i].x, quad[i].x) << "corner " << i;
        EXPECT_EQ(fit.corners[i].y, quad[i].y) << "corner " << i;
    }
}

/* A blot of ink just outside a straight edge near a corner changes no corner. */
TEST(BentEdges, BlotBesideACornerMovesNothing) {
    const Shape s{{{100.3, 80.6}, {620.2, 80.6}, {620.2, 560.4}, {100.3, 560.4}}};
    std::vector<uint8_t> grey = Draw(s);
    const Fitted clean = Fit(grey, s);
    for (int y = 70; y < 76; ++y)
        for (int x = 120; x < 130; ++x) grey[size_t(y) * kWidth + size_t(x)] = kInk;
    const Fitted blotted = Fit(grey, s);
    ASSERT_TRUE(clean.found && blotted.found);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(blotted.fit.corners[i].x, clean.fit.corners[i].x) << "corner " << i;
        EXPECT_EQ(blotted.fit.corners[i].y, clean.fit.corners[i].y) << "corner " << i;
    }
}

/* The end fit: a line through an edge's entries, not through a minority off it; none from
 * too few entries or from entries with many beyond the line. */
TEST(ProfileEndFit, RobustLineOrNone) {
    MemoryBudget budget;
    EdgeProfile p;
    ASSERT_TRUE(p.values.Obtain(200, budget));
    p.start = 100;
    p.length = 200;
    for (int k = 0; k < 200; ++k) p.values[size_t(k)] = uint16_t(std::lround(50 + 0.1 * k));
    for (int k = 40; k < 52; ++k) p.values[size_t(k)] = 30; /* a blot before the edge: 12 of 100 */
    const EndLine line = FitProfileEnd(p, 100, 199, 100, -1);
    ASSERT_TRUE(line.valid);
    EXPECT_NEAR(line.at, 50, 0.5);
    EXPECT_NEAR(line.slope, 0.1, 0.01);
    EXPECT_FALSE(FitProfileEnd(p, 100, 104, 100, -1).valid); /* 5 entries */
    for (int k = 40; k < 70; ++k) p.values[size_t(k)] = 30;  /* 30 of 100 before it */
    EXPECT_FALSE(FitProfileEnd(p, 100, 199, 100, -1).valid);
    EXPECT_TRUE(FitProfileEnd(p, 100, 199, 100, 1).valid); /* seen from the other side: ink within */
}

} // namespace
} // namespace dw
