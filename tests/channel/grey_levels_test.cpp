/* Solid ink and bare paper come out at the severity's grey levels; the page's
 * variants (negative, 1-bit, JPEG) keep to them. */
#include <gtest/gtest.h>

#include <cmath>

#include "channel_fixture.h"

namespace dw::test {
namespace {

using channel::SeverityTable;

/* Mean grey of the 21 x 21 pixels around the page centre, and its extremes. */
struct Window {
    double mean;
    int low, high;
};

// The page must be at least 21 pixels each way, since nothing here clips the window. The low
// starts at 255 and the high at 0, so the first pixel read sets both.
Window CentreWindow(const PageImage &page) {
    Window w{0, 255, 0};
    const int64_t cx = page.width / 2, cy = page.height / 2;
    for (int64_t y = cy - 10; y <= cy + 10; ++y)
        for (int64_t x = cx - 10; x <= cx + 10; ++x) {
            const int g = GreyAt(page, x, y);
            w.mean += g;
            w.low = std::min(w.low, g);
            w.high = std::max(w.high, g);
        }
    w.mean /= 21.0 * 21.0;
    return w;
}

// Checks with EXPECT because a googletest ASSERT can't stand in a function that returns a value;
// after a failure the test goes on with whatever the result holds.
ChannelResult Scan(const OwnedSymbol &symbol, const ChannelOptions &options) {
    ChannelResult result;
    std::string error;
    EXPECT_TRUE(PrintAndScan(symbol.bitmap, options, &result, &error)) << error;
    return result;
}

TEST(GreyLevels, CleanChannelGivesPureBlackAndWhite) {
    ChannelOptions options;
    options.severity = Severity::Clean;
    for (const bool black : {true, false}) {
        const ChannelResult result = Scan(SolidSymbol(200, 160, black), options);
        const Window centre = CentreWindow(result.page);
        EXPECT_EQ(centre.low, black ? 0 : 255);
        EXPECT_EQ(centre.high, black ? 0 : 255);
        // Holds for the black symbol too, so its ink must not reach the page's corner.
        EXPECT_EQ(GreyAt(result.page, 0, 0), 255) << "bare paper in the corner";
    }
}

class SeverityLevels : public ::testing::TestWithParam<Severity> {};

TEST_P(SeverityLevels, SolidAreasAverageToInkAndPaper) {
    const auto &params = SeverityTable(GetParam());
    ChannelOptions options;
    options.severity = GetParam();
    for (const bool black : {true, false}) {
        const ChannelResult result = Scan(SolidSymbol(240, 240, black), options);
        const Window centre = CentreWindow(result.page);
        /* 441 pixels average the noise down to a fifth of a level or so. */
        EXPECT_NEAR(centre.mean, black ? params.inkLevel : params.paperLevel, 1.5) << params.name;
        // Allows four sigma to each side of the mean, and one level more for the cut to a whole
        // number: a sigma of 1.5 gives 13.
        EXPECT_LE(centre.high - centre.low, int(8 * params.noiseSigma) + 1) << params.name;
    }
}

// The table's names become the ends of the test names, so they must differ from each other and
// hold just letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, SeverityLevels,
                         ::testing::Values(Severity::Clean, Severity::Mild, Severity::Medium, Severity::Harsh),
                         [](const auto &info) { return std::string(SeverityTable(info.param).name); });

TEST(GreyLevels, NegativeOneBitAndJpegVariants) {
    const OwnedSymbol symbol = PatternSymbol(160, 120, 4);
    ChannelOptions options;
    options.severity = Severity::Medium;
    // The baseline of the three variants below. Each copies these options and changes one flag,
    // and the pixel by pixel comparisons need two runs with equal options to give the same noise.
    const ChannelResult plain = Scan(symbol, options);

    ChannelOptions negative = options;
    negative.negative = true;
    const ChannelResult inverted = Scan(symbol, negative);
    ASSERT_EQ(inverted.page.pixels.size(), plain.page.pixels.size());
    for (size_t i = 0; i < plain.page.pixels.size(); ++i)
        ASSERT_EQ(inverted.page.pixels[i], 255 - plain.page.pixels[i]) << i;

    /* The 1-bit page is the grey page cut at the middle of paper and ink. */
    ChannelOptions oneBit = options;
    oneBit.oneBit = true;
    const ChannelResult bilevel = Scan(symbol, oneBit);
    ASSERT_EQ(bilevel.page.bitsPerPixel, 1);
    ASSERT_EQ(bilevel.page.width, plain.page.width);
    // Twice the middle keeps the half that a division would drop: levels of 235 and 40 give 275,
    // so grey 137 (274) turns black and 138 (276) white. A tie turns white.
    const int twiceMiddle = SeverityTable(Severity::Medium).paperLevel + SeverityTable(Severity::Medium).inkLevel;
    for (int64_t y = 0; y < plain.page.height; ++y)
        for (int64_t x = 0; x < plain.page.width; ++x)
            ASSERT_EQ(GreyAt(bilevel.page, x, y), 2 * GreyAt(plain.page, x, y) < twiceMiddle ? 0 : 255)
                << x << "," << y;

    ChannelOptions jpeg = options;
    jpeg.jpeg = true;
    const ChannelResult compressed = Scan(symbol, jpeg);
    ASSERT_EQ(compressed.page.pixels.size(), plain.page.pixels.size());
    // Absolute differences are summed, so lighter and darker pixels can't cancel out; the equal
    // sizes asserted above keep the index inside both pages.
    double difference = 0;
    for (size_t i = 0; i < plain.page.pixels.size(); ++i)
        difference += std::abs(int(compressed.page.pixels[i]) - int(plain.page.pixels[i]));
    difference /= double(plain.page.pixels.size());
    EXPECT_GT(difference, 0.5) << "JPEG changed the page";
    EXPECT_LT(difference, 8.0) << "but kept it close";
}

} // namespace
} // namespace dw::test
