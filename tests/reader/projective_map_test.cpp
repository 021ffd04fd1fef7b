/* The rectangle-to-quadrilateral map: corners land where the frame has them, frames that are
 * parallelograms within rounding are left to the affine walk, and degenerate ones are refused. */
#include "reader/projective_map.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>

namespace {

// Corners go row by row, TL, TR, BL, BR, not around the outline: swapping the last two gives a
// crossed frame.
ReadFrame Quad(int32_t tlx, int32_t tly, int32_t trx, int32_t try_, int32_t blx, int32_t bly, int32_t brx,
               int32_t bry) {
    return ReadFrame{{tlx, tly}, {trx, try_}, {blx, bly}, {brx, bry}, 128};
}

TEST(ProjectiveMap, CornersLandOnTheFrameAndMidpointsFollowPerspective) {
    const ReadFrame frames[] = {
        Quad(100, 120, 1700, 90, 140, 1800, 1600, 1700),  /* far side narrower */
        Quad(300, 200, 1300, 260, 80, 1500, 1700, 1560),  /* keystone, 60 % wider below */
        Quad(50, 60, 60000, 10, 40, 60000, 64000, 65000), /* the largest sides there are */
    };
    for (const ReadFrame &f : frames) {
        int64_t w, h;
        dw::LevelSize(f, &w, &h);
        dw::ProjectiveMap m;
        // The last two numbers are the image's size, which has to hold the third frame's corner at
        // (64000, 65000).
        ASSERT_TRUE(dw::FitProjectiveMap(f, w, h, 65535, 65535, &m));
        const struct {
            int64_t u, v;
            ReadPoint at;
        } corners[] = {{0, 0, f.tl}, {w, 0, f.tr}, {0, h, f.bl}, {w, h, f.br}};
        // Joins the whole pixel and its fraction in 256ths. The fraction must lie in 0 to 255 even
        // left of or above the image, so the whole part rounds down: -0.25 comes as x = -1 with fx
        // = 192.
        const auto at = [&](int64_t u, int64_t v) {
            int64_t x, y;
            int32_t fx, fy;
            m.Map(u, v, &x, &y, &fx, &fy);
            EXPECT_TRUE(fx >= 0 && fx < 256 && fy >= 0 && fy < 256);
            return std::pair<double, double>(double(x) + fx / 256.0, double(y) + fy / 256.0);
        };
        // One step of the fraction is about 0.004, so the tolerance of 0.01 lets a corner be two
        // steps off but not three.
        for (const auto &c : corners) {
            const auto [x, y] = at(c.u, c.v);
            EXPECT_NEAR(x, c.at.x, 0.01) << c.u << "," << c.v;
            EXPECT_NEAR(y, c.at.y, 0.01) << c.u << "," << c.v;
        }
        /* the rectangle's centre lands where the frame's diagonals cross */
        const auto [x, y] = at(w / 2, h / 2);
        // A projective map keeps straight lines straight, so the rectangle's diagonals land on the
        // frame's. This solves TL + t (BR - TL) for the point on the line through TR and BL. In
        // the first frame t is about 0.535 and the crossing about (902, 965), while the mean of
        // the corners is (885, 927.5): a map that ignored perspective would miss by far more than
        // the tolerance.
        const double ax = f.tl.x, ay = f.tl.y, bx = f.br.x - ax, by = f.br.y - ay;
        const double cx = f.tr.x, cy = f.tr.y, dx = f.bl.x - cx, dy = f.bl.y - cy;
        const double t = ((cx - ax) * dy - (cy - ay) * dx) / (bx * dy - by * dx);
        /* w and h are whole units: half of them is off by half a unit at most */
        EXPECT_NEAR(x, ax + t * bx, 0.5);
        EXPECT_NEAR(y, ay + t * by, 0.5);
    }
}

// The expected values are the larger of |TL - TR - BL + BR| taken in x and in y, which is zero
// when opposite sides are equal and parallel. In the second frame x gives 10 - 210 - 0 + 203 = 3
// and y gives 10 - 30 - 310 + 328 = -2, so the departure is 3, not the sum.
TEST(ProjectiveMap, DepartureFromAParallelogram) {
    const struct {
        ReadFrame f;
        int64_t departure;
    } cases[] = {
        {Quad(10, 10, 210, 30, 0, 310, 200, 330), 0},  /* a parallelogram */
        {Quad(10, 10, 210, 30, 0, 310, 203, 328), 3},  /* within rounding */
        {Quad(10, 10, 210, 30, 0, 310, 190, 336), 10}, /* a keystone */
        {Quad(0, 0, 100, 0, 0, 100, -400, 100), 500},  /* folded */
    };
    for (const auto &c : cases) EXPECT_EQ(dw::ParallelogramDeparture(c.f), c.departure);
}

// The last two frames are convex and inside the 1000 x 1000 image, so only the ratio of opposite
// edges can refuse them: 390 against 800 is just under half.
TEST(ProjectiveMap, RefusesDegenerateFrames) {
    const struct {
        const char *what;
        ReadFrame f;
    } cases[] = {
        {"crossed: BR and BL swapped", Quad(100, 100, 900, 100, 950, 900, 60, 880)},
        {"concave at BR", Quad(100, 100, 900, 100, 100, 900, 300, 300)},
        {"three corners on a line", Quad(100, 100, 500, 100, 100, 900, 900, 100)},
        {"all corners at one point", Quad(100, 100, 100, 100, 100, 100, 100, 100)},
        {"a corner outside the image", Quad(100, 100, 900, 100, 100, 900, 1200, 880)},
        {"a corner above the image", Quad(100, -1, 900, 100, 100, 900, 880, 880)},
        {"the top edge under half the bottom", Quad(400, 100, 790, 100, 100, 900, 900, 900)},
        {"the left edge under half the right", Quad(100, 300, 900, 100, 100, 690, 900, 900)},
    };
    for (const auto &c : cases) {
        int64_t w, h;
        dw::LevelSize(c.f, &w, &h);
        dw::ProjectiveMap m;
        EXPECT_FALSE(dw::FitProjectiveMap(c.f, w, h, 1000, 1000, &m)) << c.what;
    }
    // The same sound frame goes in twice and only the rectangle's width differs, so it is the
    // width of 7 that is refused and 8 that is enough.
    dw::ProjectiveMap m;
    EXPECT_FALSE(dw::FitProjectiveMap(Quad(100, 100, 900, 100, 100, 900, 880, 880), 7, 800, 1000, 1000, &m));
    EXPECT_TRUE(dw::FitProjectiveMap(Quad(100, 100, 900, 100, 100, 900, 880, 880), 8, 800, 1000, 1000, &m));
}

/* Any quadrilateral the fit accepts maps every point, however far outside, without overflow:
 * the sanitizer build checks the arithmetic. */
TEST(ProjectiveMap, AnyAcceptedFrameMapsAnyPoint) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> coordinate(0, 65535);
    int accepted = 0;
    for (int i = 0; i < 2000; ++i) {
        const ReadFrame f = Quad(coordinate(random), coordinate(random), coordinate(random), coordinate(random),
                                 coordinate(random), coordinate(random), coordinate(random), coordinate(random));
        int64_t w, h;
        dw::LevelSize(f, &w, &h);
        dw::ProjectiveMap m;
        // Random corners often cross or fold, and such frames say nothing about Map, which is
        // called only after a successful fit.
        if (!dw::FitProjectiveMap(f, w, h, 65535, 65535, &m)) continue;
        ++accepted;
        for (int64_t u : {int64_t{-1} << 45, int64_t{-70000}, int64_t{0}, w, int64_t{1} << 45})
            for (int64_t v : {int64_t{-1} << 45, int64_t{0}, h, int64_t{1} << 45}) {
                int64_t x, y;
                int32_t fx, fy;
                m.Map(u, v, &x, &y, &fx, &fy);
                // The bound is a sixteenth of the largest input, 2^45, so the results may not
                // simply grow with u and v, nor run away where the perspective divisor comes close
                // to zero.
                EXPECT_LE(std::abs(x), int64_t{1} << 41);
                EXPECT_LE(std::abs(y), int64_t{1} << 41);
            }
    }
    // Without this a fit that refused every frame would skip the whole loop and pass. It is a
    // lower bound because the exact count can change with the standard library's distribution and
    // the order in which arguments are evaluated.
    EXPECT_GT(accepted, 100);
}

} // namespace
