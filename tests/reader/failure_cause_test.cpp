/* The page's signs that name a failed read: a frame's foreshortening, the pitch a width gives
 * it, and how much of its interior is middle grey. */
#include "reader/failure_cause.h"

#include "dotweave/dotweave.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Corners go row by row, top pair then bottom pair, not round the frame. Both pairs lie level, so
// a side's length is a plain difference of x.
ReadFrame Quad(int32_t topLeft, int32_t topRight, int32_t bottomLeft, int32_t bottomRight, int32_t height) {
    return ReadFrame{{topLeft, 0}, {topRight, 0}, {bottomLeft, height}, {bottomRight, height}, 128};
}

// Both pairs of opposite sides count together: 0.85 in one pair is not steep, but 0.87 in both is
// (0.87 x 0.87 is about 0.76), while 0.92 in both gives about 0.85 and is not. Leaning alone keeps
// opposite sides equal, and a side of length 0 must yield false rather than the steepest ratio.
TEST(SteepView, ForeshorteningOverBothPairsOfSides) {
    const struct {
        const char *what;
        ReadFrame frame;
        bool steep;
    } cases[] = {
        {"rectangle", Quad(0, 1000, 0, 1000, 800), false},
        {"parallelogram", Quad(100, 1100, 0, 1000, 800), false},
        {"top 0.85 of the bottom", Quad(75, 925, 0, 1000, 800), false},
        {"top 0.75 of the bottom", Quad(125, 875, 0, 1000, 800), true},
        {"both pairs 0.87", ReadFrame{{250, 250}, {1000, 125}, {125, 1000}, {1000, 1000}, 128}, true},
        {"both pairs 0.92", ReadFrame{{150, 150}, {1000, 75}, {75, 1000}, {1000, 1000}, 128}, false},
        {"a corner on another", Quad(0, 0, 0, 1000, 800), false},
    };
    for (const auto &c : cases) EXPECT_EQ(dw::SteepView(c.frame), c.steep) << c.what;
}

// 40 characters are 320 cells, so 960 pixels give 3.0 a cell, or 30 tenths. With unequal sides the
// mean width fits: (960 + 1280) / 2 = 1120 over 384 cells is 2.92, or 29. No characters gives 0,
// not a division by zero.
TEST(FramePitchTenths, EightCellsACharacter) {
    EXPECT_EQ(dw::FramePitchTenths(Quad(0, 960, 0, 960, 900), 40), 30);
    EXPECT_EQ(dw::FramePitchTenths(Quad(0, 960, 0, 1280, 900), 48), 29);
    EXPECT_EQ(dw::FramePitchTenths(Quad(0, 960, 0, 960, 900), 0), 0);
}

/* Cells of 3 pixels, black or white by a fixed pattern, optionally box-blurred over k pixels. */
std::vector<uint8_t> Cells(int side, int blur) {
    std::vector<uint8_t> sharp(size_t(side) * side);
    uint32_t bits = 12345;
    std::vector<uint8_t> cell(size_t(side / 3 + 1) * (side / 3 + 1));
    // Bit 16 picks the colour because the lowest bits of such a generator repeat after a few
    // steps.
    for (uint8_t &c : cell) bits = bits * 1103515245u + 12345u, c = (bits >> 16) & 1 ? 30 : 230;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) sharp[size_t(y) * side + x] = cell[size_t(y / 3) * (side / 3 + 1) + x / 3];
    if (blur <= 1) return sharp;
    std::vector<uint8_t> out(sharp.size());
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // The window reaches right and down and is cut off at the page edge; dividing by the
            // pixels really summed keeps the last rows and columns from darkening.
            int sum = 0, n = 0;
            for (int dy = 0; dy < blur; ++dy)
                for (int dx = 0; dx < blur; ++dx)
                    if (y + dy < side && x + dx < side) sum += sharp[size_t(y + dy) * side + x + dx], ++n;
            out[size_t(y) * side + x] = uint8_t(sum / n);
        }
    return out;
}

TEST(MiddleGreyShare, BlurredCellsAreMostlyMiddleGrey) {
    constexpr int kSide = 300;
    const ReadFrame frame = Quad(10, 290, 10, 290, 290);
    // A window of 5 pixels spans at least two 3-pixel cells each way, so it mixes levels wherever
    // neighbours differ; the sharp page holds only 30 and 230.
    const std::vector<uint8_t> sharp = Cells(kSide, 1), blurred = Cells(kSide, 5);
    const dw::PageView sharpPage{sharp.data(), kSide, kSide, kSide, 8},
        blurredPage{blurred.data(), kSide, kSide, kSide, 8};
    EXPECT_EQ(dw::MiddleGreyShare(sharpPage, frame), 0);
    EXPECT_GT(dw::MiddleGreyShare(blurredPage, frame), 330);
    const std::vector<uint8_t> flat(size_t(kSide) * kSide, 128);
    // -1 means no measurement, as against 0 for no middle grey: an even 128 has no dark and light
    // cells to lie between.
    EXPECT_EQ(dw::MiddleGreyShare(dw::PageView{flat.data(), kSide, kSide, kSide, 8}, frame), -1) << "no cells";
    EXPECT_EQ(dw::MiddleGreyShare(dw::PageView{sharp.data(), kSide / 8, kSide, kSide, 1}, frame), -1) << "1-bit";
    EXPECT_EQ(dw::MiddleGreyShare(sharpPage, Quad(10, 30, 10, 30, 20)), -1) << "too small";
}

TEST(FailureCause, OnlyHeaderAndDataFailuresAreNamed) {
    constexpr int kSide = 300;
    const std::vector<uint8_t> blurred = Cells(kSide, 5);
    const dw::PageView page{blurred.data(), kSide, kSide, kSide, 8};
    const ReadFrame flat = Quad(10, 290, 10, 290, 280), steep = Quad(100, 200, 10, 290, 280);
    dw::PageLook look;
    look.pitchTenths = 60;
    // The page is blurred as well, but the steep frame, its top 100 wide against 280 below, is
    // named first.
    EXPECT_EQ(dw::FailureCause(page, steep, look, 12, DW_ERR_DATA_CRC), DW_ERR_STEEP_VIEW);
    EXPECT_EQ(dw::FailureCause(page, flat, look, 12, DW_ERR_DATA_CRC), DW_ERR_DATA_CRC);
    // The width gives 280 / (12 x 8) = 2.9 pixels a cell and the look reports 6.0, so the cells
    // have run together.
    EXPECT_EQ(dw::FailureCause(page, flat, look, 12, DW_ERR_HEADER_CRC), DW_ERR_BLURRED);
    // Without a character count there is no pitch to compare with, and the blur is still named.
    EXPECT_EQ(dw::FailureCause(page, flat, look, 0, DW_ERR_HEADER_CRC), DW_ERR_BLURRED);
    look.pitchTenths = 30; /* the look sees the cells the width gives: no blur spread them */
    EXPECT_EQ(dw::FailureCause(page, flat, look, 12, DW_ERR_HEADER_CRC), DW_ERR_HEADER_CRC);
    EXPECT_EQ(dw::FailureCause(page, steep, look, 12, DW_NO_SYMBOL), DW_NO_SYMBOL);
}

} // namespace
