/* The search on a reduced copy of the page: the copy's pixels, the profiles taken in bands on
 * the page, the reduction chosen from the page's size, and frames that come out where the
 * search of the page itself puts them, or from that search when the symbol is too small. */
#include "dotweave/framing.h"
#include "framing/edge_profiles.h"
#include "framing/framer.h"
#include "test_page.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace dw {
namespace {

using namespace dw::test;

TEST(ReducedImage, EachPixelIsTheMiddleOfItsBlock) {
    /* grey (x * 7 + y * 13) mod 256, so that every pixel tells where it came from */
    const int w = 37, h = 23;
    std::vector<uint8_t> grey(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) grey[size_t(y) * w + x] = uint8_t((x * 7 + y * 13) % 256);
    for (int factor : {2, 4}) {
        MemoryBudget budget;
        WorkingImage img;
        ASSERT_TRUE(img.Obtain(uint16_t(w / factor), uint16_t(h / factor), budget));
        img.ConvertGreyReduced(grey.data(), uint16_t(w), factor, 100);
        for (int y = 0; y < h / factor; ++y)
            for (int x = 0; x < w / factor; ++x) {
                const int sx = x * factor + factor / 2, sy = y * factor + factor / 2;
                EXPECT_EQ(img.Ink(x, y), grey[size_t(sy) * w + sx] <= 100) << factor << " " << x << "," << y;
            }
        EXPECT_EQ(img.Data()[img.Size() - 1], 0); /* the spare bytes stay 0 */
    }
}

TEST(ReducedImage, BitsComeFromTheMiddleOfEachBlock) {
    /* 3 bytes a row (24 bits, one spare byte), bit b of row y set when (b + y) % 3 != 0 */
    const int rows = 9, bytesPerLine = 4;
    std::vector<uint8_t> bits(size_t(rows) * bytesPerLine, 0xFF);
    for (int y = 0; y < rows; ++y)
        for (int b = 0; b < 24; ++b)
            if ((b + y) % 3 == 0) bits[size_t(y) * bytesPerLine + size_t(b / 8)] &= uint8_t(~(0x80 >> (b % 8)));
    for (int factor : {2, 4}) {
        MemoryBudget budget;
        WorkingImage img;
        ASSERT_TRUE(img.Obtain(uint16_t(24 / factor), uint16_t(rows / factor), budget));
        img.ConvertBitsReduced(bits.data(), uint16_t(bytesPerLine), factor);
        for (int y = 0; y < rows / factor; ++y)
            for (int x = 0; x < 24 / factor; ++x) {
                const int b = x * factor + factor / 2, sy = y * factor + factor / 2;
                EXPECT_EQ(img.Ink(x, y), (b + sy) % 3 == 0) << factor << " " << x << "," << y;
            }
    }
}

TEST(EnlargedImage, EachPixelBecomesATwoByTwoBlock) {
    const int w = 13, h = 7, bytesPerLine = 3; /* 1-bit: 16 bits a row, 13 used */
    std::vector<uint8_t> grey(size_t(w) * h), bits(size_t(h) * bytesPerLine, 0xFF);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            grey[size_t(y) * w + x] = uint8_t((x * 7 + y * 13) % 256);
            if ((x + y) % 3 == 0) bits[size_t(y) * bytesPerLine + size_t(x / 8)] &= uint8_t(~(0x80 >> (x % 8)));
        }
    MemoryBudget budget;
    WorkingImage fromGrey, fromBits;
    ASSERT_TRUE(fromGrey.Obtain(uint16_t(2 * w), uint16_t(2 * h), budget));
    ASSERT_TRUE(fromBits.Obtain(uint16_t(16), uint16_t(2 * h), budget)); /* 8 bits of a row */
    fromGrey.ConvertGreyEnlarged(grey.data(), uint16_t(w), 60);
    fromBits.ConvertBitsEnlarged(bits.data(), uint16_t(bytesPerLine));
    for (int y = 0; y < 2 * h; ++y) {
        for (int x = 0; x < 2 * w; ++x)
            EXPECT_EQ(fromGrey.Ink(x, y), grey[size_t(y / 2) * w + size_t(x / 2)] <= 60) << x << "," << y;
        for (int x = 0; x < 16; ++x) EXPECT_EQ(fromBits.Ink(x, y), (x / 2 + y / 2) % 3 == 0) << x << "," << y;
    }
}

TEST(ReducedSearch, ReductionFollowsThePageSize) {
    struct Case {
        uint16_t w, h;
        int reduction;
    } cases[] = {{560, 560, 1},   {1999, 1500, 1}, {2000, 600, 2}, {2480, 3508, 2},
                 {3508, 2480, 2}, {4799, 100, 2},  {4800, 100, 4}, {4960, 7016, 4}};
    for (const Case &c : cases) EXPECT_EQ(ReductionFor(c.w, c.h), c.reduction) << c.w << " x " << c.h;
    /* only pages searched as they are are enlarged, and only small ones */
    EXPECT_TRUE(EnlargedWhenNothingFound(160, 96));
    EXPECT_TRUE(EnlargedWhenNothingFound(1000, 1000));
    EXPECT_FALSE(EnlargedWhenNothingFound(1001, 20));
    EXPECT_FALSE(EnlargedWhenNothingFound(20, 1001));
}

/* An ink rectangle [100, 300) x [80, 260) on light paper, with ink dots beyond the bands. */
std::vector<uint8_t> RectanglePage(int w, int h) {
    std::vector<uint8_t> grey(size_t(w) * h, 230);
    for (int y = 80; y < 260; ++y)
        for (int x = 100; x < 300; ++x) grey[size_t(y) * w + x] = 20;
    grey[size_t(150) * w + 60] = 20;  /* 40 pixels left of the left edge */
    grey[size_t(40) * w + 200] = 20;  /* 40 above the top */
    grey[size_t(150) * w + 128] = 230; /* a light hole inside does not matter */
    return grey;
}

TEST(BandProfiles, FirstInkNearEachEdgeOnly) {
    const int w = 400, h = 340;
    const std::vector<uint8_t> grey = RectanglePage(w, h);
    const FullPage page{grey.data(), uint16_t(w), uint16_t(h), uint16_t(w), 8};
    MemoryBudget budget;
    EdgeProfiles p;
    ASSERT_TRUE(p.Obtain(400, budget));
    /* the reduced frame 4 pixels inside the rectangle */
    const Point quad[4] = {{104, 84}, {295, 84}, {295, 255}, {104, 255}};
    p.BuildAround(page, quad, 20, 30);
    EXPECT_EQ(p[kLeft].start, 64);
    EXPECT_EQ(p[kLeft].length, 275 - 64);
    EXPECT_EQ(p[kTop].start, 84);
    EXPECT_EQ(p[kTop].length, 315 - 84);
    EXPECT_EQ(p[kLeft].values[size_t(150 - 64)], 101);  /* x + 1; the dot at 60 lies beyond the band */
    EXPECT_EQ(p[kRight].values[size_t(150 - 64)], 298); /* x - 1 */
    EXPECT_EQ(p[kLeft].values[size_t(70 - 64)], 0);     /* above the rectangle */
    EXPECT_EQ(p[kTop].values[size_t(200 - 84)], 80);
    EXPECT_EQ(p[kBottom].values[size_t(200 - 84)], 259);
    EXPECT_EQ(p[kTop].values[size_t(90 - 84)], 0); /* left of the rectangle */

    /* a reduced frame 40 pixels inside: the bands start 10 pixels out, in the ink */
    const Point inside[4] = {{140, 120}, {260, 120}, {260, 220}, {140, 220}};
    p.BuildAround(page, inside, 10, 10);
    EXPECT_EQ(p[kLeft].values[size_t(170 - p[kLeft].start)], 131);
    EXPECT_EQ(p[kRight].values[size_t(170 - p[kRight].start)], 269);
    EXPECT_EQ(p[kTop].values[size_t(200 - p[kTop].start)], 110);
    EXPECT_EQ(p[kBottom].values[size_t(200 - p[kBottom].start)], 230);
}

struct Search {
    int32_t result;
    int16_t count;
    int reduction;
    FrameCorners frames[10];
};

Search Locate(const GreyPage &page, const BitPage *bits, int firstReduction) {
    Search s{};
    Framer framer;
    framer.FirstReduction(firstReduction);
    s.result = bits ? framer.Run(bits->bits.data(), uint16_t(bits->width), uint16_t(bits->height),
                                 uint16_t(bits->bytesPerLine), 1, s.frames, &s.count)
                    : framer.Run(page.pixels.data(), uint16_t(page.width), uint16_t(page.height),
                                 uint16_t(page.stride), 8, s.frames, &s.count);
    s.reduction = framer.Reduction();
    return s;
}

double Apart(const FrameCorners &a, const FrameCorners &b) {
    const int32_t pa[8] = {a.x0, a.y0, a.x1, a.y1, a.x2, a.y2, a.x3, a.y3};
    const int32_t pb[8] = {b.x0, b.y0, b.x1, b.y1, b.x2, b.y2, b.x3, b.y3};
    double worst = 0;
    for (int i = 0; i < 8; i += 2) worst = std::max(worst, std::hypot(pa[i] - pb[i], pa[i + 1] - pb[i + 1]));
    return worst;
}

struct PageCase {
    const char *name;
    uint16_t dpi, chars;
    uint32_t payload;
    int width, height;
    double angle;
    bool bits, text;
    int reduction; /* of the search that finds the frame */
};
void PrintTo(const PageCase &c, std::ostream *os) { *os << c.name; }

class ReducedPages : public testing::TestWithParam<PageCase> {};

/* The frame comes from the reduced copy named, with corners within 2 pixels of those the
 * search of the page gives (the two fit lines to profiles of different extents), and the
 * same threshold within a grey level; a symbol too small for every copy comes from the
 * search of the page, as it is. */
TEST_P(ReducedPages, FrameAsTheSearchOfThePagePutsIt) {
    const PageCase &c = GetParam();
    const Symbol s = MakeSymbol(c.dpi, c.dpi, c.chars, c.payload, 3);
    GreyPage page(c.width, c.height, 235);
    const Placement where{{c.width * 0.3, c.height * 0.35}, c.angle};
    PlaceBitmap(page, s.bitmap->bitmap, where, 30, 235);
    if (c.text) DrawText(page, 40, 40, c.width - 80, 6, 30, 5);
    Blur(page);
    const BitPage bits = ToBits(page);
    const BitPage *b = c.bits ? &bits : nullptr;
    const Search full = Locate(page, b, 1), reduced = Locate(page, b, 0);
    ASSERT_EQ(full.count, 1);
    ASSERT_EQ(reduced.count, 1);
    EXPECT_EQ(reduced.result, DW_OK);
    EXPECT_EQ(reduced.reduction, c.reduction);
    EXPECT_LE(Apart(reduced.frames[0], full.frames[0]), 2.0);
    EXPECT_NEAR(reduced.frames[0].threshold, full.frames[0].threshold, 1);
    EXPECT_LT(CornerError(reduced.frames[0], TrueCorners(s.bitmap->bitmap, where)), 12.0);
    if (c.reduction == 1) {
        EXPECT_EQ(std::memcmp(&reduced.frames[0], &full.frames[0], 33), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Placed, ReducedPages,
    testing::Values(PageCase{"upright_grey", 300, 16, 1024, 2100, 1500, 0, false, false, 2},
                    PageCase{"turned_grey", 300, 16, 1024, 2100, 1500, 2.0, false, false, 2},
                    /* lines of text are lower than a patch of texture that sends the search on */
                    PageCase{"turned_grey_with_text", 300, 16, 1024, 2100, 1500, 2.0, false, true, 2},
                    PageCase{"turned_bits", 300, 16, 1024, 2100, 1500, 0.7, true, false, 2},
                    PageCase{"large_at_600_dpi", 600, 40, 6000, 4800, 1300, 3.0, false, false, 4},
                    PageCase{"large_at_600_dpi_bits", 600, 40, 6000, 4800, 1300, 3.0, true, false, 4},
                    /* too small for the copy reduced 4 times, found on the one reduced twice */
                    PageCase{"small_at_600_dpi", 600, 16, 1024, 4800, 1300, 0.7, false, false, 2},
                    /* 224 x 128 pixels: too small for any copy */
                    PageCase{"too_small_for_a_copy", 300, 8, 100, 2100, 1500, 0.7, false, false, 1}),
    [](const testing::TestParamInfo<PageCase> &i) { return std::string(i.param.name); });

/* A large symbol and a small one, 224 x 128 pixels, on one page: the copy reduced twice finds
 * the large one and wears the small one away in its smoothing, but its texture, outside the
 * frame found, sends the search to the page, which finds both. */
TEST(ReducedSearch, SmallSymbolBesideALargeOneIsFound) {
    const Symbol large = MakeSymbol(300, 300, 40, 6000, 6), small = MakeSymbol(300, 300, 8, 100, 7);
    GreyPage page(2100, 1500, 235);
    PlaceBitmap(page, large.bitmap->bitmap, Placement{{150, 150}, 0.5}, 30, 235);
    PlaceBitmap(page, small.bitmap->bitmap, Placement{{1400, 1100}, 0.5}, 30, 235);
    Blur(page);
    const Search full = Locate(page, nullptr, 1), reduced = Locate(page, nullptr, 0);
    ASSERT_EQ(full.count, 2);
    ASSERT_EQ(reduced.count, 2);
    EXPECT_EQ(reduced.reduction, 1);
    EXPECT_EQ(std::memcmp(reduced.frames, full.frames, sizeof full.frames), 0);
}

} // namespace
} // namespace dw
