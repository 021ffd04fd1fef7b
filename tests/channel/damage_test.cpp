/* Blots, scratches and lost bands land where asked, on bitmaps and on pages. */
#include <gtest/gtest.h>

#include <cmath>

#include "channel/damage.h"
#include "channel_fixture.h"

namespace dw::test {
namespace {

using channel::Ink;

int64_t CountGrey(const PageImage &page, int grey) {
    int64_t n = 0;
    for (int64_t y = 0; y < page.height; ++y)
        for (int64_t x = 0; x < page.width; ++x) n += GreyAt(page, x, y) == grey;
    return n;
}

// Wraps a bitmap's bits in a one-bit page so that GreyAt can read them. The page takes the
// bitmap's row length along with the bytes, since rows would be read from wrong offsets if the two
// differed.
PageImage AsPage(const MonoBitmap &bitmap) {
    PageImage page = BlankPage(bitmap.width, bitmap.height, 1);
    page.bytesPerLine = bitmap.bytesPerLine;
    page.pixels.assign(bitmap.bits, bitmap.bits + size_t(bitmap.bytesPerLine) * size_t(bitmap.height));
    return page;
}

TEST(Damage, BlotOnBitmapIsADisc) {
    OwnedSymbol symbol = SolidSymbol(61, 50, false);
    channel::InkBlot(symbol.bitmap, 30.0, 25.0, 10.0);
    const PageImage page = AsPage(symbol.bitmap);
    // The disc's area is pi times 10 squared, about 314 pixels; the 12 allowed either way cover
    // pixels its edge cuts.
    EXPECT_NEAR(double(CountGrey(page, 0)), M_PI * 100, 12.0);
    EXPECT_EQ(GreyAt(page, 29, 24), 0);
    EXPECT_EQ(GreyAt(page, 39, 24), 0);   /* centre 39.5 lies 9.5 from the middle */
    EXPECT_EQ(GreyAt(page, 40, 24), 255); /* 10.5 away */
    EXPECT_EQ(GreyAt(page, 29, 35), 255);
}

TEST(Damage, ScratchAndBandOnGreyPage) {
    PageImage page = BlankPage(40, 30, 8);
    // Grey 100 is neither ink, so a pixel the damage left alone can be told from a black or white
    // one.
    std::fill(page.pixels.begin(), page.pixels.end(), 100);
    channel::Scratch(page, 0.0, 10.0, 40.0, 10.0, 2.0, Ink::White); /* rows 9 and 10 */
    channel::LoseBand(page, 25, 100, Ink::Black);                   /* rows 25..29, the rest off the page */
    channel::InkBlot(page, -5.0, -5.0, 3.0);                        /* wholly off the page */
    for (int64_t y = 0; y < 30; ++y) {
        const int want = y == 9 || y == 10 ? 255 : y >= 25 ? 0 : 100;
        for (int64_t x = 0; x < 40; ++x) ASSERT_EQ(GreyAt(page, x, y), want) << x << "," << y;
    }
}

TEST(Damage, DiagonalScratchOnOneBitPage) {
    PageImage page = BlankPage(21, 21, 1);
    // Half the width is 0.5: centres on the diagonal lie at distance 0, while those one pixel
    // beside it lie about 0.71 away and stay white.
    channel::Scratch(page, 0.0, 0.0, 21.0, 21.0, 1.0, Ink::Black);
    // Wipes the last row, which the scratch crosses at pixel 20,20, so the loop below stops at row
    // 19.
    channel::LoseBand(page, 20, 1, Ink::White);
    for (int64_t y = 0; y < 20; ++y)
        for (int64_t x = 0; x < 21; ++x) ASSERT_EQ(GreyAt(page, x, y), x == y ? 0 : 255) << x << "," << y;
    EXPECT_EQ(GreyAt(page, 20, 20), 255);
    EXPECT_EQ(page.pixels[1] & 0x07, 0x07) << "fill bits untouched";
}

} // namespace
} // namespace dw::test
