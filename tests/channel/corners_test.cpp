/* The reported corners are where a printed black square really lands on the page. */
#include <gtest/gtest.h>

#include <cmath>

#include "channel_fixture.h"
#include "tests/channel/quad_inside.h"

namespace dw::test {
namespace {

using dw::test::Inside;

struct CornerCase {
    uint32_t printDpi, scanDpi;
    double degrees;
};

class Corners : public ::testing::TestWithParam<CornerCase> {};

TEST_P(Corners, MatchTheMeasuredSquare) {
    const CornerCase &c = GetParam();
    const int32_t side = int32_t(c.printDpi / 2); /* half an inch */
    const OwnedSymbol symbol = SolidSymbol(side, side, true);
    ChannelOptions options;
    options.severity = Severity::Clean;
    options.printDpi = c.printDpi;
    options.scanDpi = c.scanDpi;
    options.rotationDegrees = c.degrees;
    options.text = false;
    ChannelResult result;
    std::string error;
    ASSERT_TRUE(PrintAndScan(symbol.bitmap, options, &result, &error)) << error;
    const PageImage &page = result.page;

    /* Every pixel a pixel clear of the reported outline is dark inside, light outside;
     * the ink's centroid and amount match the outline's. */
    double inkSum = 0, inkX = 0, inkY = 0;
    int64_t wrong = 0;
    for (int64_t y = 0; y < page.height; ++y)
        for (int64_t x = 0; x < page.width; ++x) {
            const double ink = (255 - GreyAt(page, x, y)) / 255.0;
            inkSum += ink;
            inkX += ink * (double(x) + 0.5);
            inkY += ink * (double(y) + 0.5);
            const double d = Inside(result.corners, double(x) + 0.5, double(y) + 0.5);
            if ((d > 1.0 && ink < 0.5) || (d < -1.0 && ink > 0.5)) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
    const double scanSide = double(side) * c.scanDpi / c.printDpi;
    EXPECT_NEAR(inkSum, scanSide * scanSide, scanSide * 0.02);
    double cx = 0, cy = 0;
    for (const auto &corner : result.corners) {
        cx += corner[0] / 4;
        cy += corner[1] / 4;
    }
    EXPECT_NEAR(inkX / inkSum, cx, 0.05);
    EXPECT_NEAR(inkY / inkSum, cy, 0.05);
    /* A side of the square keeps its length, and a positive angle lifts the right-hand side. */
    EXPECT_NEAR(std::hypot(result.corners[1][0] - result.corners[0][0], result.corners[1][1] - result.corners[0][1]),
                scanSide, 1e-9);
    EXPECT_NEAR(result.corners[0][1] - result.corners[1][1], scanSide * std::sin(c.degrees * M_PI / 180), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Angles, Corners,
                         ::testing::Values(CornerCase{600, 300, 0.0}, CornerCase{600, 300, 3.0},
                                           CornerCase{1200, 600, -3.0}, CornerCase{600, 400, 3.0}));

} // namespace
} // namespace dw::test
