/* Grey pages through every format, the choice of format by extension, and refusals. */
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "imaging_fixture.h"

namespace dw::test {
namespace {

// The value grows by 7 per column and 13 per row and wraps at 256: pixel (44, 30) is 308 + 390 =
// 698, stored as 186. Neighbouring pixels differ, so a shifted or swapped row shows up in a
// comparison.
PageImage GreyRamp(int32_t width, int32_t height) {
    PageImage page = BlankPage(width, height, 8);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            page.pixels[size_t(y) * size_t(width) + size_t(x)] = uint8_t((x * 7 + y * 13) & 0xFF);
    // Different across and down, so that a format which exchanges the two resolutions is caught.
    page.dpiX = 300;
    page.dpiY = 600;
    return page;
}

struct GreyFormat {
    const char *extension;
    int tolerance; /* largest difference of one pixel; 0 = lossless */
    // When false, the loaded page must report 0 for both resolutions, not a made-up default.
    bool keepsDpi;
};

class GreyRoundTrip : public ImagingTest, public ::testing::WithParamInterface<GreyFormat> {};

// The page is written and read back through the format its extension selects. A width of 45 is no
// multiple of 4, so a format that pads its rows, as BMP does to 48 bytes here, must drop the
// padding again on loading.
TEST_P(GreyRoundTrip, PixelsAndResolutionSurvive) {
    const PageImage page = GreyRamp(45, 31);
    const std::string path = Path(std::string("page.") + GetParam().extension);
    std::string error;
    ASSERT_TRUE(SavePageImage(path, page, &error)) << error;
    PageImage back;
    ASSERT_TRUE(LoadPageImage(path, &back, &error)) << error;
    // Depth and size are asserted, not just expected, because the pixel loop below indexes the
    // loaded page by the size of the original one.
    ASSERT_EQ(back.bitsPerPixel, 8);
    ASSERT_EQ(back.width, 45);
    ASSERT_EQ(back.height, 31);
    if (GetParam().tolerance == 0) {
        EXPECT_EQ(back.pixels, page.pixels);
    } else {
        /* A smooth ramp survives JPEG closely; the worst pixel says how closely. */
        int worst = 0;
        for (size_t i = 0; i < page.pixels.size(); ++i)
            worst = std::max(worst, std::abs(int(back.pixels[i]) - int(page.pixels[i])));
        EXPECT_LE(worst, GetParam().tolerance);
    }
    EXPECT_EQ(back.dpiX, GetParam().keepsDpi ? 300u : 0u);
    EXPECT_EQ(back.dpiY, GetParam().keepsDpi ? 600u : 0u);
}

// The extension becomes the end of each test's name, as in PixelsAndResolutionSurvive/png.
// GoogleTest allows only letters, digits and underscores there, so the extensions are listed
// without their dot.
INSTANTIATE_TEST_SUITE_P(Formats, GreyRoundTrip,
                         ::testing::Values(GreyFormat{"png", 0, true}, GreyFormat{"tif", 0, true},
                                           GreyFormat{"bmp", 0, true}, GreyFormat{"pcx", 0, true},
                                           GreyFormat{"pgm", 0, false}, GreyFormat{"jpg", 40, true}),
                         [](const auto &info) { return std::string(info.param.extension); });

using SavePage = ImagingTest;

// Descriptor 1 is pointed at a file for the length of the one save and then put back. The writer
// has to flush before it returns: bytes left in stdout's buffer would go to the real output and be
// absent from the file.
TEST_F(SavePage, DashWritesPngToStandardOutput) {
    const OwnedMono mono = RandomMono(20, 6, 5);
    // Text that earlier code left in the buffer must go out now, or it would land in out.bin ahead
    // of the PNG signature.
    std::fflush(stdout);
    const int saved = dup(1);
    const int file = open(Path("out.bin").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    dup2(file, 1);
    close(file);
    std::string error;
    const bool ok = SaveMonoBitmap("-", mono.bitmap, 300, 300, &error);
    // Put back before the result is asserted, so that a failure message reaches the real output
    // and later tests find it in place.
    dup2(saved, 1);
    close(saved);
    ASSERT_TRUE(ok) << error;
    const std::vector<uint8_t> bytes = ReadAll(Path("out.bin"));
    // Guards the range taken next: bytes 1 to 3 of the signature, after 0x89, spell PNG.
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
    PageImage page;
    ASSERT_TRUE(LoadPageImageFromMemory(bytes.data(), bytes.size(), &page, &error)) << error;
    EXPECT_EQ(page.bitsPerPixel, 1);
    EXPECT_EQ(page.pixels[0], mono.bits[0]);
}

// Each case spoils one thing about an otherwise valid save, and must both fail and say in its
// message what was wrong.
TEST_F(SavePage, Refusals) {
    const OwnedMono mono = RandomMono(8, 2, 1);
    const PageImage grey = GreyRamp(8, 2);
    const PageImage oneBit = BlankPage(8, 2, 1);
    PageImage broken = grey;
    // An 8 x 2 page at 8 bits needs 16 bytes of pixels; 3 contradict its width and height.
    broken.pixels.resize(3);
    // A copy of the valid bitmap's description in which the depth alone is changed, leaving mono
    // intact for the other cases.
    MonoBitmap notMono = mono.bitmap;
    notMono.bitsPerPixel = 8;
    struct Case {
        const char *name;
        std::function<bool(std::string *)> save;
        const char *mentions; /* the message names the culprit */
    };
    // The lambdas capture the pages above by reference and run in the loop below, while those are
    // still alive.
    const Case cases[] = {
        {"mono .xyz", [&](std::string *e) { return SaveMonoBitmap(Path("a.xyz"), mono.bitmap, 0, 0, e); }, ".xyz"},
        {"mono without extension",
         [&](std::string *e) { return SaveMonoBitmap(Path("plain"), mono.bitmap, 0, 0, e); }, "extension"},
        {"mono .jpg", [&](std::string *e) { return SaveMonoBitmap(Path("a.jpg"), mono.bitmap, 0, 0, e); }, ".jpg"},
        {"grey .gif", [&](std::string *e) { return SavePageImage(Path("a.gif"), grey, e); }, ".gif"},
        {"grey .pbm", [&](std::string *e) { return SavePageImage(Path("a.pbm"), grey, e); }, ".pbm"},
        {"1-bit .jpeg", [&](std::string *e) { return SavePageImage(Path("a.jpeg"), oneBit, e); }, ".jpeg"},
        {"missing directory", [&](std::string *e) { return SavePageImage(Path("no/dir.png"), grey, e); }, "dir.png"},
        {"short pixels", [&](std::string *e) { return SavePageImage(Path("b.png"), broken, e); }, "geometry"},
        {"8-bit bitmap", [&](std::string *e) { return SaveMonoBitmap(Path("c.png"), notMono, 0, 0, e); },
         "monochrome"},
    };
    for (const Case &c : cases) {
        // A fresh string for each case, so that words left by an earlier refusal cannot satisfy
        // the search.
        std::string error;
        EXPECT_FALSE(c.save(&error)) << c.name;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.name << ": " << error;
    }
}

} // namespace
} // namespace dw::test
