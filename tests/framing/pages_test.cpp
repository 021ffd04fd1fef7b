/* FillGrid symbols on page images, placed, turned and scanned down: the candidates'
 * corners lie within a few pixels of the true frame, and the grey threshold splits ink
 * from paper. */
#include "dotweave/framing.h"
#include "test_page.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace dw {
namespace {

using namespace dw::test;

constexpr uint8_t kInk = 30, kPaper = 235;
constexpr int kCell = 18; /* the locator's cell size in pixels */
/* How far a found corner may lie from the true one before a read goes wrong. Every page
 * here is a 300 dpi scan with 3-pixel cells (3 dots at 300 dpi, 6 dots at 600 dpi halved).
 * The reader samples read units of 8 x 8 cells and, when a unit is not where it expects
 * it, snaps back to the nearest whole unit from the last one it found; a corner less
 * than half a unit (4 cells, 12 pixels) off still lands it on the right unit, one more
 * off lands it on the neighbour. The quiet zone outside the frame (14 dots, 14 pixels at
 * 300 dpi, 7 at 600 dpi halved) is where nothing but paper lies, so the clean-up and the
 * edge scans never confuse other ink with the frame inside that reach.
 * What the corners' usual errors are depends on the page: the 2-pixel margins alone put
 * a corner up to 2.8 pixels inside the frame's middle; turned by 45 degrees the margins
 * point along the axes, not into the frame (8.3 pixels seen); a 600 dpi frame is one
 * scan pixel wide, which the blur lifts above 128, and the edge is then that of the
 * first dark cells inside, so the error follows the symbol's bits (under 9 pixels for
 * most symbols). The tolerance is therefore the format's half unit, not the errors seen;
 * corner faults are caught by the exact corners of an unblurred page and by the side of
 * the frame each corner lies on (below). */
constexpr double kCellPixels = 3;
constexpr double kTolerance = 8 * kCellPixels / 2;

struct Found {
    int32_t result;
    int16_t count;
    ::FrameCorners frames[10];
};

Found Locate(const GreyPage &page, bool bits) {
    Found f{};
    if (bits) {
        const BitPage b = ToBits(page, 3);
        f.result = AutoFrame(b.bits.data(), b.width, b.height, b.bytesPerLine, 1, f.frames, &f.count);
    } else {
        f.result = AutoFrame(page.pixels.data(), page.width, page.height, page.stride, 8, f.frames, &f.count);
    }
    return f;
}

/* Largest distance from a true corner to the nearest corner of the candidate: a frame
 * turned by 45 degrees has no natural top left. */
double SetError(const ::FrameCorners &c, const std::array<PointF, 4> &truth) {
    const int32_t xy[4][2] = {{c.x0, c.y0}, {c.x1, c.y1}, {c.x2, c.y2}, {c.x3, c.y3}};
    double worst = 0;
    for (const PointF &t : truth) {
        double best = 1e9;
        for (const auto &p : xy) best = std::min(best, std::hypot(p[0] + 0.5 - t.x, p[1] + 0.5 - t.y));
        worst = std::max(worst, best);
    }
    return worst;
}

/* Signed distance of p from the true frame's side a -> b, positive towards the inside
 * (the corners run clockwise on the page, y downward). */
double Inside(const PointF &a, const PointF &b, double px, double py) {
    const double ex = b.x - a.x, ey = b.y - a.y;
    return (ex * (py - a.y) - ey * (px - a.x)) / std::hypot(ex, ey);
}

/* How far the candidate's corner that lies least inside the true frame is inside it
 * (negative when outside); corners are compared at their pixel centres. */
double LeastInside(const ::FrameCorners &c, const std::array<PointF, 4> &truth) {
    const int32_t xy[4][2] = {{c.x0, c.y0}, {c.x1, c.y1}, {c.x2, c.y2}, {c.x3, c.y3}};
    double least = 1e9;
    for (const auto &p : xy)
        for (int s = 0; s < 4; ++s)
            least = std::min(least, Inside(truth[s], truth[(s + 1) % 4], p[0] + 0.5, p[1] + 0.5));
    return least;
}

/* The best candidate for the truth, or -1 */
int Match(const Found &f, const std::array<PointF, 4> &truth, bool anyOrder, double *error) {
    int best = -1;
    *error = 1e9;
    for (int i = 0; i < f.count; ++i) {
        const double e = anyOrder ? SetError(f.frames[i], truth) : CornerError(f.frames[i], truth);
        if (e < *error) *error = e, best = i;
    }
    return best;
}

std::string DescribeCorners(const ::FrameCorners &c, const std::array<PointF, 4> &truth) {
    char buf[300];
    std::snprintf(buf, sizeof buf,
                  ": found (%d,%d) (%d,%d) (%d,%d) (%d,%d), true (%.1f,%.1f) (%.1f,%.1f) (%.1f,%.1f) (%.1f,%.1f)",
                  c.x0, c.y0, c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, truth[0].x, truth[0].y, truth[1].x, truth[1].y,
                  truth[2].x, truth[2].y, truth[3].x, truth[3].y);
    return buf;
}

struct PageCase {
    const char *name;
    double angle;
    bool bits, downscaled, text;
};

void PrintTo(const PageCase &c, std::ostream *os) { *os << c.name; }

class Pages : public testing::TestWithParam<PageCase> {};

TEST_P(Pages, FrameFoundNearItsTrueCorners) {
    const PageCase &c = GetParam();
    const int scale = c.downscaled ? 2 : 1;
    /* 600 dpi prints for the downscaled pages: 6 dots per cell, 3 scan pixels */
    const Symbol s = c.downscaled ? MakeSymbol(600, 300, 24, 1500, 2) : MakeSymbol(300, 300, 24, 1500, 2);
    GreyPage page(1100 * scale, 900 * scale, kPaper);
    const Placement where{{260.3 * scale, 230.6 * scale}, c.angle};
    PlaceBitmap(page, s.bitmap->bitmap, where, kInk, kPaper);
    if (c.text) {
        DrawText(page, 60 * scale, 40 * scale, 900 * scale, 3, 24 * scale, 11, kInk);    /* above */
        DrawText(page, 60 * scale, 240 * scale, 150 * scale, 12, 24 * scale, 12, kInk);  /* beside */
        DrawText(page, 940 * scale, 240 * scale, 140 * scale, 12, 24 * scale, 13, kInk); /* beside */
    }
    std::array<PointF, 4> truth = TrueCorners(s.bitmap->bitmap, where);
    if (c.downscaled) {
        page = Downscale2(page);
        for (PointF &t : truth) t = PointF{t.x / 2, t.y / 2};
    }
    Blur(page);
    const Found f = Locate(page, c.bits);
    EXPECT_EQ(f.result, DW_OK);
    double error = 0;
    const int i = Match(f, truth, std::fabs(c.angle) > 20, &error);
    ASSERT_GE(i, 0) << c.name << ": no candidate";
    EXPECT_LE(error, kTolerance) << c.name << DescribeCorners(f.frames[i], truth);
    /* A frame two scan pixels wide survives the blur, so its outer edge is what the edge
     * scans meet, and the margins move every corner into the frame: a corner outside it
     * was misplaced. (TR.x has no margin but lies on the inner outline.) */
    if (!c.downscaled && std::fabs(c.angle) < 20) {
        EXPECT_GT(LeastInside(f.frames[i], truth), 0) << c.name << DescribeCorners(f.frames[i], truth);
    }
    if (!c.bits) {
        EXPECT_GT(f.frames[i].threshold, kInk + 20) << c.name;
        EXPECT_LT(f.frames[i].threshold, kPaper - 20) << c.name;
    } else {
        EXPECT_GT(f.frames[i].threshold, 30) << c.name; /* about half the cells are white */
        EXPECT_LT(f.frames[i].threshold, 70) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Placed, Pages,
    testing::Values(PageCase{"upright grey", 0, false, false, false}, PageCase{"upright bits", 0, true, false, false},
                    PageCase{"+1 grey", 1, false, false, false}, PageCase{"-1 bits", -1, true, false, false},
                    PageCase{"+3 bits", 3, true, false, false}, PageCase{"-3 grey", -3, false, false, false},
                    PageCase{"45 grey", 45, false, false, false}, PageCase{"45 bits", 45, true, false, false},
                    PageCase{"600 to 300 grey", 0.5, false, true, false},
                    PageCase{"600 to 300 bits", -2, true, true, false}, PageCase{"text grey", 1, false, false, true},
                    PageCase{"text bits", -1, true, false, true}, PageCase{"text 600 to 300", 2, false, true, true}),
    [](const testing::TestParamInfo<PageCase> &info) {
        std::string n = info.param.name;
        for (char &ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

/* An unblurred, unturned symbol at whole pixels: the outer outline of its frame lies at
 * bitmap pixel 14 from the left and top and 15 from the right and bottom, and the
 * corners follow from it exactly. The left scan gives outline x + 1, the right scan
 * outline x - 1, top and bottom the outline rows; the top-left refinement finds the
 * outline itself; then the margins: TL + (2, 2), TR + (0, 2), BR - (2, 2), BL + (2, -2). */
TEST(Pages, UnblurredUprightFrameHasItsCornersExactly) {
    const Symbol s = MakeSymbol(300, 300, 24, 1500, 2);
    const int bw = s.bitmap->bitmap.width, bh = s.bitmap->bitmap.height;
    struct Case {
        int x, y; /* the bitmap's origin on the page */
        bool bits;
    } cases[] = {{260, 230, false}, {260, 230, true}, {301, 187, false}, {301, 187, true}};
    for (const Case &c : cases) {
        GreyPage page(1100, 900, kPaper);
        PlaceBitmap(page, s.bitmap->bitmap, Placement{{double(c.x), double(c.y)}, 0}, kInk, kPaper);
        const Found f = Locate(page, c.bits);
        ASSERT_EQ(f.count, 1) << c.x << " " << c.bits;
        const int left = c.x + 14, top = c.y + 14, right = c.x + bw - 15, bottom = c.y + bh - 15;
        const ::FrameCorners &g = f.frames[0];
        const int32_t got[8] = {g.x0, g.y0, g.x1, g.y1, g.x2, g.y2, g.x3, g.y3};
        const int32_t want[8] = {left + 2,      top + 2,    right - 1,    top + 2,
                                 right - 1 - 2, bottom - 2, left + 1 + 2, bottom - 2};
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(got[k], want[k]) << "coordinate " << k << " at " << c.x << " " << c.bits;
    }
}

/* A whole negative page: the dark paper is ink to the locator, the walks of the clean-up
 * find no inkless strip before the image border, and the edge profiles stop where the
 * clean-up's bands stop painting, 27 pixels outside the blob's cells and so half a cell
 * off the cell grid, instead of at the symbol. */
TEST(Pages, NegativePageIsFramedAtTheClearedBand) {
    const Symbol s = MakeSymbol(300, 300, 24, 1500, 2);
    GreyPage page(1100, 900, kPaper);
    const Placement where{{260.3, 230.6}, 0};
    PlaceBitmap(page, s.bitmap->bitmap, where, kInk, kPaper);
    Blur(page);
    for (uint8_t &v : page.pixels) v = uint8_t(255 - v); /* every pixel inverted */
    const std::array<PointF, 4> truth = TrueCorners(s.bitmap->bitmap, where);
    for (bool bits : {false, true}) {
        const Found f = Locate(page, bits);
        ASSERT_EQ(f.count, 1) << bits;
        const ::FrameCorners &c = f.frames[0];
        const std::string found = DescribeCorners(c, truth);
        const int32_t left = c.x0, top = c.y0, right = c.x2, bottom = c.y2; /* packed fields */
        /* every side more than a cell outside the true frame */
        EXPECT_LT(left, truth[0].x - kCell) << bits << found;
        EXPECT_LT(top, truth[0].y - kCell) << bits << found;
        EXPECT_GT(right, truth[2].x + kCell) << bits << found;
        EXPECT_GT(bottom, truth[2].y + kCell) << bits << found;
        /* the bands end at (x0 - 3) x 18 - 9 and (y0 - 3) x 18 - 9 for a region from map
         * column x0 and row y0; the corner lies 2 pixels inside */
        EXPECT_EQ((left - 2) % kCell, kCell / 2) << bits << found;
        EXPECT_EQ((top - 2) % kCell, kCell / 2) << bits << found;
    }
}

TEST(Pages, TwoSymbolsSideBySide) {
    const Symbol a = MakeSymbol(300, 300, 16, 600, 4), b = MakeSymbol(300, 300, 16, 600, 5);
    GreyPage page(1200, 700, kPaper);
    const Placement pa{{100.5, 150.5}, 1}, pb{{100.5 + a.bitmap->bitmap.width + 120, 160.5}, -1};
    PlaceBitmap(page, a.bitmap->bitmap, pa, kInk, kPaper);
    PlaceBitmap(page, b.bitmap->bitmap, pb, kInk, kPaper);
    Blur(page);
    for (bool bits : {false, true}) {
        const Found f = Locate(page, bits);
        ASSERT_EQ(f.count, 2) << bits;
        double e = 0;
        EXPECT_GE(Match(f, TrueCorners(a.bitmap->bitmap, pa), false, &e), 0);
        EXPECT_LE(e, kTolerance) << bits;
        EXPECT_GE(Match(f, TrueCorners(b.bitmap->bitmap, pb), false, &e), 0);
        EXPECT_LE(e, kTolerance) << bits;
    }
}

TEST(Pages, MoreThanTenFramesGiveTheFirstTen) {
    /* a 4 x 3 grid of twelve symbols */
    const Symbol s = MakeSymbol(300, 300, 12, 200, 6);
    GreyPage page(4 * (s.bitmap->bitmap.width + 80) + 80, 3 * (s.bitmap->bitmap.height + 80) + 80, kPaper);
    std::vector<std::array<PointF, 4>> truths;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            const Placement p{{80.0 + c * (s.bitmap->bitmap.width + 80), 80.0 + r * (s.bitmap->bitmap.height + 80)},
                              0};
            PlaceBitmap(page, s.bitmap->bitmap, p, kInk, kPaper);
            truths.push_back(TrueCorners(s.bitmap->bitmap, p));
        }
    Blur(page);
    const Found f = Locate(page, false);
    EXPECT_EQ(f.result, DW_OK);
    ASSERT_EQ(f.count, 10);
    /* every candidate is one of the symbols, no symbol twice */
    std::vector<int> used(truths.size(), 0);
    for (int i = 0; i < f.count; ++i) {
        int hit = -1;
        for (size_t t = 0; t < truths.size(); ++t)
            if (CornerError(f.frames[i], truths[t]) <= kTolerance) hit = int(t);
        ASSERT_GE(hit, 0) << "candidate " << i;
        EXPECT_EQ(used[size_t(hit)]++, 0) << "symbol " << hit;
    }
}

} // namespace
} // namespace dw
