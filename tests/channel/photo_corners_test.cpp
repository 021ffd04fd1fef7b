/* The corners a photo reports are where the pinhole camera puts the symbol's corners, and
 * where its ink really lands in the picture. */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "photo_fixture.h"
#include "tests/channel/quad_inside.h"

namespace dw::test {
namespace {

double Length(const double (&corners)[4][2], int from, int to) {
    return std::hypot(corners[to][0] - corners[from][0], corners[to][1] - corners[from][1]);
}

PhotoResult Take(const MonoBitmap &symbol, const PhotoOptions &options) {
    PhotoResult photo;
    std::string error;
    EXPECT_TRUE(MakePhoto(symbol, options, &photo, &error)) << error;
    return photo;
}

struct FrontalCase {
    int32_t width, height; /* printer dots */
    double cellDots, cellPixels;
};

class FrontalPhoto : public ::testing::TestWithParam<FrontalCase> {};

TEST_P(FrontalPhoto, IsAnUprightRectangleOfTheCellSizeInTheMiddle) {
    const FrontalCase &c = GetParam();
    const OwnedSymbol symbol = PatternSymbol(c.width, c.height, 3);
    PhotoOptions options = CleanPhoto();
    options.cellDots = c.cellDots;
    options.cellPixels = c.cellPixels;
    const PhotoResult photo = Take(symbol.bitmap, options);
    const auto &k = photo.corners;
    const double scale = c.cellPixels / c.cellDots;
    EXPECT_NEAR(k[1][0] - k[0][0], c.width * scale, 1e-9);
    EXPECT_NEAR(k[3][1] - k[0][1], c.height * scale, 1e-9);
    EXPECT_NEAR(k[0][1], k[1][1], 1e-9);
    EXPECT_NEAR(k[2][1], k[3][1], 1e-9);
    EXPECT_NEAR(k[0][0], k[3][0], 1e-9);
    EXPECT_NEAR(k[1][0], k[2][0], 1e-9);
    EXPECT_NEAR(k[0][0] + k[1][0], photo.width, 1e-9);
    EXPECT_NEAR(k[0][1] + k[3][1], photo.height, 1e-9);
    /* the frame's room on each side: 0.4 of the symbol's half extent, rounded up to whole pixels */
    EXPECT_GE(photo.width, 1.4 * c.width * scale);
    EXPECT_LE(photo.width, 1.4 * c.width * scale + 2);
    EXPECT_EQ(photo.rgb.size(), 3 * size_t(photo.width) * size_t(photo.height));
}

INSTANTIATE_TEST_SUITE_P(Sizes, FrontalPhoto,
                         ::testing::Values(FrontalCase{240, 240, 6, 3}, FrontalCase{300, 180, 6, 4},
                                           FrontalCase{180, 360, 4, 1.5}));

struct TiltCase {
    double tilt, axis;
};

class TiltedPhoto : public ::testing::TestWithParam<TiltCase> {};

/* The camera tilts towards the bottom edge (axis 0) or the left edge (axis 90): that edge is
 * nearer by half the symbol's extent times sin(tilt), and the lengths go inversely with depth. */
TEST_P(TiltedPhoto, KeystonesAsThePinholeSays) {
    const TiltCase &c = GetParam();
    const int32_t w = 300, h = 200;
    const OwnedSymbol symbol = PatternSymbol(w, h, 4);
    PhotoOptions options = CleanPhoto();
    options.tiltDegrees = c.tilt;
    options.tiltAxisDegrees = c.axis;
    const PhotoResult photo = Take(symbol.bitmap, options);
    const double distance = options.distance * std::max(w, h), s = std::sin(c.tilt * std::numbers::pi / 180);
    const bool horizontal = c.axis == 0;
    const double half = (horizontal ? h : w) / 2.0;
    const double nearSide = horizontal ? Length(photo.corners, 2, 3) : Length(photo.corners, 3, 0);
    const double farSide = horizontal ? Length(photo.corners, 0, 1) : Length(photo.corners, 1, 2);
    EXPECT_NEAR(nearSide / farSide, (distance + half * s) / (distance - half * s), 1e-9);
    /* the other two sides are mirror images */
    const double a = horizontal ? Length(photo.corners, 1, 2) : Length(photo.corners, 0, 1);
    const double b = horizontal ? Length(photo.corners, 3, 0) : Length(photo.corners, 2, 3);
    EXPECT_NEAR(a, b, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Angles, TiltedPhoto,
                         ::testing::Values(TiltCase{5, 0}, TiltCase{20, 0}, TiltCase{40, 0}, TiltCase{10, 90},
                                           TiltCase{30, 90}));

TEST(TiltedPhoto, AboutASlantedAxisKeystonesBothWays) {
    const OwnedSymbol symbol = PatternSymbol(240, 240, 5);
    PhotoOptions options = CleanPhoto();
    options.tiltDegrees = 20;
    options.tiltAxisDegrees = 30;
    const PhotoResult photo = Take(symbol.bitmap, options);
    const double top = Length(photo.corners, 0, 1), bottom = Length(photo.corners, 2, 3);
    const double left = Length(photo.corners, 3, 0), right = Length(photo.corners, 1, 2);
    EXPECT_GT(std::fabs(top / bottom - 1), 0.02);
    EXPECT_GT(std::fabs(left / right - 1), 0.02);
}

using dw::test::Inside;

struct InkCase {
    double tilt, axis, rotation, cellPixels;
};

class PhotoInk : public ::testing::TestWithParam<InkCase> {};

/* A solid black symbol: every pixel more than 1.5 pixels inside the reported outline is dark,
 * every one 1.5 to 20 pixels outside it (on the bare paper) light. */
TEST_P(PhotoInk, FillsTheReportedOutline) {
    const InkCase &c = GetParam();
    const OwnedSymbol symbol = SolidSymbol(240, 180, true);
    PhotoOptions options = CleanPhoto();
    options.tiltDegrees = c.tilt;
    options.tiltAxisDegrees = c.axis;
    options.rotationDegrees = c.rotation;
    options.cellPixels = c.cellPixels;
    const PhotoResult photo = Take(symbol.bitmap, options);
    const int middle = (options.paperLevel + options.inkLevel) / 2;
    int64_t inside = 0, outside = 0, wrong = 0;
    for (int64_t y = 0; y < photo.height; ++y)
        for (int64_t x = 0; x < photo.width; ++x) {
            const double d = Inside(photo.corners, double(x) + 0.5, double(y) + 0.5);
            const bool dark = GreenAt(photo, x, y) < middle;
            if (d > 1.5) {
                ++inside;
                wrong += !dark;
            } else if (d < -1.5 && d > -20) {
                ++outside;
                wrong += dark;
            }
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(inside, 1000);
    EXPECT_GT(outside, 1000);
}

INSTANTIATE_TEST_SUITE_P(Poses, PhotoInk,
                         ::testing::Values(InkCase{0, 0, 0, 3}, InkCase{30, 0, 0, 3}, InkCase{40, 120, 10, 2},
                                           InkCase{15, 250, -30, 1.5}));

/* Barrel distortion pulls a point towards the middle by k r^2 of its distance, r its undistorted
 * distance from the middle over the picture's half diagonal; pincushion pushes it out. */
TEST(DistortedPhoto, MovesTheCornersRadiallyByTheScaleAsked) {
    const OwnedSymbol symbol = PatternSymbol(240, 180, 7);
    PhotoOptions options = CleanPhoto();
    options.tiltDegrees = 15;
    options.tiltAxisDegrees = 70;
    const PhotoResult straight = Take(symbol.bitmap, options);
    for (const double k : {0.05, -0.04}) {
        options.barrel = k;
        const PhotoResult bent = Take(symbol.bitmap, options);
        ASSERT_EQ(bent.width, straight.width);
        ASSERT_EQ(bent.height, straight.height);
        const double cx = straight.width / 2.0, cy = straight.height / 2.0, half = std::hypot(cx, cy);
        for (int i = 0; i < 4; ++i) {
            const double dx = straight.corners[i][0] - cx, dy = straight.corners[i][1] - cy;
            const double r = std::hypot(dx, dy) / half, scale = 1 - k * r * r;
            EXPECT_NEAR(bent.corners[i][0], cx + dx * scale, 1e-9);
            EXPECT_NEAR(bent.corners[i][1], cy + dy * scale, 1e-9);
        }
    }
}

/* Printer dots four to a pixel are averaged, not sampled: stripes one dot wide come out an even
 * grey between paper and ink, frontal and tilted, with no moiré. */
TEST(PhotoSampling, AveragesDotsFinerThanAPixel) {
    OwnedSymbol symbol = SolidSymbol(240, 240, false);
    for (int32_t y = 0; y < 240; ++y)
        for (int32_t x = 0; x < 240; x += 2)
            symbol.bits[size_t(y) * size_t(symbol.bitmap.bytesPerLine) + size_t(x >> 3)] &= uint8_t(
                ~(0x80u >> (x & 7)));
    for (const double tilt : {0.0, 30.0}) {
        PhotoOptions options = CleanPhoto();
        options.cellPixels = 1.5;   /* a quarter of a pixel a dot */
        options.dotGainMicrons = 0; /* toner would darken the white stripes */
        options.tiltDegrees = tilt;
        options.tiltAxisDegrees = 20;
        options.rotationDegrees = 7;
        const PhotoResult photo = Take(symbol.bitmap, options);
        const double middle = (options.paperLevel + options.inkLevel) / 2.0,
                     swing = options.paperLevel - options.inkLevel;
        int64_t counted = 0;
        double worst = 0;
        for (int64_t y = 0; y < photo.height; ++y)
            for (int64_t x = 0; x < photo.width; ++x)
                if (Inside(photo.corners, double(x) + 0.5, double(y) + 0.5) > 2) {
                    ++counted;
                    worst = std::max(worst, std::fabs(GreenAt(photo, x, y) - middle));
                }
        EXPECT_GT(counted, 1000);
        EXPECT_LT(worst, 0.1 * swing) << "tilt " << tilt;
    }
}

/* A curled sheet touches the desk along the symbol's vertical centre line, where the ink is as
 * tall as on a flat sheet, and lifts its left and right edges by about curl x width towards the
 * camera, which magnifies them. */
TEST(CurledPhoto, LiftsTheSymbolsEdgesTowardsTheCamera) {
    const int32_t side = 240;
    const OwnedSymbol symbol = SolidSymbol(side, side, true);
    PhotoOptions options = CleanPhoto();
    options.curl = 0.1;
    const PhotoResult photo = Take(symbol.bitmap, options);
    const double scale = options.cellPixels / options.cellDots;
    int64_t dark = 0;
    for (int64_t y = 0; y < photo.height; ++y)
        dark += GreenAt(photo, photo.width / 2, y) < (options.paperLevel + options.inkLevel) / 2;
    EXPECT_NEAR(double(dark), side * scale, 1.0);

    const double edgeHeight = photo.corners[3][1] - photo.corners[0][1];
    EXPECT_NEAR(photo.corners[2][1] - photo.corners[1][1], edgeHeight, 1e-9);
    /* a point nearer by `lift` looks larger by distance / (distance - lift) */
    const double distance = options.distance * side;
    const double lift = distance * (1 - side * scale / edgeHeight);
    EXPECT_NEAR(lift, options.curl * side, 0.1 * options.curl * side);
}

} // namespace
} // namespace dw::test
