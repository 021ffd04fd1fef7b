/* The scanned page's size and resolution, reproducibility from the seed, refusals. */
#include <gtest/gtest.h>

#include "channel_fixture.h"

namespace dw::test {
namespace {

struct SizeCase {
    uint32_t printDpi, scanDpi;
    int32_t symbolWidth, symbolHeight;
    // The margin is 0.75 x scanDpi on each side, so a side is dots x scanDpi / printDpi + 1.5 x
    // scanDpi.
    int32_t pageWidth, pageHeight; /* symbol plus 3/4 inch all round, at the scan resolution, rounded up */
    double symbolLeft;             /* where the unrotated symbol starts */
};

class PageSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PageSize, SymbolAndMarginsAtScanResolution) {
    const SizeCase &c = GetParam();
    const OwnedSymbol symbol = PatternSymbol(c.symbolWidth, c.symbolHeight, 3);
    ChannelOptions options;
    options.severity = Severity::Medium;
    options.printDpi = c.printDpi;
    options.scanDpi = c.scanDpi;
    // Without rotation the first corner lies exactly one margin from the left and top edges, so
    // symbolLeft serves for both coordinates below.
    options.rotationDegrees = 0;
    ChannelResult result;
    std::string error;
    ASSERT_TRUE(PrintAndScan(symbol.bitmap, options, &result, &error)) << error;
    const PageImage &page = result.page;
    EXPECT_EQ(page.width, c.pageWidth);
    EXPECT_EQ(page.height, c.pageHeight);
    EXPECT_EQ(page.bitsPerPixel, 8);
    // Rows carry no padding. The 1103 pixel case shows it, since 552 and 700 are already multiples
    // of four.
    EXPECT_EQ(page.bytesPerLine, c.pageWidth);
    EXPECT_EQ(page.pixels.size(), size_t(c.pageWidth) * size_t(c.pageHeight));
    EXPECT_EQ(page.dpiX, c.scanDpi);
    EXPECT_EQ(page.dpiY, c.scanDpi);
    EXPECT_DOUBLE_EQ(result.corners[0][0], c.symbolLeft);
    EXPECT_DOUBLE_EQ(result.corners[0][1], c.symbolLeft);
}

// First case: 203 dots x 300 / 600 = 101.5 pixels, plus 2 x 225 of margin gives 551.5, so 552; the
// height is 50.5 + 450 = 500.5, so 501. The other two come out whole, the last at a ratio of 2/3:
// 100 + 600 = 700.
INSTANTIATE_TEST_SUITE_P(Resolutions, PageSize,
                         ::testing::Values(SizeCase{600, 300, 203, 101, 552, 501, 225.0},
                                           SizeCase{1200, 600, 406, 202, 1103, 1001, 450.0},
                                           SizeCase{600, 400, 150, 90, 700, 660, 300.0}));

TEST(Seed, SameSeedSamePageOtherSeedOtherPage) {
    const OwnedSymbol symbol = PatternSymbol(120, 80, 9);
    ChannelOptions options;
    options.severity = Severity::Harsh;
    std::string error;
    ChannelResult first, again, other;
    ASSERT_TRUE(PrintAndScan(symbol.bitmap, options, &first, &error)) << error;
    ASSERT_TRUE(PrintAndScan(symbol.bitmap, options, &again, &error)) << error;
    options.seed = 2;
    ASSERT_TRUE(PrintAndScan(symbol.bitmap, options, &other, &error)) << error;
    EXPECT_EQ(first.page.pixels, again.page.pixels);
    // This has to stop the test on a mismatch, because the loop indexes both pages by the first
    // one's size.
    ASSERT_EQ(first.page.pixels.size(), other.page.pixels.size());
    size_t differing = 0;
    for (size_t i = 0; i < first.page.pixels.size(); ++i) differing += first.page.pixels[i] != other.page.pixels[i];
    /* Sensor noise of 14 levels changes most pixels. */
    EXPECT_GT(differing, first.page.pixels.size() / 2);
}

TEST(Refusals, BadRequestsSayWhy) {
    const OwnedSymbol symbol = SolidSymbol(100, 100, true);
    struct Case {
        const char *name;
        ChannelOptions options;
        MonoBitmap bitmap;
        const char *mentions;
    };
    ChannelOptions zeroScan, tooFar, noMargin, badMargin;
    zeroScan.scanDpi = 0;
    tooFar.rotationDegrees = 60;
    noMargin.marginInches = 0;
    noMargin.rotationDegrees = 10; /* turns the symbol's corners off a page without margins */
    // Comparisons with NaN are false, so a plain "less than zero" check would let this margin
    // through.
    badMargin.marginInches = NAN;
    MonoBitmap grey = symbol.bitmap;
    // Only the copy's depth changes; the other cases keep using symbol.bitmap as it was made.
    grey.bitsPerPixel = 8;
    const Case cases[] = {
        {"zero scan resolution", zeroScan, symbol.bitmap, "resolution"},
        {"rotation beyond 45 degrees", tooFar, symbol.bitmap, "rotation"},
        {"symbol turned off the page", noMargin, symbol.bitmap, "margin"},
        {"margin not a number", badMargin, symbol.bitmap, "margin"},
        {"not monochrome", ChannelOptions{}, grey, "monochrome"},
    };
    for (const Case &c : cases) {
        // Fresh for each case, so that a message left by an earlier refusal cannot satisfy the
        // search below.
        ChannelResult result;
        std::string error;
        EXPECT_FALSE(PrintAndScan(c.bitmap, c.options, &result, &error)) << c.name;
        // An empty message fails too, as find then returns npos.
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.name << ": " << error;
    }
}

} // namespace
} // namespace dw::test
