/* Images and files over the limits are refused from their headers, before any pixel is
 * decoded; images at the limits still load. */
#include "imaging/file_bytes.h"
#include "imaging/image_limits.h"
#include "imaging/magick_init.h"
#include "imaging/page_image.h"
#include "tests/imaging/imaging_fixture.h"
#include "tests/imaging/png_file.h"

#include <Magick++.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace dw::test {
namespace {

class ImageLimits : public ImagingTest {};

std::vector<uint8_t> Text(const std::string &text) { return {text.begin(), text.end()}; }

/* A BMP header (24-bit, no pixels) declaring the given size. */
std::vector<uint8_t> BmpHeader(int32_t width, int32_t height) {
    std::vector<uint8_t> b = {'B', 'M', 54, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0};
    for (int32_t v : {width, height})
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
    b.insert(b.end(), {1, 0, 24, 0});
    b.resize(54, 0);
    return b;
}

/* A little-endian TIFF header and one directory declaring a grey image of that size,
 * one strip that is not there. */
std::vector<uint8_t> TiffHeader(uint32_t width, uint32_t height) {
    std::vector<uint8_t> b = {'I', 'I', 42, 0, 8, 0, 0, 0};
    const uint16_t tags[][3] = {{256, 4, 0},   {257, 4, 0}, {258, 3, 8}, {259, 3, 1},  {262, 3, 1},
                                {273, 4, 200}, {277, 3, 1}, {278, 4, 0}, {279, 4, 100}};
    auto le = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    le(9, 2);
    for (const auto &t : tags) {
        le(t[0], 2), le(t[1], 2), le(1, 4);
        le(t[0] == 256 ? width : t[0] == 257 || t[0] == 278 ? height : t[2], 4);
    }
    le(0, 4);
    return b;
}

/* The start of a baseline grey JPEG of that size: a quantisation table, the frame and the
 * scan header, no data. */
std::vector<uint8_t> JpegHeader(uint16_t width, uint16_t height) {
    std::vector<uint8_t> b = {0xFF, 0xD8, 0xFF, 0xDB, 0, 67, 0};
    b.insert(b.end(), 64, 1);
    b.insert(b.end(), {0xFF,
                       0xC0,
                       0,
                       11,
                       8,
                       uint8_t(height >> 8),
                       uint8_t(height),
                       uint8_t(width >> 8),
                       uint8_t(width),
                       1,
                       1,
                       0x11,
                       0,
                       0xFF,
                       0xDA,
                       0,
                       8,
                       1,
                       1,
                       0,
                       0,
                       63,
                       0});
    return b;
}

TEST_F(ImageLimits, OversizedImagesAreRefusedFromTheirHeaders) {
    const struct {
        const char *what;
        std::vector<uint8_t> file;
    } cases[] = {
        /* 76 KB, a valid 1-bit image: 4.3 GB once decoded */
        {"1-bit PNG of 20000 x 20000", UniformPng(20000, 20000, 1, 0, std::vector<uint8_t>(2500, 0xFF))},
        {"1-bit PNG of 60000 x 60000, header only", PngFile(60000, 60000, 1, 0, {}, 0)},
        {"grey PNG of 16000 x 16000, header only", PngFile(16000, 16000, 8, 0, {}, 0)},
        {"grey PNG of 65535 x 4000, header only", PngFile(65535, 4000, 8, 0, {}, 0)},
        {"16-bit RGBA PNG of 10 x 67108874", PngFile(10, 67108874, 16, 6, std::vector<uint8_t>(80, 0x80), 4)},
        {"grey PNG of 40 x 9044008 (found by fuzzing)", PngFile(40, 9044008, 8, 0, {}, 0)},
        {"PNG one pixel wider than the reader takes", PngFile(65536, 1, 1, 0, {}, 0)},
        {"PGM header of 20000 x 20000", Text("P5\n20000 20000\n255\n")},
        {"PGM header of 10 x 70000", Text("P5\n10 70000\n255\n")},
        {"PPM header of 20000 x 20000", Text("P6\n20000 20000\n255\n")},
        {"PBM header of 70000 x 10", Text("P4\n70000 10\n")},
        {"grey TIFF of 70000 x 10", TiffHeader(70000, 10)},
        {"grey TIFF of 20000 x 20000", TiffHeader(20000, 20000)},
        {"grey JPEG of 20000 x 20000", JpegHeader(20000, 20000)},
        {"BMP header of 70000 x 10", BmpHeader(70000, 10)},
        {"bottom-up BMP header of 20000 x 20000", BmpHeader(20000, -20000)},
    };
    for (const auto &c : cases) {
        WriteAll(Path("big"), c.file);
        PageImage page;
        std::string error;
        LoadFailure failure = LoadFailure::kNone;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(LoadPageImage(Path("big"), &page, &error, &failure)) << c.what;
        EXPECT_EQ(failure, LoadFailure::kTooLarge) << c.what << ": " << error;
        EXPECT_NE(error.find("too large"), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(page.width, 0) << c.what;
        /* a guard, not a timing: a decoded bomb takes seconds and gigabytes */
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)) << c.what;
        failure = LoadFailure::kNone;
        EXPECT_FALSE(LoadPageImageFromMemory(c.file.data(), c.file.size(), &page, &error, &failure)) << c.what;
        EXPECT_EQ(failure, LoadFailure::kTooLarge) << c.what;
    }
}

TEST_F(ImageLimits, ImagesAtTheLimitsLoad) {
    const struct {
        uint32_t width, height;
        int depth, colourType;
        std::vector<uint8_t> row;
        int32_t bitsPerPixel;
    } cases[] = {
        {kMaxImageSide, 1, 1, 0, std::vector<uint8_t>(8192, 0x55), 1},
        {1, kMaxImageSide, 8, 0, {0x40}, 8},
        {4, 3, 8, 2, std::vector<uint8_t>(12, 0x90), 8},
    };
    for (const auto &c : cases) {
        WriteAll(Path("ok.png"), UniformPng(c.width, c.height, c.depth, c.colourType, c.row));
        PageImage page;
        std::string error;
        LoadFailure failure = LoadFailure::kTooLarge;
        ASSERT_TRUE(LoadPageImage(Path("ok.png"), &page, &error, &failure))
            << c.width << " x " << c.height << ": " << error;
        EXPECT_EQ(failure, LoadFailure::kNone);
        EXPECT_EQ(uint32_t(page.width), c.width);
        EXPECT_EQ(uint32_t(page.height), c.height);
        EXPECT_EQ(page.bitsPerPixel, c.bitsPerPixel);
        const uint32_t x = c.width - 1;
        const int last = c.depth == 1 ? ((c.row[x / 8] >> (7 - x % 8)) & 1) * 255 : c.row.back();
        EXPECT_EQ(GreyAt(page, int32_t(x), int32_t(c.height) - 1), last) << c.width << " x " << c.height;
    }
}

TEST_F(ImageLimits, TransparencyIsPaperWithoutASecondImage) {
    /* grey and alpha pairs: clear black, opaque black, half-covered black, opaque grey */
    WriteAll(Path("alpha.png"), UniformPng(4, 2, 8, 4, {0, 0, 0, 255, 0, 128, 200, 255}));
    PageImage page;
    std::string error;
    ASSERT_TRUE(LoadPageImage(Path("alpha.png"), &page, &error)) << error;
    ASSERT_EQ(page.bitsPerPixel, 8);
    const int expected[] = {255, 0, 127, 200};
    for (int x = 0; x < 4; ++x) EXPECT_NEAR(GreyAt(page, x, 1), expected[x], 1) << "x " << x;
}

TEST_F(ImageLimits, DecodersMayNotUseDiskOrUnboundedMemory) {
    EnsureMagick();
    using namespace MagickLib;
    EXPECT_EQ(GetMagickResourceLimit(DiskResource), 0);
    EXPECT_EQ(GetMagickResourceLimit(MapResource), 0);
    EXPECT_EQ(uint64_t(GetMagickResourceLimit(MemoryResource)), kMagickMemoryBytes);
    EXPECT_EQ(uint64_t(GetMagickResourceLimit(PixelsResource)), kMaxImagePixels);
    EXPECT_EQ(GetMagickResourceLimit(WidthResource), kMaxImageSide);
    EXPECT_EQ(GetMagickResourceLimit(HeightResource), kMaxImageSide);
}

TEST_F(ImageLimits, FilesAreReadUpToTheirCap) {
    const size_t cap = 100000;
    WriteAll(Path("at-cap"), std::vector<uint8_t>(cap, 7));
    WriteAll(Path("over-cap"), std::vector<uint8_t>(cap + 1, 7));
    const struct {
        std::string path;
        FileRead result;
        size_t size;
    } cases[] = {
        {Path("at-cap"), FileRead::kOk, cap},
        {Path("over-cap"), FileRead::kTooLarge, 0},
        {"/dev/zero", FileRead::kTooLarge, 0}, /* endless: stops one byte past the cap */
        {Path("missing"), FileRead::kFailed, 0},
    };
    for (const auto &c : cases) {
        std::vector<uint8_t> bytes(3, 1);
        std::string error;
        EXPECT_EQ(ReadFileBytes(c.path, cap, &bytes, &error), c.result) << c.path;
        EXPECT_EQ(bytes.size(), c.size) << c.path;
        EXPECT_EQ(error.empty(), c.result == FileRead::kOk) << c.path << ": " << error;
    }
    PageImage page;
    std::string error;
    LoadFailure failure = LoadFailure::kNone;
    EXPECT_FALSE(LoadPageImage("/dev/zero", &page, &error, &failure));
    EXPECT_EQ(failure, LoadFailure::kTooLarge) << error;
    failure = LoadFailure::kNone;
    EXPECT_FALSE(LoadPageImage(Path("missing"), &page, &error, &failure));
    EXPECT_EQ(failure, LoadFailure::kUnreadable) << error;
    failure = LoadFailure::kNone;
    EXPECT_FALSE(LoadPageImage(Path("at-cap"), &page, &error, &failure));
    EXPECT_EQ(failure, LoadFailure::kNotImage) << error;
}

} // namespace
} // namespace dw::test
