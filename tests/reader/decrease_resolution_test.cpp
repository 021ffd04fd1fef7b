/* DecreaseResolution: halving in place, with the known examples. */
#include "dotweave/reader.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The request points straight into the vector, whose bytes DecreaseResolution overwrites; the
// vector must outlive it and not be resized meanwhile.
ReadParams Request(std::vector<uint8_t> &pixels, uint16_t width, uint16_t height, uint16_t stride, uint16_t bpp) {
    ReadParams p{};
    p.image = pixels.data();
    p.width = width, p.height = height, p.bytesPerLine = stride, p.bitsPerPixel = bpp;
    return p;
}

TEST(DecreaseResolution, GreyFiveByFive) {
    std::vector<uint8_t> pixels(25);
    for (int i = 0; i < 25; ++i) pixels[size_t(i)] = uint8_t(10 * (i / 5) + i % 5); /* 10 y + x */
    ReadParams p = Request(pixels, 5, 5, 5, 8);
    DecreaseResolution(&p);
    // 5 / 2 = 2 pixels per row, padded to a row pitch of 4 bytes, so output row 1 starts at
    // pixels[4].
    EXPECT_EQ(p.width, 2);
    EXPECT_EQ(p.height, 2);
    EXPECT_EQ(p.bytesPerLine, 4);
    EXPECT_EQ(pixels[0], 0);  /* (0,0) */
    EXPECT_EQ(pixels[1], 2);  /* (2,0) */
    EXPECT_EQ(pixels[4], 20); /* (0,2) */
    EXPECT_EQ(pixels[5], 22); /* (2,2) */
    /* the 2 x 5 bytes after the last byte written are cleared */
    for (size_t i = 8; i < 18; ++i) EXPECT_EQ(pixels[i], 0) << i;
    // The two padded rows end before byte 8 and the clearing before byte 18, so the old pixel of
    // row 3, column 3 remains.
    EXPECT_EQ(pixels[18], 33);
}

TEST(DecreaseResolution, OneBitBytePairs) {
    std::vector<uint8_t> pixels(8 * 4, 0);
    pixels[0] = 0xAA, pixels[1] = 0xFF; /* row 0 */
    pixels[2] = 0x55, pixels[3] = 0x00;
    pixels[16] = 0xF0, pixels[17] = 0x0F; /* row 2 */
    ReadParams p = Request(pixels, 64, 4, 8, 1);
    DecreaseResolution(&p);
    EXPECT_EQ(p.width, 32);
    EXPECT_EQ(p.height, 2);
    EXPECT_EQ(p.bytesPerLine, 4);
    // The even pixels are kept and a byte pair makes one byte: 0xAA and 0xFF give 1111 and 1111,
    // 0x55 and 0x00 give 0000 and 0000.
    EXPECT_EQ(pixels[0], 0xFF);
    EXPECT_EQ(pixels[1], 0x00);
    EXPECT_EQ(pixels[4], 0xC3); /* 1100 then 0011 */
}

TEST(DecreaseResolution, OneBitWidth33) {
    std::vector<uint8_t> pixels(5 * 4, 0xFF);
    ReadParams p = Request(pixels, 33, 4, 5, 1);
    DecreaseResolution(&p);
    EXPECT_EQ(p.width, 16);
    // 16 pixels need 2 bytes, rounded up to 4.
    EXPECT_EQ(p.bytesPerLine, 4);
    EXPECT_EQ(p.height, 2);
}

TEST(DecreaseResolution, LowImageChangesOnlyTheGeometry) {
    std::vector<uint8_t> pixels(8, 7);
    ReadParams p = Request(pixels, 8, 1, 8, 8);
    // 1 / 2 = 0 rows, so no pixel is written.
    DecreaseResolution(&p);
    EXPECT_EQ(p.width, 4);
    EXPECT_EQ(p.height, 0);
    EXPECT_EQ(p.bytesPerLine, 4);
    EXPECT_EQ(pixels, std::vector<uint8_t>(8, 7));
}

TEST(DecreaseResolution, LeavesImagesItCannotHalveInPlace) {
    /* 16 pixels in 2 bytes would become rows of 4 bytes, longer than the old ones */
    std::vector<uint8_t> pixels(2 * 4, 0x5A);
    ReadParams p = Request(pixels, 16, 4, 2, 1);
    DecreaseResolution(&p);
    EXPECT_EQ(p.width, 16);
    EXPECT_EQ(p.bytesPerLine, 2);
    EXPECT_EQ(pixels, std::vector<uint8_t>(8, 0x5A));
    /* a row pitch shorter than a row */
    std::vector<uint8_t> grey(40 * 4, 1);
    ReadParams q = Request(grey, 80, 4, 40, 8);
    // 80 grey pixels need 80 bytes but the pitch is 40, so the request is left alone.
    DecreaseResolution(&q);
    EXPECT_EQ(q.width, 80);
    // A null request must return without a crash.
    DecreaseResolution(nullptr);
}

} // namespace
