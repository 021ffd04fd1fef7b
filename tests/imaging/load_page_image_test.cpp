/* Loading files that other programs write: palettes, colour, orientation, errors. */
#include <fcntl.h>
#include <unistd.h>

#include <Magick++.h>

#include "imaging/magick_init.h"
#include "imaging_fixture.h"

namespace dw::test {
namespace {

using LoadPage = ImagingTest;

/* 13 x 5, black where (x + 2y) % 3 == 0. */
bool PatternBlack(int x, int y) { return (x + 2 * y) % 3 == 0; }

/* A 1-bit BMP whose palette lists white first, so pixel index 0 is white. */
TEST_F(LoadPage, PaletteWhiteFirstIsInverted) {
    EnsureMagick();
    Magick::Image image(Magick::Geometry(13, 5), Magick::Color("white"));
    // The image gets a palette of two entries first, so that the entries set below exist and their
    // order is the one wanted.
    image.type(Magick::PaletteType);
    image.colorMapSize(2);
    image.colorMap(0, Magick::Color("white"));
    image.colorMap(1, Magick::Color("black"));
    Magick::PixelPacket *pixels = image.getPixels(0, 0, 13, 5);
    // The indexes belong to the region fetched by the getPixels call before, so the order of the
    // two calls matters.
    MagickLib::IndexPacket *indexes = image.getIndexes();
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 13; ++x) {
            const bool black = PatternBlack(x, y);
            // Index and colour are set together so that they agree, whichever of the two the
            // writer goes by; syncPixels then stores both in the image.
            indexes[y * 13 + x] = black ? 1 : 0;
            pixels[y * 13 + x] = Magick::Color(black ? "black" : "white");
        }
    image.syncPixels();
    image.magick("BMP3");
    image.write(Path("white-first.bmp"));

    /* The file really is 1-bit with white as entry 0 (blue, green, red at offset 54). */
    const std::vector<uint8_t> file = ReadAll(Path("white-first.bmp"));
    // 14 + 40 bytes of headers and two palette entries of 4 bytes make 62. Byte 58 is the blue of
    // entry 1, which must be black. If the writer had swapped the palette, the test would pass
    // without testing anything.
    ASSERT_GT(file.size(), 62u);
    ASSERT_EQ(file[28], 1) << "bits per pixel";
    ASSERT_EQ(file[54], 255);
    ASSERT_EQ(file[55], 255);
    ASSERT_EQ(file[56], 255);
    ASSERT_EQ(file[58], 0);

    PageImage page;
    std::string error;
    ASSERT_TRUE(LoadPageImage(Path("white-first.bmp"), &page, &error)) << error;
    ASSERT_EQ(page.bitsPerPixel, 1);
    ASSERT_EQ(page.width, 13);
    ASSERT_EQ(page.bytesPerLine, 2);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 13; ++x) ASSERT_EQ(GreyAt(page, x, y), PatternBlack(x, y) ? 0 : 255) << x << "," << y;
        // 13 pixels fill one byte and five bits of the next, leaving the low three bits, 0x07, as
        // fill.
        EXPECT_EQ(page.pixels[size_t(y) * 2 + 1] & 0x07, 0x07) << "fill bits are white";
    }
}

TEST_F(LoadPage, ColourWithBlackInkBecomesLuma) {
    EnsureMagick();
    struct Case {
        const char *colour;
        // For #806040 this is 38.3 + 56.4 + 7.3 = 102.
        int grey; /* 0.299 R + 0.587 G + 0.114 B */
    };
    const Case cases[] = {{"#ff0000", 76},  {"#00ff00", 150}, {"#0000ff", 29},
                          {"#ffffff", 255}, {"#000000", 0},   {"#806040", 102}};
    /* black ink on white paper, no colour holds more contrast: the six colours in the first row */
    Magick::Image image(Magick::Geometry(40, 10), Magick::Color("white"));
    image.type(Magick::TrueColorType);
    // Starts at row 1 to keep row 0 free for the six colours.
    for (unsigned y = 1; y < 10; ++y)
        for (unsigned x = 0; x < 40; ++x)
            if ((x + y) % 3 == 0) image.pixelColor(x, y, Magick::Color("black"));
    for (int i = 0; i < 6; ++i) image.pixelColor(unsigned(i), 0, Magick::Color(cases[i].colour));
    image.magick("PNG");
    image.write(Path("colour.png"));
    // Byte 25 follows the 8-byte signature, 8 bytes of chunk length and name, 8 of width and
    // height, and the bit depth. A writer that chose a palette or grey here would bypass the
    // colour conversion.
    ASSERT_EQ(ReadAll(Path("colour.png"))[25], 2) << "PNG colour type: truecolour";

    PageImage page;
    std::string error;
    ASSERT_TRUE(LoadPageImage(Path("colour.png"), &page, &error)) << error;
    ASSERT_EQ(page.bitsPerPixel, 8);
    ASSERT_EQ(page.bytesPerLine, 40);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(GreyAt(page, i, 0), cases[i].grey, 1) << cases[i].colour;
}

TEST_F(LoadPage, ColouredInkBecomesTheChannelInWhichItStandsOut) {
    EnsureMagick();
    struct Case {
        const char *name;
        uint8_t ink[3], paper[3];
        int inkGrey, paperGrey;
    };
    // For yellow on white the channels differ by 20, 60 and 220, so blue wins and gives 30 on 250.
    // For light blue on yellow, red leads with 140 against 85 and 80. Dark blue differs by 235 in
    // red and by 227 in luma (28 on 255), and luma is still expected: a small gain does not
    // justify a channel.
    const Case cases[] = {
        {"yellow ink on white: blue", {230, 190, 30}, {250, 250, 250}, 30, 250},
        {"light blue ink on yellow: red", {110, 150, 230}, {250, 235, 150}, 110, 250},
        {"red ink on white: green", {200, 30, 30}, {245, 245, 245}, 30, 245},
        {"dark blue ink on white: luma", {20, 20, 90}, {255, 255, 255}, 28, 255},
    };
    for (const Case &c : cases) {
        auto colour = [](const uint8_t(&rgb)[3]) {
            // Stretches 0 to 255 over the library's quantum range: the factor is 1 with 8-bit
            // quanta and 65535 / 255 = 257 with 16-bit ones.
            constexpr unsigned kScale = MaxRGB / 255;
            return Magick::Color(Magick::Quantum(rgb[0] * kScale), Magick::Quantum(rgb[1] * kScale),
                                 Magick::Quantum(rgb[2] * kScale));
        };
        Magick::Image image(Magick::Geometry(40, 10), colour(c.paper));
        image.type(Magick::TrueColorType);
        for (unsigned y = 0; y < 10; ++y)
            for (unsigned x = 0; x < 40; ++x)
                if ((x + y) % 3 == 0) image.pixelColor(x, y, colour(c.ink));
        /* each format through its own decoder, and through GraphicsMagick; JPEG only near */
        for (const char *format : {"PNG", "PPM", "TIFF", "JPEG"}) {
            image.magick(format);
            // The highest quality keeps JPEG's loss within the wider tolerance allowed for it
            // below.
            image.quality(100);
            const std::string file = Path(std::string("ink.") + format);
            image.write(file);
            const int near = std::string(format) == "JPEG" ? 8 : 1;
            for (const bool magick : {false, true}) {
                PageImage page;
                std::string error;
                ASSERT_TRUE(magick ? LoadPageImageThroughMagick(file, 0, &page, &error)
                                   : LoadPageImage(file, &page, &error))
                    << error;
                // Pixel (0, 0) is ink, as 0 % 3 == 0, and its neighbour (1, 0) is paper.
                EXPECT_NEAR(GreyAt(page, 0, 0), c.inkGrey, near)
                    << c.name << ", " << format << (magick ? " (magick)" : "");
                EXPECT_NEAR(GreyAt(page, 1, 0), c.paperGrey, near)
                    << c.name << ", " << format << (magick ? " (magick)" : "");
            }
        }
    }
}

TEST_F(LoadPage, BottomUpTiffIsTurnedUpright) {
    EnsureMagick();
    Magick::Image image(Magick::Geometry(4, 3), Magick::Color("white"));
    image.pixelColor(0, 0, Magick::Color("black")); /* stored first row, which is the page's bottom */
    // Sets the orientation tag without moving pixels, so the reader has to do the turning.
    image.orientation(Magick::BottomLeftOrientation);
    image.magick("TIFF");
    image.write(Path("bottom-up.tif"));

    PageImage page;
    std::string error;
    ASSERT_TRUE(LoadPageImage(Path("bottom-up.tif"), &page, &error)) << error;
    ASSERT_EQ(page.height, 3);
    // Stored row 0 of 3 must appear at y = 2; a reader that ignores the tag would leave it at y =
    // 0.
    EXPECT_EQ(GreyAt(page, 0, 2), 0);
    EXPECT_EQ(GreyAt(page, 0, 0), 255);
}

TEST_F(LoadPage, StandardInput) {
    const OwnedMono mono = RandomMono(9, 3, 11);
    std::string error;
    ASSERT_TRUE(SaveMonoBitmap(Path("in.pbm"), mono.bitmap, 0, 0, &error)) << error;
    // Keeps the real standard input so that it can be put back after the load.
    const int saved = dup(0);
    const int file = open(Path("in.pbm").c_str(), O_RDONLY);
    ASSERT_GE(file, 0);
    dup2(file, 0);
    close(file);
    PageImage page;
    const bool ok = LoadPageImage("-", &page, &error);
    // Restored before the result is checked, because a failing ASSERT leaves the function at once
    // and later tests would then read from this file.
    dup2(saved, 0);
    close(saved);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(page.width, 9);
    // Rows of the 9-pixel bitmap are (9 + 7) / 8 + 2 = 4 bytes apart, so row 2 starts at byte 8,
    // and pixel 8 is the top bit of the byte after it.
    EXPECT_EQ(GreyAt(page, 8, 2), (mono.bits[2 * 4 + 1] & 0x80) ? 255 : 0);
}

TEST_F(LoadPage, Errors) {
    PageImage page;
    std::string error;
    EXPECT_FALSE(LoadPageImage(Path("missing.png"), &page, &error));
    EXPECT_NE(error.find("missing.png"), std::string::npos) << error;

    std::vector<uint8_t> garbage(300);
    // A fixed pattern starting 11, 48, 85, which is no image signature, so the failure is the same
    // on each run.
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = uint8_t(i * 37 + 11);
    WriteAll(Path("garbage.png"), garbage);
    // Emptied so that the next check sees the message of its own load and not one left from
    // before.
    error.clear();
    EXPECT_FALSE(LoadPageImage(Path("garbage.png"), &page, &error));
    EXPECT_NE(error.find("garbage.png"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(LoadPageImageFromMemory(garbage.data(), garbage.size(), &page, &error));
    EXPECT_FALSE(error.empty());
    // An empty buffer with a null pointer must be refused as well, not read.
    EXPECT_FALSE(LoadPageImageFromMemory(nullptr, 0, &page, &error));
    EXPECT_EQ(page.width, 0) << "a failed load leaves the page alone";
}

} // namespace
} // namespace dw::test
