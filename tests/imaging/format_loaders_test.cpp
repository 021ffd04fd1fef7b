/* The formats' own decoders give the page GraphicsMagick gave for the same file, pixel for
 * pixel and with the same depth and resolution. Colour JPEG is the one exception: its grey
 * is the file's luma channel, where GraphicsMagick took the intensity of the colour it
 * decoded (chroma upsampled, clipped to 0..255); on this speckled picture, the worst case
 * for chroma, pixels differ by up to 8 levels, 0.56 on average. */
#include <list>

#include <Magick++.h>

#include "imaging/magick_init.h"
#include "imaging_fixture.h"

namespace dw::test {
namespace {

using FormatLoaders = ImagingTest;

// A 1-bit row takes 6 bytes with 3 fill bits, and 16 x 16 tiles come out 3 across and 2 down, the
// last ones only 13 pixels wide or high.
constexpr unsigned kW = 45, kH = 29; /* odd sizes: fill bits and partial tiles */

/* A seeded colour picture: smooth ramps with pseudo-random speckle, or, with `bilevel`,
 * pure black and white only. */
Magick::Image Picture(bool colour, bool bilevel, uint32_t seed) {
    Magick::Image image(Magick::Geometry(kW, kH), Magick::Color("white"));
    // Pixels are written directly below, so the image first gets its own unshared copy, and
    // DirectClass makes them hold colours instead of palette entries.
    image.modifyImage();
    image.classType(Magick::DirectClass);
    Magick::PixelPacket *p = image.getPixels(0, 0, kW, kH);
    uint32_t state = seed;
    for (unsigned y = 0; y < kH; ++y)
        for (unsigned x = 0; x < kW; ++x) {
            // Unsigned overflow is the generator's modulus of 2^32. The top byte is used because
            // the low bits of such a generator repeat after short periods.
            state = state * 1664525u + 1013904223u;
            const unsigned noise = state >> 24;
            // The remainder lets bright ramp ends wrap to dark: at x = 44 the ramp is 249, and
            // noise 255 adds 63, giving 312 % 256 = 56. Neighbouring pixels therefore jump
            // sharply.
            unsigned r = (x * 255 / kW + noise / 4) % 256, g = (y * 255 / kH + noise / 3) % 256, b = noise;
            if (!colour) g = b = r;
            if (bilevel) r = g = b = (noise & 1) ? 255 : 0;
            Magick::PixelPacket &q = p[y * kW + x];
            // 255 * 257 = 65535, so the 8-bit levels spread over the full 16-bit range and come
            // back exactly when reduced to 8 bits.
            q.red = Magick::Quantum(r * 257), q.green = Magick::Quantum(g * 257), q.blue = Magick::Quantum(b * 257);
            q.opacity = OpaqueOpacity;
        }
    // The written pixels have to reach the image before its type is set, since that conversion
    // works on them.
    image.syncPixels();
    image.type(colour ? Magick::TrueColorType : Magick::GrayscaleType);
    image.resolutionUnits(Magick::PixelsPerInchResolution);
    image.density(Magick::Geometry(300, 300));
    return image;
}

// One file to write and compare: adjust runs on the finished picture just before it is written in
// the format named by magick.
struct Case {
    const char *name; /* also the file's name */
    const char *magick;
    bool colour, bilevel;
    void (*adjust)(Magick::Image &);
    int tolerance; /* largest grey difference allowed; 0 = identical */
};

void Nothing(Magick::Image &) {}
void Depth16(Magick::Image &i) { i.depth(16); }
void Depth4(Magick::Image &i) { i.depth(4); }
void Palette(Magick::Image &i) { i.type(Magick::PaletteType); }
void Interlaced(Magick::Image &i) { i.interlaceType(Magick::LineInterlace); }
void Bilevel(Magick::Image &i) {
    i.type(Magick::BilevelType);
    i.depth(1);
}
// The picture is made bilevel first because Group 4 codes 1-bit images only.
void Group4(Magick::Image &i) {
    Bilevel(i);
    i.compressType(Magick::Group4Compression);
}
void Lzw(Magick::Image &i) { i.compressType(Magick::LZWCompression); }
void Tiled(Magick::Image &i) {
    i.compressType(Magick::ZipCompression);
    // TIFF tile sides are multiples of 16, so this is the smallest square tile.
    i.defineValue("tiff", "tile-geometry", "16x16");
}
void TiledBilevel(Magick::Image &i) {
    Bilevel(i);
    Tiled(i);
}
// Opacity runs through all 256 levels in every 256 pixels, as 7919 is odd. Matte is switched on
// first so that the opacity values count.
void Alpha(Magick::Image &i) {
    i.matte(true);
    Magick::PixelPacket *p = i.getPixels(0, 0, kW, kH);
    for (unsigned k = 0; k < kW * kH; ++k) p[k].opacity = Magick::Quantum((k * 7919u % 256u) * 257u);
    i.syncPixels();
}
// The loss happens once, on writing. Both loaders decode the same file, so even a lossy format can
// be held to tolerance 0.
void Quality(Magick::Image &i) { i.quality(90); }

// The bilevel-as rows put a black and white picture in a file without asking for 1 bit, so the
// depth check shows whether both loaders settle on the same bitsPerPixel.
const Case kCases[] = {
    {"grey.png", "PNG", false, false, Nothing, 0},
    {"bilevel.png", "PNG", false, true, Bilevel, 0},
    {"bilevel-as-grey.png", "PNG", false, true, Nothing, 0},
    {"bilevel-as-colour.png", "PNG", true, true, Nothing, 0},
    {"bilevel-as-grey.pgm", "PGM", false, true, Nothing, 0},
    {"bilevel-as-colour.ppm", "PPM", true, true, Nothing, 0},
    {"bilevel-as-grey.tif", "TIFF", false, true, Lzw, 0},
    {"bilevel-as-colour.tif", "TIFF", true, true, Lzw, 0},
    {"grey16.png", "PNG", false, false, Depth16, 0},
    {"grey4.png", "PNG", false, false, Depth4, 0},
    {"grey-interlaced.png", "PNG", false, false, Interlaced, 0},
    {"colour.png", "PNG", true, false, Nothing, 0},
    {"colour16.png", "PNG", true, false, Depth16, 0},
    {"palette.png", "PNG", true, false, Palette, 0},
    {"grey-alpha.png", "PNG", false, false, Alpha, 0},
    {"colour-alpha.png", "PNG", true, false, Alpha, 0},
    {"g4.tif", "TIFF", false, true, Group4, 0},
    {"grey-lzw.tif", "TIFF", false, false, Lzw, 0},
    {"grey-tiled.tif", "TIFF", false, false, Tiled, 0},
    {"bilevel-tiled.tif", "TIFF", false, true, TiledBilevel, 0},
    {"colour.tif", "TIFF", true, false, Lzw, 0},
    {"grey.jpg", "JPEG", false, false, Quality, 0},
    {"colour.jpg", "JPEG", true, false, Quality, 8},
    {"bilevel.pbm", "PBM", false, true, Nothing, 0},
    {"grey.pgm", "PGM", false, false, Nothing, 0},
    {"colour.ppm", "PPM", true, false, Nothing, 0},
};

// The fixture is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class EachFormat : public FormatLoaders, public ::testing::WithParamInterface<Case> {};

TEST_P(EachFormat, SamePageAsGraphicsMagick) {
    const Case &c = GetParam();
    // GraphicsMagick has to be initialised before the first image is made.
    EnsureMagick();
    Magick::Image image = Picture(c.colour, c.bilevel, 17);
    c.adjust(image);
    image.magick(c.magick);
    image.write(Path(c.name));

    PageImage own, magick;
    std::string error;
    ASSERT_TRUE(LoadPageImage(Path(c.name), &own, &error)) << error;
    ASSERT_TRUE(LoadPageImageThroughMagick(Path(c.name), 0, &magick, &error)) << error;
    // Size and layout are asserted because the loop below reads both pages with own's dimensions;
    // a wrong resolution doesn't spoil the comparison, so it is only expected.
    ASSERT_EQ(own.width, magick.width);
    ASSERT_EQ(own.height, magick.height);
    ASSERT_EQ(own.bitsPerPixel, magick.bitsPerPixel);
    ASSERT_EQ(own.bytesPerLine, magick.bytesPerLine);
    EXPECT_EQ(own.dpiX, magick.dpiX);
    EXPECT_EQ(own.dpiY, magick.dpiY);
    int worst = 0, total = 0;
    for (int y = 0; y < own.height; ++y)
        for (int x = 0; x < own.width; ++x) {
            const int d = std::abs(GreyAt(own, x, y) - GreyAt(magick, x, y));
            worst = std::max(worst, d), total += d;
        }
    EXPECT_LE(worst, c.tolerance) << "mean difference " << double(total) / (own.width * own.height);
    // The loop stops at the width, so only comparing the whole buffers covers the bits after the
    // last pixel of a row.
    if (c.tolerance == 0) {
        EXPECT_EQ(own.pixels, magick.pixels) << "fill bits too";
    }
}

INSTANTIATE_TEST_SUITE_P(Files, EachFormat, ::testing::ValuesIn(kCases), [](const auto &info) {
    std::string name = info.param.name;
    for (char &ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

} // namespace
} // namespace dw::test
