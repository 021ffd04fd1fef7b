/* Copies of the page for later reads: halved (2 x 2 means, 1-bit pages turned grey) and the
 * area around a frame turned back upright. */
#include "reader/page_copies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

TEST(HalvePage, GreyBlocksAreAveragedAndRounded) {
    /* 5 x 3: the odd last column and row are dropped */
    const std::vector<uint8_t> grey = {
        0,   255, 10, 11, 99, /*  */
        255, 255, 12, 13, 99, /*  */
        99,  99,  99, 99, 99,
    };
    dw::OwnedImage half;
    ASSERT_EQ(dw::HalvePage(dw::PageView{grey.data(), 5, 5, 3, 8}, &half), 1);
    EXPECT_EQ(half.view.width, 2u);
    EXPECT_EQ(half.view.height, 1u);
    EXPECT_EQ(half.view.bitsPerPixel, 8u);
    EXPECT_EQ(half.pixels, (std::vector<uint8_t>{191, 12})); /* 765/4 = 191.25, 46/4 = 11.5 */
}

TEST(HalvePage, OneBitPagesBecomeGreyWithLightAsWhite) {
    /* 16 x 2, 1 = light: blocks of 0, 1, 2, 3 and 4 light pixels, then three dark blocks */
    const std::vector<uint8_t> mono = {
        0b00101111,
        0b11000000, /*  */
        0b00000001,
        0b11000000,
    };
    dw::OwnedImage half;
    ASSERT_EQ(dw::HalvePage(dw::PageView{mono.data(), 2, 16, 2, 1}, &half), 1);
    EXPECT_EQ(half.pixels, (std::vector<uint8_t>{0, 64, 128, 191, 255, 0, 0, 0}));
}

/* A page of random pixels whose rows are padded, at either depth. */
struct RandomPage {
    std::vector<uint8_t> pixels;
    dw::PageView view;
    RandomPage(uint32_t width, uint32_t height, uint32_t bits, uint32_t seed) {
        const uint32_t bytesPerLine = (bits == 8 ? width : (width + 7) / 8) + 3;
        pixels.resize(size_t{bytesPerLine} * height);
        std::mt19937 rng(seed);
        for (uint8_t &p : pixels) p = uint8_t(rng());
        view = dw::PageView{pixels.data(), bytesPerLine, width, height, bits};
    }
};

/* The page halved twice in one pass is the halved page halved again, pixel for pixel, at
 * sizes that are not multiples of 4 and on a page large enough to be reduced in pieces. */
TEST(QuarterPage, IsTheHalvedPageHalvedAgain) {
    struct Size {
        uint32_t width, height, bits;
    };
    for (const Size &size : {Size{4, 4, 8}, Size{7, 11, 8}, Size{37, 23, 1}, Size{4099, 2051, 8}, Size{4101, 2055, 1}}) {
        const RandomPage page(size.width, size.height, size.bits, size.width);
        dw::OwnedImage half, twice, quarter;
        ASSERT_EQ(dw::HalvePage(page.view, &half), 1);
        ASSERT_EQ(dw::HalvePage(half.view, &twice), 1);
        ASSERT_EQ(dw::QuarterPage(page.view, &quarter), 1);
        EXPECT_EQ(quarter.view.width, size.width / 4) << size.width;
        EXPECT_EQ(quarter.view.height, size.height / 4) << size.width;
        EXPECT_EQ(quarter.view.bytesPerLine, size.width / 4) << size.width;
        EXPECT_EQ(quarter.pixels, twice.pixels) << size.width << " x " << size.height << ", " << size.bits << " bits";
    }
}

/* A page halved in pieces holds every block's mean, the rows where pieces meet included. */
TEST(HalvePage, ALargePageIsHalvedWhole) {
    const RandomPage page(4097, 4099, 8, 5);
    dw::OwnedImage half;
    ASSERT_EQ(dw::HalvePage(page.view, &half), 1);
    ASSERT_EQ(half.pixels.size(), size_t{2048} * 2049);
    size_t wrong = 0;
    for (uint32_t y = 0; y < 2049; ++y)
        for (uint32_t x = 0; x < 2048; ++x) {
            const uint8_t *r = page.pixels.data() + size_t{2 * y} * page.view.bytesPerLine + 2 * x;
            const unsigned sum = unsigned{r[0]} + r[1] + r[page.view.bytesPerLine] + r[page.view.bytesPerLine + 1];
            wrong += half.pixels[size_t{y} * 2048 + x] != (sum + 2) / 4;
        }
    EXPECT_EQ(wrong, 0u);
}

} // namespace

namespace {

/* The upright page laid on the scanner: turned counter-clockwise by quarter turns, then
 * mirrored left to right. */
std::vector<uint8_t> Lay(const std::vector<uint8_t> &upright, uint32_t w, uint32_t h, int quarters, bool mirrored,
                         uint32_t *width, uint32_t *height) {
    std::vector<uint8_t> page = upright;
    for (int q = 0; q < quarters; ++q) {
        std::vector<uint8_t> turned(page.size());
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) turned[size_t{w - 1 - x} * h + y] = page[size_t{y} * w + x];
        page.swap(turned);
        std::swap(w, h);
    }
    if (mirrored)
        for (uint32_t y = 0; y < h; ++y) std::reverse(page.begin() + long(y * w), page.begin() + long((y + 1) * w));
    *width = w;
    *height = h;
    return page;
}

TEST(TurnAround, EveryWayThePageLiesComesBackUpright) {
    constexpr uint32_t kW = 40, kH = 24;
    std::vector<uint8_t> upright(kW * kH);
    for (size_t i = 0; i < upright.size(); ++i) upright[i] = uint8_t(i * 37 % 251);
    for (int k = 0; k < 8; ++k) {
        uint32_t w = 0, h = 0;
        const std::vector<uint8_t> lying = Lay(upright, kW, kH, k % 4, k >= 4, &w, &h);
        /* a frame over the whole page: the margin is cut off at the page edges */
        const int32_t r = int32_t(w) - 1, b = int32_t(h) - 1;
        const FrameCorners frame{0, 0, r, 0, r, b, 0, b, 128, 0};
        dw::OwnedImage turned;
        ASSERT_EQ(dw::TurnAround(dw::PageView{lying.data(), w, w, h, 8}, frame, dw::Orientation{k % 4, k >= 4},
                                 &turned),
                  1);
        EXPECT_EQ(turned.view.width, kW) << "orientation " << k;
        EXPECT_EQ(turned.view.height, kH) << "orientation " << k;
        EXPECT_EQ(turned.pixels, upright) << "orientation " << k;
    }
}

TEST(TurnAround, TakesTheFrameWithItsMarginAndTurnsOneBitPagesGrey) {
    /* 64 x 40 1-bit page, dark except a light 8 x 2 bar at (24, 20) inside a frame around
     * (20, 16) .. (35, 23): the crop reaches 16 pixels beyond the frame */
    std::vector<uint8_t> mono(8 * 40, 0);
    for (int y = 20; y < 22; ++y) mono[size_t(y) * 8 + 3] = 0xFF;
    const FrameCorners frame{20, 16, 35, 16, 35, 23, 20, 23, 50, 0};
    dw::OwnedImage turned;
    ASSERT_EQ(dw::TurnAround(dw::PageView{mono.data(), 8, 64, 40, 1}, frame, dw::Orientation{2, false}, &turned), 1);
    ASSERT_EQ(turned.view.width, 48u);  /* 4 .. 51 */
    ASSERT_EQ(turned.view.height, 40u); /* 0 .. 39 (16 above the frame would be row 0) */
    EXPECT_EQ(turned.view.bitsPerPixel, 8u);
    /* turned by a half: the bar's columns 24 .. 31 land on 51 - 31 .. 51 - 24 = 20 .. 27 */
    for (uint32_t y = 0; y < 40; ++y)
        for (uint32_t x = 0; x < 48; ++x) {
            const bool bar = (y == 39 - 20 || y == 39 - 21) && x >= 20 && x <= 27;
            ASSERT_EQ(turned.pixels[size_t{y} * 48 + x], bar ? 255 : 0) << x << "," << y;
        }
}

} // namespace
