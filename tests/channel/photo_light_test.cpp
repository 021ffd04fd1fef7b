/* The room's light on a blank sheet: its colour, its fall across the sheet, the lens's
 * vignetting and a glare spot, each as large as asked. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "channel/photo_scene.h"
#include "photo_fixture.h"

namespace dw::test {
namespace {

/* A frontal photo of a blank 240-dot symbol on a sheet whose margin fills the picture. */
PhotoResult Blank(const std::function<void(PhotoOptions &)> &set) {
    static const OwnedSymbol symbol = SolidSymbol(240, 240, false);
    PhotoOptions options = CleanPhoto();
    options.marginInches = 1;
    set(options);
    PhotoResult photo;
    std::string error;
    EXPECT_TRUE(MakePhoto(symbol.bitmap, options, &photo, &error)) << error;
    return photo;
}

const uint8_t *Pixel(const PhotoResult &photo, int64_t x, int64_t y) {
    return &photo.rgb[3 * size_t(y * photo.width + x)];
}

TEST(PhotoLight, NeutralLightShowsThePaperLevel) {
    const PhotoResult photo = Blank([](PhotoOptions &) {});
    const uint8_t *centre = Pixel(photo, photo.width / 2, photo.height / 2);
    EXPECT_EQ(centre[0], 235);
    EXPECT_EQ(centre[1], 235);
    EXPECT_EQ(centre[2], 235);
}

TEST(PhotoLight, WarmLightTintsThePaperAsItsGains) {
    double gains[3];
    channel::KelvinGains(3000, gains);
    EXPECT_EQ(gains[0], 1.0);
    EXPECT_GT(gains[1], gains[2]);
    const PhotoResult photo = Blank([](PhotoOptions &o) { o.kelvin = 3000; });
    const uint8_t *centre = Pixel(photo, photo.width / 2, photo.height / 2);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(centre[c], 235 * gains[c], 0.5 + 1e-9);
}

TEST(PhotoLight, FallsAcrossTheSheetToTheFractionAsked) {
    /* without a margin the sheet is the symbol, and the picture's frame shows the desk around it */
    const PhotoResult photo = Blank([](PhotoOptions &o) {
        o.marginInches = 0;
        o.lightFalloff = 0.6;
    });
    int darkest = 255, brightest = 0;
    for (int64_t y = 0; y < photo.height; ++y)
        for (int64_t x = 0; x < photo.width; ++x) {
            /* upright, so its top left and bottom right corners bound it; the demosaic mixes in the
             * desk a pixel from the edge */
            const auto &k = photo.corners;
            if (x < k[0][0] + 1 || x + 2 > k[2][0] || y < k[0][1] + 1 || y + 2 > k[2][1]) continue;
            darkest = std::min<int>(darkest, Pixel(photo, x, y)[1]);
            brightest = std::max<int>(brightest, Pixel(photo, x, y)[1]);
        }
    EXPECT_NEAR(double(darkest) / brightest, 0.6, 0.02);
}

TEST(PhotoLight, VignettingDarkensTheCornersByTheFractionAsked) {
    const PhotoResult photo = Blank([](PhotoOptions &o) { o.vignetting = 0.5; });
    const double centre = Pixel(photo, photo.width / 2, photo.height / 2)[1];
    /* the light goes with the square of the distance from the middle, 1 at the picture's corner */
    const double corner = Pixel(photo, 0, 0)[1];
    const double r = std::hypot(photo.width / 2.0 - 0.5, photo.height / 2.0 - 0.5) /
                     std::hypot(photo.width / 2.0, photo.height / 2.0);
    EXPECT_NEAR(corner / centre, 1 - 0.5 * r * r, 0.01);
}

TEST(PhotoLight, GlareCoversTheShareOfTheSymbolAsked) {
    /* dim paper, so that the spot's light is not clipped */
    const PhotoResult photo = Blank([](PhotoOptions &o) {
        o.paperLevel = 80;
        o.inkLevel = 10;
        o.glare = 0.06;
    });
    const auto &k = photo.corners;
    const double symbolArea = (k[2][0] - k[0][0]) * (k[2][1] - k[0][1]);
    int peak = 0;
    for (size_t i = 1; i < photo.rgb.size(); i += 3) peak = std::max<int>(peak, photo.rgb[i]);
    EXPECT_GT(peak, 80 + 140);
    int64_t bright = 0; /* where the spot adds at least half its peak */
    for (size_t i = 1; i < photo.rgb.size(); i += 3) bright += photo.rgb[i] >= 80 + (peak - 80) / 2.0;
    EXPECT_NEAR(double(bright) / symbolArea, 0.06, 0.006);
}

} // namespace
} // namespace dw::test
