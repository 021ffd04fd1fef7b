/* The frame locator on simulated phone photos of a small symbol: tilted up to 40 degrees
 * (opposite sides up to a third apart), curled sheets; the first candidate's
 * corners lie within two cells of the frame's, a quarter of the read unit the reader snaps
 * to (straight lines fitted to whole edges put them 10 to 16 cells off at a curl of 5 %). */
#include "channel/photo.h"
#include "dotweave/framing.h"
#include "imaging/page_image.h"
#include "photo_truth.h"
#include "test_page.h"

#include <gtest/gtest.h>

#include <string>

namespace dw {
namespace {

constexpr double kToleranceCells = 2;

struct PhotoCase {
    const char *name;
    double tilt, curl;
    uint32_t seed;
};

void PrintTo(const PhotoCase &c, std::ostream *os) { *os << c.name; }

class Photos : public testing::TestWithParam<PhotoCase> {};

TEST_P(Photos, CornersAtTheFrame) {
    const PhotoCase &c = GetParam();
    const test::Symbol symbol = test::MakeSymbol(600, 300, 24, 2500, c.seed);
    channel::PhotoOptions options;
    options.cellDots = symbol.dX;
    options.tiltDegrees = c.tilt;
    options.curl = c.curl;
    options.seed = c.seed;
    channel::PhotoResult photo;
    std::string error;
    ASSERT_TRUE(channel::MakePhoto(symbol.bitmap->bitmap, options, &photo, &error)) << error;
    PageImage page;
    ASSERT_TRUE(LoadPageImageFromMemory(photo.jpeg.data(), photo.jpeg.size(), &page, &error)) << error;
    ASSERT_EQ(page.bitsPerPixel, 8);

    FrameCorners found[DW_MAX_FRAMES];
    int16_t count = 0;
    ASSERT_EQ(AutoFrame(page.pixels.data(), page.width, page.height, page.bytesPerLine, 8, found, &count), DW_OK);
    ASSERT_GE(count, 1);
    const MonoBitmap &b = symbol.bitmap->bitmap;
    const auto expected = test::ExpectedCorners(photo.corners, b.width, b.height);
    const FrameCorners &f = found[0];
    EXPECT_LE(test::WorstCornerError(f, expected), kToleranceCells * options.cellPixels)
        << "found (" << f.x0 << "," << f.y0 << ") (" << f.x1 << "," << f.y1 << ") (" << f.x2 << "," << f.y2 << ") ("
        << f.x3 << "," << f.y3 << "), expected (" << expected[0].x << "," << expected[0].y << ") (" << expected[1].x
        << "," << expected[1].y << ") (" << expected[2].x << "," << expected[2].y << ") (" << expected[3].x << ","
        << expected[3].y << ")";
}

INSTANTIATE_TEST_SUITE_P(Framing, Photos,
                         testing::Values(PhotoCase{"frontal", 0, 0, 1}, PhotoCase{"tilt_10", 10, 0, 2},
                                         PhotoCase{"tilt_25", 25, 0, 3}, PhotoCase{"tilt_40", 40, 0, 4},
                                         PhotoCase{"tilt_40_other_axis", 40, 0, 5}, PhotoCase{"curl_5", 0, 0.05, 6},
                                         PhotoCase{"curl_10", 0, 0.10, 7}),
                         [](const testing::TestParamInfo<PhotoCase> &i) { return std::string(i.param.name); });

} // namespace
} // namespace dw
