/* AutoFrame's contract: results, counts, arguments, memory failures and safety for any
 * image geometry. */
#include "dotweave/framing.h"
#include "framing/framer.h"
#include "test_page.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace dw {
namespace {

using test::GreyPage;

// Preset for the count. At most 10 frames are reported, so finding 77 afterwards shows that the
// call returned without writing the count.
constexpr int16_t kUntouched = 77;

struct Outcome {
    int32_t result;
    int16_t count;
    FrameCorners frames[10];
};

/* Candidates start as a pattern so that untouched entries and bytes can be told. */
Outcome CallAutoFrame(const uint8_t *image, int32_t w, int32_t h, int32_t stride, int32_t type) {
    Outcome o;
    std::memset(o.frames, 0xCD, sizeof o.frames);
    o.count = kUntouched;
    o.result = AutoFrame(image, w, h, stride, type, o.frames, &o.count);
    return o;
}

/* a symbol on a page, found once; the base for the argument tests */
struct OnePage {
    test::Symbol symbol = test::MakeSymbol(300, 300, 24, 1500, 1);
    GreyPage page{900, 600};
    OnePage() { test::PlaceBitmap(page, symbol.bitmap->bitmap, test::Placement{{120.5, 100.5}, 1.0}); }
};

TEST(AutoFrame, RecordLayout) {
    // 34 bytes leave no room for padding: eight 4-byte coordinates, x before y for each corner,
    // put y1 at 12 and y3 at 28, and two single bytes follow at 32 and 33. Ordinary 4-byte
    // alignment would round the size up to 36.
    EXPECT_EQ(sizeof(FrameCorners), 34u);
    EXPECT_EQ(offsetof(FrameCorners, y1), 12u);
    EXPECT_EQ(offsetof(FrameCorners, y3), 28u);
    EXPECT_EQ(offsetof(FrameCorners, reserved), 33u);
}

TEST(AutoFrame, FindsTheSymbolAndLeavesTheRestAsPassed) {
    OnePage p;
    const Outcome o = CallAutoFrame(p.page.pixels.data(), p.page.width, p.page.height, p.page.stride, 8);
    EXPECT_EQ(o.result, DW_OK);
    ASSERT_EQ(o.count, 1);
    EXPECT_EQ(o.frames[0].reserved, 0xCD); /* offset 33 is never written */
    uint8_t untouched[sizeof(FrameCorners)];
    std::memset(untouched, 0xCD, sizeof untouched);
    for (int i = 1; i < 10; ++i) EXPECT_EQ(std::memcmp(&o.frames[i], untouched, sizeof untouched), 0) << i;
}

TEST(AutoFrame, UpperSixteenBitsOfTheArgumentsAreIgnored) {
    OnePage p;
    const Outcome plain = CallAutoFrame(p.page.pixels.data(), p.page.width, p.page.height, p.page.stride, 8);
    ASSERT_EQ(plain.count, 1);
    // The junk sits wholly above bit 15, so cutting an argument to 16 bits restores it: height 600
    // | 0x10000 is 66136, and its low half is 600 again.
    const int32_t junk = int32_t(0x5A5A0000u);
    const Outcome noisy = CallAutoFrame(p.page.pixels.data(), p.page.width | junk, p.page.height | 0x10000,
                                        p.page.stride | junk, 8 | junk);
    EXPECT_EQ(noisy.result, plain.result);
    ASSERT_EQ(noisy.count, plain.count);
    EXPECT_EQ(std::memcmp(noisy.frames, plain.frames, sizeof plain.frames), 0);
}

TEST(AutoFrame, EdgeCasesWithoutCandidates) {
    std::vector<uint8_t> ink(64 * 64, 0), grey128(64 * 64, 128), grey129(64 * 64, 129);
    std::vector<uint8_t> tiny(1, 0);
    // Height 0 and width 0 end differently. By the working image size that the memory test below
    // uses, (width + 31) * height, a 64 x 0 image needs 0 bytes, while a 0 x 5 image still needs
    // 155. The first is reported as a memory failure with the count unwritten, the second as a
    // normal run that finds nothing.
    struct Case {
        const char *name;
        const uint8_t *image;
        int32_t w, h, stride, type;
        int32_t result;
        int16_t count;
    } cases[] = {
        {"1-bit width 7", ink.data(), 7, 64, 1, 1, DW_OK, 0},
        {"narrower than a cell", ink.data(), 17, 64, 17, 8, DW_OK, 0},
        {"lower than a cell", ink.data(), 64, 17, 64, 8, DW_OK, 0},
        {"grey 128 is all ink", grey128.data(), 64, 64, 64, 8, DW_OK, 0},
        {"grey 129 is all light", grey129.data(), 64, 64, 64, 8, DW_OK, 0},
        /* the image is never read: a 1-byte buffer stands for a large one */
        {"pixelType 4", tiny.data(), 4000, 3000, 4000, 4, DW_OK, 0},
        {"height 0", tiny.data(), 64, 0, 64, 8, DW_ERR_FRAMER_MEMORY, kUntouched},
        {"width 0", tiny.data(), 0, 5, 0, 8, DW_OK, 0},
    };
    for (const Case &c : cases) {
        const Outcome o = CallAutoFrame(c.image, c.w, c.h, c.stride, c.type);
        EXPECT_EQ(o.result, c.result) << c.name;
        EXPECT_EQ(o.count, c.count) << c.name;
    }
}

TEST(AutoFrame, NullPointersAreRefused) {
    std::vector<uint8_t> img(64 * 64, 200);
    FrameCorners f[10];
    int16_t n = kUntouched;
    // The same n goes through the refused calls, so the single check after them shows that a bad
    // request leaves the count alone, even when its own pointer is valid.
    EXPECT_EQ(AutoFrame(img.data(), 64, 64, 64, 8, nullptr, &n), DW_ERR_BAD_REQUEST);
    EXPECT_EQ(AutoFrame(img.data(), 64, 64, 64, 8, f, nullptr), DW_ERR_BAD_REQUEST);
    EXPECT_EQ(AutoFrame(nullptr, 64, 64, 64, 8, f, &n), DW_ERR_BAD_REQUEST);
    EXPECT_EQ(n, kUntouched);
    EXPECT_EQ(AutoFrame(nullptr, 64, 64, 64, 4, f, &n), DW_OK); /* never read */
    EXPECT_EQ(n, 0);
}

TEST(AutoFrame, RunningOutOfMemory) {
    OnePage p;
    // For the 900 x 600 page this is 931 * 600 = 558600 bytes. One byte less fails before the
    // count is written.
    const size_t work = size_t(p.page.width + 31) * size_t(p.page.height);
    // Here 2 * (50 + 4) * 2 + 4 * 900 * 2 = 216 + 7200 = 7416 bytes. These sums mirror the
    // framer's own allocations, so a change to its buffers has to be followed here or the budgets
    // will stop it at another stage.
    const size_t profiles = 2 * (p.page.width / 18 + 4) * 2 + 4 * size_t(p.page.width) * 2;
    struct Case {
        const char *name;
        size_t budget;
        int32_t result;
        int16_t count;
    } cases[] = {
        {"no working image", work - 1, DW_ERR_FRAMER_MEMORY, kUntouched},
        {"no profiles", work + 10, DW_ERR_FRAMER_MEMORY, 0},
        {"no cell map: not reported", work + profiles, DW_OK, 0},
        {"enough", SIZE_MAX, DW_OK, 1},
    };
    for (const Case &c : cases) {
        // The framer is run directly because AutoFrame has no parameter for a budget. The cases go
        // through the allocations in order: the count is still untouched when the working image
        // fails, is already 0 when the profiles fail, and a missing cell map only loses the
        // candidate while the result stays DW_OK.
        Framer framer(MemoryBudget{c.budget});
        FrameCorners f[10];
        int16_t n = kUntouched;
        EXPECT_EQ(framer.Run(p.page.pixels.data(), uint16_t(p.page.width), uint16_t(p.page.height),
                             uint16_t(p.page.stride), 8, f, &n),
                  c.result)
            << c.name;
        EXPECT_EQ(n, c.count) << c.name;
    }
}

/* A framed patch of random 3-pixel cells covering exactly cellsX x cellsY map cells
 * from cell (cx, cy). */
void DrawPatch(GreyPage &page, int cx, int cy, int cellsX, int cellsY, uint32_t seed) {
    // The generator's sequence is fixed by the C++ standard, so a seed draws the same patch on
    // every platform. A map cell is 18 pixels wide and holds 6 x 6 of the 3-pixel cells, so the
    // texture ends exactly on the patch's edge.
    std::mt19937 rng(seed);
    const int x0 = cx * 18, y0 = cy * 18, x1 = x0 + cellsX * 18, y1 = y0 + cellsY * 18;
    for (int y = y0; y < y1; y += 3)
        for (int x = x0; x < x1; x += 3)
            if (rng() % 2)
                for (int j = 0; j < 3; ++j)
                    for (int i = 0; i < 3; ++i) page.At(x + i, y + j) = 20;
    // The 2-pixel frame is drawn after the texture and only adds ink, which leaves it unbroken
    // whatever the random cells put beneath it.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (x < x0 + 2 || x >= x1 - 2 || y < y0 + 2 || y >= y1 - 2) page.At(x, y) = 20;
}

GreyPage Patch(int cellsX, int cellsY) {
    GreyPage page(40 * 18, 30 * 18, 230);
    DrawPatch(page, 8, 6, cellsX, cellsY, 9);
    return page;
}

TEST(AutoFrame, BlobsOfNineCellsOrLessAreNotAnalysed) {
    // The longer side decides, not the area: 9 x 9 covers 81 cells and is skipped, while 10 x 5
    // covers only 50 and is framed.
    struct Case {
        int cellsX, cellsY;
        int16_t count;
    } cases[] = {{9, 9, 0}, {10, 10, 1}, {10, 5, 1}, {5, 10, 1}, {9, 5, 0}, {24, 16, 1}};
    for (const Case &c : cases) {
        const GreyPage page = Patch(c.cellsX, c.cellsY);
        const Outcome o = CallAutoFrame(page.pixels.data(), page.width, page.height, page.stride, 8);
        EXPECT_EQ(o.result, DW_OK);
        ASSERT_EQ(o.count, c.count) << c.cellsX << " x " << c.cellsY;
        if (o.count == 1) { /* the frame's outer corner, 2 pixels inside */
            EXPECT_NEAR(o.frames[0].x0, 8 * 18 + 2, 3) << c.cellsX << " x " << c.cellsY;
            EXPECT_NEAR(o.frames[0].y0, 6 * 18 + 2, 3) << c.cellsX << " x " << c.cellsY;
            // The patch ends before pixel (8 + cellsX) * 18, so its last column is one less and 2
            // pixels inside that is - 3: for 10 cells, 324, 323 and 321.
            EXPECT_NEAR(o.frames[0].x2, (8 + c.cellsX) * 18 - 3, 3) << c.cellsX << " x " << c.cellsY;
            EXPECT_NEAR(o.frames[0].y2, (6 + c.cellsY) * 18 - 3, 3) << c.cellsX << " x " << c.cellsY;
        }
    }
}

/* Two patches side by side are split at the first level and projected again at the
 * second, where a region's last column and row belong to no run: a 4-cell-wide patch
 * shrinks to 3 cells and is never listed, though 12 cells high; a 5-cell-wide one
 * shrinks to 4 and is framed. */
TEST(AutoFrame, SubRegionShortenedToThreeCellsIsNotAnalysed) {
    struct Case {
        int narrowCells;
        int16_t count;
    } cases[] = {{4, 1}, {5, 2}};
    for (const Case &c : cases) {
        GreyPage page(40 * 18, 30 * 18, 230);
        DrawPatch(page, 3, 6, 20, 14, 9);
        // At 12 cells high this patch passes the ten-cell limit of the test above, so only its
        // width can keep it off the list. Columns 23 to 29 stay blank between the patches, which
        // lets the first level split them.
        DrawPatch(page, 30, 6, c.narrowCells, 12, 10);
        const Outcome o = CallAutoFrame(page.pixels.data(), page.width, page.height, page.stride, 8);
        EXPECT_EQ(o.result, DW_OK);
        ASSERT_EQ(o.count, c.count) << c.narrowCells;
        EXPECT_NEAR(o.frames[0].x0, 3 * 18 + 2, 3) << c.narrowCells; /* the wide patch first */
    }
}

/* Every geometry, tiny to huge stride, reads and writes only inside its buffers (run
 * under AddressSanitizer); the caller's buffer is exactly as long as the rows need. */
TEST(AutoFrame, AnyGeometryStaysInsideItsBuffers) {
    struct Geometry {
        int w, h, stride, type;
    } cases[] = {
        {1, 1, 1, 8},       {17, 17, 17, 8},    {18, 18, 18, 8},      {19, 37, 19, 8},     {37, 37, 5, 1},
        {1, 5000, 1, 8},    {5000, 1, 5000, 8}, {20, 3000, 20, 8},    {3000, 20, 3000, 8}, {8, 3000, 1, 1},
        {101, 400, 104, 8}, {333, 257, 42, 1},  {300, 3, 65535, 8},   {2400, 3, 65535, 1}, {7, 100, 1, 1},
        {641, 479, 641, 8}, {640, 480, 80, 1},  {1000, 700, 1001, 8},
    };
    std::mt19937 rng(5);
    const test::Symbol sym = test::MakeSymbol(300, 300, 12, 100, 3);
    for (const Geometry &g : cases) {
        /* noise, then a symbol cut by the image's edges */
        GreyPage page(g.w, g.h, 235);
        // About a quarter of the pixels become ink, so even images too small to show any of the
        // symbol carry texture.
        for (uint8_t &v : page.pixels) v = uint8_t(rng() % 4 == 0 ? 20 : 230);
        test::PlaceBitmap(page, sym.bitmap->bitmap, test::Placement{{g.w * 0.6, g.h * 0.4}, 7});
        test::PlaceBitmap(page, sym.bitmap->bitmap, test::Placement{{-30.0, -20.0}, -2});
        std::vector<uint8_t> caller;
        // Only whole bytes count for 1-bit images: 37 pixels give 4 bytes and the last 5 pixels
        // are dropped, 7 pixels give none.
        const size_t rowBytes = g.type == 8 ? size_t(g.w) : size_t(g.w) / 8;
        // The last row has no stride padding after it, so reading a full stride there leaves the
        // buffer: 300 x 3 with stride 65535 gets 2 * 65535 + 300 = 131370 bytes. The extra byte
        // for rows without a whole byte keeps the buffer from being empty even at height 1.
        caller.resize(size_t(g.h - 1) * size_t(g.stride) + rowBytes + (rowBytes == 0 ? 1 : 0));
        for (int y = 0; y < g.h; ++y)
            for (size_t b = 0; b < rowBytes; ++b) {
                // Pixels are packed with the leftmost in the top bit and a set bit for light, so
                // one light pixel followed by seven dark ones gives 0x80. Grey 128 still counts as
                // ink.
                uint8_t v = 0;
                if (g.type == 8)
                    v = page.At(int(b), y);
                else
                    for (int k = 0; k < 8; ++k) v = uint8_t(v << 1 | (page.At(int(b) * 8 + k, y) > 128));
                caller[size_t(y) * size_t(g.stride) + b] = v;
            }
        const Outcome o = CallAutoFrame(caller.data(), g.w, g.h, g.stride, g.type);
        EXPECT_EQ(o.result, DW_OK) << g.w << "x" << g.h;
        EXPECT_GE(o.count, 0);
        EXPECT_LE(o.count, 10);
        for (int i = 0; i < o.count; ++i) {
            const int32_t xs[4] = {o.frames[i].x0, o.frames[i].x1, o.frames[i].x2, o.frames[i].x3};
            for (int32_t x : xs) EXPECT_LT(x, std::max(g.w, g.h) + 2) << g.w << "x" << g.h;
        }
    }
}

} // namespace
} // namespace dw
