/* dwphoto as a user runs it: the file and corners MakePhoto makes, and its refusals. */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

#include <Magick++.h>

#include "imaging/magick_init.h"
#include "imaging/page_image.h"
#include "photo_fixture.h"
#include "tests/support/temp_dir.h"

namespace dw::test {
namespace {

// Each test gets its own temporary directory with the symbol saved in it as symbol.png. Run
// changes into that directory, so the relative names in the tests land there and TearDown removes
// them together.
class PhotoTool : public ::testing::Test {
protected:
    std::string dir;

    void SetUp() override {
        dir = MakeTempDir("dwphoto");
        std::string error;
        ASSERT_TRUE(SaveMonoBitmap(dir + "/symbol.png", symbol_.bitmap, 600, 600, &error)) << error;
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    /* The tool's exit code; its standard output in dir/out. */
    int Run(const std::string &arguments) {
        // The && keeps the tool from running elsewhere if the cd fails. Output and errors go to
        // separate files, so messages cannot mix with the corner numbers.
        const int status = std::system(
            ("cd '" + dir + "' && '" DWPHOTO_TOOL "' " + arguments + " > out 2> err").c_str());
        // system returns a wait status, not an exit code. A shell that did not exit normally gives
        // -1, which matches no expected code.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::vector<uint8_t> Read(const std::string &name) const {
        std::ifstream in(dir + "/" + name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    const OwnedSymbol symbol_ = PatternSymbol(160, 120, 9);
};

TEST_F(PhotoTool, WritesTheFileAndCornersOfTheLibrary) {
    // These switches and the options set below describe the same picture. Change one and the other
    // must follow, seed included, or the byte comparison fails.
    ASSERT_EQ(Run("symbol.png photo.jpg --corners --tilt 25 --tilt-axis 40 --curl 0.02 --defocus 0.3 --gaussian "
                  "--lens-blur 0.5 --glare 0.04 -q 70 -S 7 --no-text --png photo.png"),
              0);
    PhotoOptions options;
    options.tiltDegrees = 25;
    options.tiltAxisDegrees = 40;
    options.curl = 0.02;
    options.defocusCells = 0.3;
    options.defocusShape = channel::DefocusShape::Gaussian;
    options.lensBlurPixels = 0.5;
    options.glare = 0.04;
    options.jpegQuality = 70;
    options.seed = 7;
    options.text = false;
    PhotoResult photo;
    std::string error;
    ASSERT_TRUE(MakePhoto(symbol_.bitmap, options, &photo, &error)) << error;
    EXPECT_EQ(Read("photo.jpg"), photo.jpeg);

    const std::vector<uint8_t> out = Read("out");
    const std::string text(out.begin(), out.end());
    double corners[4][2];
    // All eight numbers must convert before the loop below, since corners starts uninitialised.
    ASSERT_EQ(std::sscanf(text.c_str(), "%lf %lf %lf %lf %lf %lf %lf %lf", &corners[0][0], &corners[0][1],
                          &corners[1][0], &corners[1][1], &corners[2][0], &corners[2][1], &corners[3][0],
                          &corners[3][1]),
              8);
    // Text with three decimals is off by at most 0.0005, half a unit of its last place.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 2; ++j) EXPECT_NEAR(corners[i][j], photo.corners[i][j], 0.0005);

    /* the PNG holds the picture before JPEG coding, byte for byte */
    EnsureMagick();
    Magick::Image png;
    png.read(dir + "/photo.png");
    ASSERT_EQ(png.columns(), unsigned(photo.width));
    ASSERT_EQ(png.rows(), unsigned(photo.height));
    std::vector<uint8_t> rgb(photo.rgb.size());
    // The size checks come first because this fills as many pixels as the PNG has, into a buffer
    // sized from the library's picture.
    png.write(0, 0, png.columns(), png.rows(), "RGB", Magick::CharPixel, rgb.data());
    EXPECT_EQ(rgb, photo.rgb);
}

struct Refusal {
    const char *arguments;
    int exitCode;
};

class PhotoToolRefuses : public PhotoTool, public ::testing::WithParamInterface<Refusal> {};

TEST_P(PhotoToolRefuses, WithItsExitCode) {
    EXPECT_EQ(Run(GetParam().arguments), GetParam().exitCode);
    EXPECT_FALSE(std::ifstream(dir + "/photo.jpg").good());
}

// Code 2 goes with a command line wrong in itself: no output name, an unknown switch, a switch
// without its value, a fraction for the quality, or --corners with - as output. Code 1 goes with
// one that reads well but yields no picture, such as a tilt of 75 or an absent input.
INSTANTIATE_TEST_SUITE_P(Cases, PhotoToolRefuses,
                         ::testing::Values(Refusal{"symbol.png", 2}, Refusal{"symbol.png photo.jpg --frobnicate", 2},
                                           Refusal{"symbol.png photo.jpg --tilt", 2},
                                           Refusal{"symbol.png photo.jpg --quality 50.5", 2},
                                           Refusal{"symbol.png - --corners", 2},
                                           Refusal{"symbol.png photo.jpg --tilt 75", 1},
                                           Refusal{"symbol.png photo.jpg --distance 0.5 --tilt 60 --curl 0.3", 1},
                                           Refusal{"missing.png photo.jpg", 1}));

} // namespace
} // namespace dw::test
