/* Working image, blob isolation, clean-up, edge profiles and the candidate measures. */
#include "framing/blob.h"
#include "framing/cleanup.h"
#include "framing/edge_profiles.h"
#include "framing/framer.h"
#include "framing/threshold.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

namespace dw {
namespace {

TEST(WorkingImage, GreyConversionRowByRowWithoutPadding) {
    const int w = 101, stride = 104, h = 3;
    std::vector<uint8_t> grey(size_t(stride) * h, 0); /* padding bytes are ink-dark */
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) grey[size_t(y) * stride + size_t(x)] = x % 2 ? 129 : 128;
    MemoryBudget budget;
    WorkingImage img;
    ASSERT_TRUE(img.Obtain(w, h, budget));
    img.ConvertGrey(grey.data(), stride, 128);
    EXPECT_EQ(img.Stride(), w);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) ASSERT_EQ(img.At(x, y), x % 2) << x << "," << y; /* 128 ink, 129 light */
    EXPECT_EQ(img.At(0, h), 0); /* spare bytes after the last row are 0 */
    EXPECT_EQ(img.At(31 * h - 1, h), 0);
    EXPECT_EQ(img.At(31 * h, h), 1); /* beyond the buffer reads light */
    EXPECT_EQ(img.At(-1, 0), 1);
}

TEST(WorkingImage, BitConversionDropsThePartialByte) {
    const uint8_t rows[2][3] = {{0xA5, 0x0F, 0xFF}, {0xFF, 0x00, 0x00}};
    MemoryBudget budget;
    WorkingImage img;
    ASSERT_TRUE(img.Obtain(23, 2, budget)); /* 23 pixels: two whole bytes */
    img.ConvertBits(&rows[0][0], 3);
    EXPECT_EQ(img.Width(), 16);
    EXPECT_EQ(img.Stride(), 16);
    const int first[16] = {1, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 1, 1, 1};
    for (int x = 0; x < 16; ++x) EXPECT_EQ(img.At(x, 0), first[x]) << x;
    EXPECT_EQ(img.At(7, 1), 1);
    EXPECT_EQ(img.At(8, 1), 0);
    for (size_t i = 32; i < img.Size(); ++i) ASSERT_EQ(img.Data()[i], 0) << i; /* after the rows: 0 */
}

/* A working image from a pattern: ink(x, y) tells the ink pixels. */
struct Work {
    std::vector<uint8_t> grey;
    MemoryBudget budget;
    WorkingImage img;
    template <typename Ink>
    Work(int w, int h, Ink ink) : grey(size_t(w) * size_t(h)) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) grey[size_t(y) * size_t(w) + size_t(x)] = ink(x, y) ? 0 : 255;
        EXPECT_TRUE(img.Obtain(uint16_t(w), uint16_t(h), budget));
        img.ConvertGrey(grey.data(), uint16_t(w), 128);
    }
};

/* A frame's top-left outline: one ink row from (fx, fy) rightward and one ink column from
 * there downward, with an optional short blot at column 8, rows 20 to 23. Windows start 12
 * pixels before the corner only when it lies beyond 12; offsets are counted from the
 * window's left (rows) and top (columns), and ink right at offset 0 counts like none. */
TEST(RefinedTopLeft, MeanFirstInkOffsetInItsWindow) {
    struct Case {
        const char *what;
        int fx, fy;
        Point in, out;
        bool blot;
    } cases[] = {
        {"window at 8: every row and column meets the outline 7 in", 15, 15, {20, 20}, {15, 15}, false},
        {"ink at offset 0 in four rows does not pull x left", 15, 15, {20, 20}, {15, 15}, true},
        {"x = 12 keeps its window at 12: only ink at offset 0, x unchanged", 5, 15, {12, 20}, {12, 15}, false},
        {"x = 13 opens its window at 1 and finds the outline at 5", 5, 15, {13, 20}, {5, 15}, false},
        {"y = 12 keeps its window at 12: only ink at offset 0, y unchanged", 15, 5, {20, 12}, {15, 12}, false},
        {"y = 13 opens its window at 1 and finds the outline at 5", 15, 5, {20, 13}, {15, 5}, false},
    };
    for (const Case &c : cases) {
        Work w(60, 60, [&](int x, int y) {
            return (y == c.fy && x >= c.fx) || (x == c.fx && y >= c.fy) || (c.blot && x == 8 && y >= 20 && y < 24);
        });
        const Point p = RefinedTopLeft(w.img, c.in);
        EXPECT_EQ(p.x, c.out.x) << c.what;
        EXPECT_EQ(p.y, c.out.y) << c.what;
    }
}

TEST(EdgeProfiles, ScansFindFirstInkFromEachSide) {
    /* an ink square outline from (100, 90) to (300, 250) */
    Work w(400, 400, [](int x, int y) {
        return ((x == 100 || x == 300) && y >= 90 && y <= 250) || ((y == 90 || y == 250) && x >= 100 && x <= 300);
    });
    MemoryBudget budget;
    EdgeProfiles p;
    ASSERT_TRUE(p.Obtain(400, budget));
    const Region r{7, 18, 7, 16, 1}; /* pixel window [54, 324) x [54, 288) */
    p.Build(w.img, r, EdgeWindow{}, 1);
    EXPECT_EQ(p[kLeft].start, 54);
    EXPECT_EQ(p[kLeft].length, 288 - 54);
    EXPECT_EQ(p[kLeft].values[size_t(100 - 54)], 101);  /* x + 1 */
    EXPECT_EQ(p[kRight].values[size_t(100 - 54)], 299); /* x - 1 */
    EXPECT_EQ(p[kLeft].values[0], 0);                   /* a row without ink */
    EXPECT_EQ(p[kTop].values[size_t(200 - 54)], 90);
    EXPECT_EQ(p[kBottom].values[size_t(200 - 54)], 250);

    /* ink exactly at x = L is seen from the left only */
    p.ScanLeft(w.img, 100, 200, 150, 151);
    p.ScanRight(w.img, 100, 200, 150, 151);
    EXPECT_EQ(p[kLeft].values[0], 101);
    EXPECT_EQ(p[kRight].values[0], 0);
}

TEST(EdgeProfiles, WindowAtTheMapCornerStartsAtOne) {
    Work w(200, 100, [](int, int) { return false; });
    const PixelWindow win = WindowOf(Region{2, 8, 2, 9, 1}, w.img);
    EXPECT_EQ(win.left, 1);
    EXPECT_EQ(win.top, 1);
    EXPECT_EQ(win.right, 144);
    EXPECT_EQ(win.bottom, 99); /* 162 lowered to the last row */
}

TEST(EdgeProfiles, RetrySplitOrderFollowsTheLowerLeftEdge) {
    Work w(400, 400, [](int, int) { return false; });
    MemoryBudget budget;
    EdgeProfiles p;
    ASSERT_TRUE(p.Obtain(400, budget));
    const Region r{8, 18, 8, 18, 1}; /* window [72, 324) x [72, 324) */
    struct Case {
        uint16_t dy;
        bool splitOneFirst;
    } cases[] = {{14, true}, {15, false}}; /* (3 x 10) / 2 = 15 against dy */
    for (const Case &c : cases) {
        EdgeWindow e;
        e.w[0] = 200, e.w[3] = 150, e.w[4] = 120, e.w[6] = 110; /* dx = 10 */
        e.w[7] = 180, e.w[5] = uint16_t(180 + c.dy);
        p.ClearSplitFlags();
        p.Build(w.img, r, e, 2);
        /* split one: the left profile sees the rows above the leftmost point */
        EXPECT_EQ(p[kLeft].start, c.splitOneFirst ? 72 : 180) << c.dy;
        p.Build(w.img, r, e, 2);
        EXPECT_EQ(p[kLeft].start, c.splitOneFirst ? 180 : 72) << c.dy;
        EXPECT_EQ(p[kTop].start, c.splitOneFirst ? 72 : 200) << c.dy;
    }
}

TEST(EdgeWindow, ExtremeInkPoints) {
    struct Case {
        const char *name;
        int size; /* of the square image */
        std::function<bool(int, int)> ink;
        uint16_t want[8];
    } cases[] = {
        /* top (200, 100), right (300, 200), bottom (200, 300), left (100, 200) */
        {"diamond",
         400,
         [](int x, int y) { return std::abs(x - 200) + std::abs(y - 200) == 100; },
         {200, 100, 300, 200, 200, 300, 100, 200}},
        /* outline from (100, 90) to (301, 251): middles of odd spans truncate */
        {"box",
         400,
         [](int x, int y) {
             return ((x == 100 || x == 301) && y >= 90 && y <= 251) ||
                    ((y == 90 || y == 251) && x >= 100 && x <= 301);
         },
         {200, 90, 301, 170, 200, 251, 100, 170}},
        /* window [54, 299) x [54, 299): every search runs to its end, the searches from
         * the right and from below stop at L + 1 and T + 1, (299 + 55) / 2 = 177 */
        {"no ink", 300, [](int, int) { return false; }, {177, 299, 54, 177, 177, 54, 299, 177}},
    };
    for (const Case &c : cases) {
        Work w(c.size, c.size, c.ink);
        const EdgeWindow e = ComputeEdgeWindow(w.img, Region{7, 20, 7, 20, 1});
        for (int i = 0; i < 8; ++i) EXPECT_EQ(e.w[i], c.want[i]) << c.name << " " << i;
    }
}

/* A cell map over an all-light image whose textured layer the test draws. */
struct Blobs {
    Work work;
    MemoryBudget budget;
    CellMap map;
    explicit Blobs(
        int cells, std::function<bool(int, int)> ink = [](int, int) { return false; })
        : work(cells * 18, cells * 18, ink) {
        EXPECT_TRUE(map.Build(work.img, budget));
    }
    void Fill(int c0, int c1, int r0, int r1) {
        for (int r = r0; r < r1; ++r)
            for (int c = c0; c < c1; ++c) map.SetTextured(c, r, 1);
    }
    int Count(int c0, int c1, int r0, int r1) const {
        int n = 0;
        for (int r = r0; r < r1; ++r)
            for (int c = c0; c < c1; ++c) n += map.Textured(c, r);
        return n;
    }
};

TEST(BlobTrace, LonelyCellIsNoBlobAndEmptyLayerKeepsNothing) {
    Blobs b(20);
    b.map.SetTextured(10, 10, 1);
    BlobIsolator iso(b.map, b.work.img);
    EXPECT_EQ(iso.TraceBlobs(), 0);
    iso.KeepBlob(iso.SelectLargest(0));
    EXPECT_EQ(b.Count(0, 24, 0, 24), 0);
}

TEST(BlobTrace, KeepsTheLargerOfTwoBlobs) {
    Blobs b(40);
    b.Fill(3, 8, 3, 8);     /* 5 x 5, found first */
    b.Fill(15, 35, 12, 30); /* 20 x 18 */
    BlobIsolator iso(b.map, b.work.img);
    ASSERT_EQ(iso.TraceBlobs(), 2);
    EXPECT_EQ(iso.SelectLargest(2), 1);
    iso.KeepBlob(1);
    EXPECT_EQ(b.Count(3, 8, 3, 8), 0);
    EXPECT_EQ(b.Count(15, 35, 12, 30), 20 * 18);
    /* the quad spans the blob: sides of about 20 and 17 map cells */
    const BlobQuad &q = iso.Quad(1);
    EXPECT_GE(QuadSize(q), Int128(15 * 13));
}

TEST(BlobTrace, EqualBlobsKeepTheFirst) {
    Blobs b(30);
    b.Fill(3, 9, 3, 9);
    b.Fill(15, 21, 15, 21);
    BlobIsolator iso(b.map, b.work.img);
    ASSERT_EQ(iso.TraceBlobs(), 2);
    ASSERT_EQ(QuadSize(iso.Quad(0)), QuadSize(iso.Quad(1)));
    EXPECT_EQ(iso.SelectLargest(2), 0);
}

/* A convex blob with corners T (20, 10), R (34, 14), B (28, 30), L (12, 24). Its left extreme
 * lies lower than its right one, so the probes are row 24 + 6 / 2 = 27, whose first cell from
 * the left is x 20, and row 10 + 4 / 2 = 12, whose first from the right is x 27. Their feet on
 * the line through T and L (slope -448 / 256) and the line through R and B (-682 / 256) were
 * worked out by hand from the fixed-point rule. */
TEST(BlobTrace, QuadOfAConvexBlobComesFromItsTwoProbeRows) {
    Blobs b(40);
    const Point corner[4] = {{20, 10}, {34, 14}, {28, 30}, {12, 24}};
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            bool inside = true;
            for (int k = 0; k < 4; ++k) {
                const Point a = corner[k], e = corner[(k + 1) % 4];
                inside = inside && (e.x - a.x) * (y - a.y) - (e.y - a.y) * (x - a.x) >= 0;
            }
            if (inside) b.map.SetTextured(x, y, 1);
        }
    BlobIsolator iso(b.map, b.work.img);
    ASSERT_EQ(iso.TraceBlobs(), 1);
    const BlobQuad &q = iso.Quad(0);
    const Point expected[4] = {{20, 8}, {33, 14}, {12, 22}, {27, 29}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(q.q[k].x, expected[k].x) << "Q" << k;
        EXPECT_EQ(q.q[k].y, expected[k].y) << "Q" << k;
    }
}

TEST(BlobTrace, BlobsFromThe101stOnAreNotMeasured) {
    Blobs b(64);
    int blobs = 0;
    for (int r = 2; r < 60 && blobs < 100; r += 3)
        for (int c = 2; c < 60 && blobs < 100; c += 4, ++blobs) b.Fill(c, c + 2, r, r + 2);
    ASSERT_EQ(blobs, 100);
    b.Fill(20, 60, 61, 66); /* the largest, but blob number 100 */
    BlobIsolator iso(b.map, b.work.img);
    ASSERT_EQ(iso.TraceBlobs(), 101);
    const int32_t winner = iso.SelectLargest(101);
    EXPECT_LT(winner, 100);
    iso.KeepBlob(winner);
    EXPECT_EQ(b.Count(20, 60, 61, 66), 0);
}

TEST(BlobGrowth, NeedsInkAndStopsNearTheLimit) {
    Blobs light(20);
    light.map.SetTextured(10, 10, 1);
    BlobIsolator a(light.map, light.work.img);
    a.GrowLeft(10, 10);
    a.GrowDown(10, 10, 20 * 18);
    EXPECT_EQ(light.Count(0, 24, 0, 24), 1); /* no ink in the block: nothing set */

    Blobs ink(20, [](int, int) { return true; }); /* every block holds ink, every cell is flat */
    ink.map.SetTextured(10, 10, 1);
    BlobIsolator g(ink.map, ink.work.img);
    g.GrowLeft(10, 10); /* sets the flat left neighbour, then stops */
    EXPECT_EQ(ink.map.Textured(9, 10), 1);
    EXPECT_EQ(ink.map.Textured(8, 10), 0);
    g.GrowUp(10, 10); /* a flat upper neighbour is not set */
    EXPECT_EQ(ink.map.Textured(10, 9), 0);

    /* textured cells with ink everywhere; the block of map row 11 is [162, 180) */
    Blobs tex(20, [](int x, int) { return x % 18 != 0; });
    ASSERT_EQ(tex.map.Textured(10, 11), 1);
    ASSERT_EQ(tex.map.Textured(9, 12), 1);
    tex.map.SetTextured(10, 12, 0);
    BlobIsolator t(tex.map, tex.work.img);
    t.GrowDown(10, 11, 180); /* ends within 18 pixels of the limit: nothing */
    EXPECT_EQ(tex.map.Textured(10, 12), 0);
    t.GrowDown(10, 11, 181);
    EXPECT_EQ(tex.map.Textured(10, 12), 1);
    tex.map.SetTextured(10, 12, 0);
    tex.map.SetTextured(9, 12, 0); /* down growth needs the cell left of the new one */
    t.GrowDown(10, 11, 300);
    EXPECT_EQ(tex.map.Textured(10, 12), 0);

    /* left growth from the second cell (x = 18) sets the first and stops at x = 0: the
     * margin column left of the image is never set */
    tex.map.SetTextured(2, 10, 0);
    t.GrowLeft(3, 10);
    EXPECT_EQ(tex.map.Textured(2, 10), 1);
    EXPECT_EQ(tex.map.Textured(1, 10), 0);
}

TEST(CleanUp, BandsReachFrom27To144Pixels) {
    /* text columns 20 and 40 pixels right of the region's pixel box [0, 180) */
    Work w(540, 540, [](int x, int y) { return (x == 199 || x == 219) && y >= 100 && y < 120; });
    MemoryBudget budget;
    CellMap map;
    ASSERT_TRUE(map.Build(w.img, budget));
    BlobCleaner(w.img, map).ClearBands(Region{2, 12, 2, 12, 1});
    EXPECT_TRUE(w.img.Ink(199, 110));  /* 20 px out: untouched */
    EXPECT_FALSE(w.img.Ink(219, 110)); /* 40 px out: painted */
}

TEST(CleanUp, LeftWalkToTheBorderPaintsNothing) {
    /* ink from the left border up to the blob in one cell row */
    Work w(360, 360, [](int x, int y) { return x < 120 && y >= 90 && y < 108; });
    MemoryBudget budget;
    CellMap map;
    ASSERT_TRUE(map.Build(w.img, budget));
    BlobCleaner(w.img, map).EraseLeft(108, 90, 0, 0);
    EXPECT_TRUE(w.img.Ink(0, 95));
    EXPECT_TRUE(w.img.Ink(50, 95));
}

TEST(CleanUp, LeftWalkPaintsBeyondTheFirstInklessStrip) {
    /* blob ink [60, 120), an inkless strip [45, 54), ink at 40 and at [20, 30) further out */
    Work w(360, 360, [](int x, int y) {
        return y >= 90 && y < 108 && ((x >= 60 && x < 120) || x == 40 || (x >= 20 && x < 30));
    });
    MemoryBudget budget;
    CellMap map;
    ASSERT_TRUE(map.Build(w.img, budget));
    BlobCleaner(w.img, map).EraseLeft(108, 90, 90, 0);
    EXPECT_TRUE(w.img.Ink(60, 95));  /* the blob stays */
    EXPECT_TRUE(w.img.Ink(40, 95));  /* one strip beyond the inkless one is left */
    EXPECT_FALSE(w.img.Ink(25, 95)); /* [90 - 72, 45 - 9) is painted */
}

Quad Box(int x0, int y0, int x1, int y1) { return Quad{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

TEST(Threshold, GreyJustAboveTheMedian) {
    std::vector<uint8_t> flat(200 * 200, 200);
    const SourceImage img{flat.data(), 200, 200, 200};
    EXPECT_EQ(GreyThreshold(Box(20, 20, 180, 180), img), 201);
    /* left half 50, right half 220: the upper-left quarter sees only 50 */
    std::vector<uint8_t> halves(200 * 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) halves[size_t(y) * 200 + size_t(x)] = x < 100 ? 50 : 220;
    EXPECT_EQ(GreyThreshold(Box(20, 20, 180, 180), SourceImage{halves.data(), 200, 200, 200}), 51);
    /* the inset leaves nothing: 256 */
    EXPECT_EQ(GreyThreshold(Box(20, 20, 35, 35), img), 256);
    /* a frame reaching past the image samples only inside it */
    EXPECT_EQ(GreyThreshold(Box(150, 150, 900, 900), img), 201);
}

TEST(Threshold, FillPercentageOfOneBitBytes) {
    struct Case {
        uint8_t byte;
        int bytes; /* bytes sampled in the one row */
        int percent;
    } cases[] = {{0xFF, 1, 100}, {0x00, 1, 11}, {0x00, 7, 1}, {0x00, 12, 1}, {0x00, 13, 0}, {0x0F, 4, 51}};
    for (const Case &c : cases) {
        std::vector<uint8_t> bits(40 * 30, c.byte);
        const SourceImage img{bits.data(), 320, 30, 40};
        /* inset corners (16, 10) .. (16 + 8 bytes, 11): one row of c.bytes bytes */
        const int x1 = 16 + 8 * c.bytes + 10;
        EXPECT_EQ(FillPercentage(Box(6, 0, x1, 21), img), c.percent) << int(c.byte) << " x " << c.bytes;
    }
    std::vector<uint8_t> none(40, 0);
    EXPECT_EQ(FillPercentage(Box(6, 0, 16, 21), SourceImage{none.data(), 320, 1, 40}), 100); /* nothing sampled */
}

TEST(Threshold, TiltedFrameSamplesInsideAndStaysInTheImage) {
    /* ink 40 inside a tilted square, paper 230 outside; the frame runs off the image */
    std::vector<uint8_t> grey(300 * 300, 230);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            if ((x + y) % 7 < 4) grey[size_t(y) * 300 + size_t(x)] = 40;
    const Quad tilted{{60, 40}, {260, 60}, {240, 260}, {40, 240}};
    EXPECT_EQ(GreyThreshold(tilted, SourceImage{grey.data(), 300, 300, 300}), 41); /* ink is the majority */
    /* a frame running off the image samples only inside it */
    const Quad outside{{200, 250}, {420, 270}, {400, 480}, {180, 460}};
    std::vector<uint8_t> flat(300 * 300, 200);
    EXPECT_EQ(GreyThreshold(outside, SourceImage{flat.data(), 300, 300, 300}), 201);
    std::vector<uint8_t> bits(38 * 300, 0x0F); /* 4 of 8 bits set: 50 from 7 bytes on */
    EXPECT_EQ(FillPercentage(outside, SourceImage{bits.data(), 300, 300, 38}), 50);
}

} // namespace
} // namespace dw
