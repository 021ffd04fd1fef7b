/* Every random choice of a photo follows from its seed. */
#include <gtest/gtest.h>

#include "photo_fixture.h"

namespace dw::test {
namespace {

PhotoResult Take(const PhotoOptions &options) {
    static const OwnedSymbol symbol = PatternSymbol(240, 200, 6);
    PhotoResult photo;
    std::string error;
    EXPECT_TRUE(MakePhoto(symbol.bitmap, options, &photo, &error)) << error;
    return photo;
}

bool SameCorners(const PhotoResult &a, const PhotoResult &b) {
    for (int i = 0; i < 4; ++i)
        if (a.corners[i][0] != b.corners[i][0] || a.corners[i][1] != b.corners[i][1]) return false;
    return true;
}

/* The ordinary photo: the tilt's axis, the rotation, the desk, the text and the noise all drawn. */
PhotoOptions Ordinary(uint32_t seed) {
    PhotoOptions o;
    o.tiltDegrees = 20;
    o.motionCells = 1;
    o.glare = 0.05;
    o.lightFalloff = 0.7;
    o.seed = seed;
    return o;
}

TEST(PhotoSeed, GivesTheSameFileTwice) {
    const PhotoResult a = Take(Ordinary(5)), b = Take(Ordinary(5));
    EXPECT_EQ(a.jpeg, b.jpeg);
    EXPECT_EQ(a.rgb, b.rgb);
    EXPECT_TRUE(SameCorners(a, b));
}

TEST(PhotoSeed, AnotherSeedTakesAnotherPhoto) {
    const PhotoResult a = Take(Ordinary(5)), b = Take(Ordinary(6));
    EXPECT_NE(a.rgb, b.rgb);
    EXPECT_FALSE(SameCorners(a, b)); /* another tilt axis and rotation */
}

TEST(PhotoSeed, FixedAnglesKeepTheGeometryWhileTheNoiseChanges) {
    PhotoOptions a = Ordinary(5), b = Ordinary(6);
    for (PhotoOptions *o : {&a, &b}) {
        o->tiltAxisDegrees = 33;
        o->rotationDegrees = 2;
        o->motionDegrees = 10;
    }
    const PhotoResult pa = Take(a), pb = Take(b);
    EXPECT_TRUE(SameCorners(pa, pb));
    ASSERT_EQ(pa.rgb.size(), pb.rgb.size());
    EXPECT_NE(pa.rgb, pb.rgb);
}

} // namespace
} // namespace dw::test
