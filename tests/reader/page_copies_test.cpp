/* Halving a page for the read at half resolution: 2 x 2 means, 1-bit pages turned grey. */
#include "reader/page_copies.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(HalvePage, GreyBlocksAreAveragedAndRounded) {
    /* 5 x 3: the odd last column and row are dropped */
    const std::vector<uint8_t> grey = {
        0,   255, 10, 11, 99, //
        255, 255, 12, 13, 99, //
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
        0b00101111, 0b11000000, //
        0b00000001, 0b11000000,
    };
    dw::OwnedImage half;
    ASSERT_EQ(dw::HalvePage(dw::PageView{mono.data(), 2, 16, 2, 1}, &half), 1);
    EXPECT_EQ(half.pixels, (std::vector<uint8_t>{0, 64, 128, 191, 255, 0, 0, 0}));
}

} // namespace
