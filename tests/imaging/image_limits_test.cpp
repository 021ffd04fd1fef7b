/* Images and files over the limits are refused from their headers, before any pixel is
 * decoded; images at the limits still load. */
#include "imaging/file_bytes.h"
#include "imaging/format_loaders.h"
#include "imaging/image_limits.h"
#include "imaging/magick_init.h"
#include "imaging/page_image.h"
#include "imaging/tiff_pages.h"
#include "tests/imaging/imaging_fixture.h"
#include "tests/imaging/hostile_pdf.h"
#include "tests/imaging/png_file.h"

#include <Magick++.h>
#include <jpeglib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace dw::test {
namespace {

// Adds nothing to the shared fixture; it gives these tests a suite name of their own, while the
// fresh directory per test comes from ImagingTest.
class ImageLimits : public ImagingTest {};

// Copies the characters without a terminating zero, so a header built here ends exactly at its
// last newline.
std::vector<uint8_t> Text(const std::string &text) { return {text.begin(), text.end()}; }

/* A BMP header (24-bit, no pixels) declaring the given size. */
std::vector<uint8_t> BmpHeader(int32_t width, int32_t height) {
    // File size and pixel offset are both given as 54, the length of the file header (14) plus the
    // info header (40), so the file ends where its pixels would begin.
    std::vector<uint8_t> b = {'B', 'M', 54, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0};
    // Little-endian, lowest byte first. The cast to unsigned gives a negative height its two's
    // complement bytes: -20000 is 0xFFFFB1E0 and goes out as E0 B1 FF FF.
    for (int32_t v : {width, height})
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
    // One plane, 24 bits per pixel. The zeros that fill the header up to 54 bytes include the
    // compression field, where 0 means uncompressed.
    b.insert(b.end(), {1, 0, 24, 0});
    b.resize(54, 0);
    return b;
}

/* A little-endian TIFF header and one directory declaring a grey image of that size,
 * one strip that is not there. */
std::vector<uint8_t> TiffHeader(uint32_t width, uint32_t height) {
    // Byte order mark, the number 42, and the offset of the first directory, which follows at byte
    // 8.
    std::vector<uint8_t> b = {'I', 'I', 42, 0, 8, 0, 0, 0};
    // Tag, field type (3 is a 16-bit value, 4 a 32-bit one) and value, in the ascending tag order
    // TIFF asks for. The zeros for 256, 257 and 278 are placeholders. The strip is said to start
    // at byte 200, but the file ends at 8 + 2 + 9 * 12 + 4 = 122.
    const uint16_t tags[][3] = {{256, 4, 0},   {257, 4, 0}, {258, 3, 8}, {259, 3, 1},  {262, 3, 1},
                                {273, 4, 200}, {277, 3, 1}, {278, 4, 0}, {279, 4, 100}};
    auto le = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    le(9, 2);
    for (const auto &t : tags) {
        // A directory entry is 12 bytes: tag, type, a count of one, then the value itself in the
        // last four.
        le(t[0], 2), le(t[1], 2), le(1, 4);
        // Width goes into tag 256, height into both 257 and 278 (rows per strip), so one strip
        // covers the image. A 16-bit value written as four little-endian bytes lands in the first
        // two, where a reader looks for it.
        le(t[0] == 256 ? width : t[0] == 257 || t[0] == 278 ? height : t[2], 4);
    }
    // A next-directory offset of zero ends the list, so the file has one page.
    le(0, 4);
    return b;
}

/* The start of a baseline grey JPEG of that size: a quantisation table, the frame and the
 * scan header, no data. */
std::vector<uint8_t> JpegHeader(uint16_t width, uint16_t height) {
    // Start of image, then a quantisation table segment whose length 67 counts its own two bytes,
    // the table's number and the 64 entries added next.
    std::vector<uint8_t> b = {0xFF, 0xD8, 0xFF, 0xDB, 0, 67, 0};
    b.insert(b.end(), 64, 1);
    // The frame segment (0xC0) stores big-endian sizes, height before width: 20000 is 0x4E20 and
    // goes out as 4E 20. Its length 11 covers one component. The scan segment (0xDA) follows with
    // length 8 and the full coefficient range 0 to 63, and the file stops where the compressed
    // data would start.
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

// Both ways in are tried for each case, from a file and from memory, and both must give the same
// kind of failure. The limit is 2^27 = 134217728 pixels: 8192 x 16385 is 8192 over it, and 65535 x
// 2049 is 134281215, also over, though neither breaks the limit on a side.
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
        /* one past each limit: a row past 2^27 pixels (8192 x 16384), a pixel past 65535 a side */
        {"PNG a row past the pixel limit", PngFile(8192, 16385, 1, 0, {}, 0)},
        {"PNG at the widest, a row past the pixel limit", PngFile(65535, 2049, 1, 0, {}, 0)},
        {"TIFF a row past the pixel limit", TiffHeader(8192, 16385)},
        {"TIFF a pixel wider than the reader takes", TiffHeader(65536, 1)},
        {"TIFF a pixel taller than the reader takes", TiffHeader(1, 65536)},
        {"PBM a row past the pixel limit", Text("P4\n8192 16385\n")},
        {"PGM a pixel wider than the reader takes", Text("P5\n65536 1\n255\n")},
        {"JPEG a row past the pixel limit", JpegHeader(8192, 16385)},
        {"BMP a row past the pixel limit", BmpHeader(8192, 16385)},
        {"BMP a pixel wider than the reader takes", BmpHeader(65536, 1)},
    };
    for (const auto &c : cases) {
        // The name has no extension, so it gives the loader no hint of the format.
        WriteAll(Path("big"), c.file);
        PageImage page;
        std::string error;
        // Starts at a value other than the expected one, so the check below passes only if the
        // loader sets it.
        LoadFailure failure = LoadFailure::kNone;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(LoadPageImage(Path("big"), &page, &error, &failure)) << c.what;
        EXPECT_EQ(failure, LoadFailure::kTooLarge) << c.what << ": " << error;
        EXPECT_NE(error.find("too large"), std::string::npos) << c.what << ": " << error;
        // A refused file must not leave its declared size in the page.
        EXPECT_EQ(page.width, 0) << c.what;
        /* a guard, not a timing: a decoded bomb takes seconds and gigabytes */
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)) << c.what;
        // Still holds kTooLarge from the load above; without this the check on the load from
        // memory would prove nothing.
        failure = LoadFailure::kNone;
        EXPECT_FALSE(LoadPageImageFromMemory(c.file.data(), c.file.size(), &page, &error, &failure)) << c.what;
        EXPECT_EQ(failure, LoadFailure::kTooLarge) << c.what;
    }
}

// The counterpart of the refusals: one image at the greatest width, one at the greatest height,
// and a small colour one, each checked at its last pixel.
TEST_F(ImageLimits, ImagesAtTheLimitsLoad) {
    const struct {
        uint32_t width, height;
        int depth, colourType;
        // One row as packed in the PNG, repeated for the whole height: 65535 one-bit pixels need
        // 8192 bytes, four RGB pixels need 12.
        std::vector<uint8_t> row;
        // What the loaded page must have, not the file: the RGB case has 24 bits per pixel in the
        // file but arrives as 8-bit grey.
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
        // Starts as a failure, so the check below shows that a successful load resets it.
        LoadFailure failure = LoadFailure::kTooLarge;
        ASSERT_TRUE(LoadPageImage(Path("ok.png"), &page, &error, &failure))
            << c.width << " x " << c.height << ": " << error;
        EXPECT_EQ(failure, LoadFailure::kNone);
        EXPECT_EQ(uint32_t(page.width), c.width);
        EXPECT_EQ(uint32_t(page.height), c.height);
        EXPECT_EQ(page.bitsPerPixel, c.bitsPerPixel);
        // The last pixel of the last row is the one that goes missing if a row or the image is cut
        // short.
        const uint32_t x = c.width - 1;
        // One-bit rows are read highest bit first. For x = 65534 that is byte 8191, bit 7 - 6 = 1,
        // which is 0 in 0x55 and so black; the unused bit after it is 1, so reading one place too
        // far would give 255. The RGB row has equal channels, so its grey is the byte itself,
        // 0x90.
        const int last = c.depth == 1 ? ((c.row[x / 8] >> (7 - x % 8)) & 1) * 255 : c.row.back();
        EXPECT_EQ(GreyAt(page, int32_t(x), int32_t(c.height) - 1), last) << c.width << " x " << c.height;
    }
}

/* A 1-bit page of the size, white but for its bottom right pixel. */
PageImage MarkedPage(int32_t width, int32_t height) {
    // Set bits are white, and a row takes the fewest whole bytes that hold it, with no further
    // padding. PbmOf relies on this, since PBM rows are packed the same way.
    PageImage page;
    page.width = width, page.height = height, page.bitsPerPixel = 1, page.bytesPerLine = (width + 7) / 8;
    page.pixels.assign(size_t(page.bytesPerLine) * size_t(height), 0xFF);
    // Clears one bit in the very last byte, which holds the last pixel because rows carry no spare
    // bytes: for width 8192 the mask is 0x80 >> 7 = 0x01, for 65535 it is 0x02. Both sides must be
    // at least 1, or there is no last byte.
    page.pixels.back() &= uint8_t(~(0x80 >> ((width - 1) % 8)));
    return page;
}

/* The page as a binary PBM (1 is black there). */
std::vector<uint8_t> PbmOf(const PageImage &page) {
    std::vector<uint8_t> file = Text("P4\n" + std::to_string(page.width) + " " + std::to_string(page.height) + "\n");
    // Flips whole bytes, so the unused bits at the end of a row are flipped too; they are not part
    // of the picture.
    for (uint8_t b : page.pixels) file.push_back(uint8_t(~b));
    return file;
}

/* The page as a 1-bit bottom-up BMP, which GraphicsMagick reads. */
std::vector<uint8_t> BmpOf(const PageImage &page) {
    // BMP rows are padded to a multiple of four bytes: 2 bytes become (2 + 3) / 4 * 4 = 4, while
    // 1024 stay 1024.
    const uint32_t row = uint32_t(page.bytesPerLine + 3) / 4 * 4, data = row * uint32_t(page.height);
    std::vector<uint8_t> b = {'B', 'M'};
    auto le = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    // The pixels start at 62: 14 bytes of file header, 40 of info header and 8 for the two palette
    // entries.
    le(62 + data, 4), le(0, 4), le(62, 4), le(40, 4), le(uint32_t(page.width), 4), le(uint32_t(page.height), 4);
    // One plane, one bit per pixel, no compression, the size of the pixel data, the resolution in
    // both directions in pixels per metre, and two palette colours.
    le(1, 2), le(1, 2), le(0, 4), le(data, 4), le(11811, 4), le(11811, 4), le(2, 4), le(0, 4);
    le(0, 4), le(0xFFFFFF, 4); /* palette: 0 black, 1 white */
    // The height is written as positive, which in BMP means the bottom row is stored first.
    for (int32_t y = page.height - 1; y >= 0; --y) {
        const uint8_t *from = page.pixels.data() + size_t(y) * size_t(page.bytesPerLine);
        b.insert(b.end(), from, from + page.bytesPerLine);
        b.insert(b.end(), row - uint32_t(page.bytesPerLine), 0);
    }
    return b;
}

/* Each decoder takes an image of the largest size the reader takes, 2^27 pixels, or 65535
 * a side, and gives all of it: the page's size, its corner pixels. */
TEST_F(ImageLimits, EveryDecoderTakesTheLargestImages) {
    // 8192 x 16384 is exactly 2^27 pixels. 65535 x 2048 is 134215680, just 2048 pixels short of
    // it, so these two pages reach the limit on a side without passing the one on pixels.
    const PageImage full = MarkedPage(8192, 16384), wide = MarkedPage(kMaxImageSide, 2048),
                    tall = MarkedPage(2048, kMaxImageSide);
    // Uses EXPECT because an ASSERT cannot return from a lambda that gives back a value; a file
    // left empty by a failed encoding is caught by the check in the loop.
    const auto tiff = [](const PageImage &page) {
        std::vector<uint8_t> file;
        std::string error;
        EXPECT_TRUE(EncodeTiffPages({&page}, &file, &error)) << error;
        return file;
    };
    const struct {
        const char *what, *name;
        std::vector<uint8_t> file;
        int32_t width, height;
    } cases[] = {
        {"PNG at the pixel limit", "full.png", PngFile(8192, 16384, 1, 0, std::vector<uint8_t>(1024, 0xFF), 16384),
         8192, 16384},
        {"TIFF at the pixel limit", "full.tif", tiff(full), 8192, 16384},
        {"TIFF at the widest", "wide.tif", tiff(wide), kMaxImageSide, 2048},
        {"TIFF at the tallest", "tall.tif", tiff(tall), 2048, kMaxImageSide},
        {"PBM at the pixel limit", "full.pbm", PbmOf(full), 8192, 16384},
        {"PBM at the widest", "wide.pbm", PbmOf(wide), kMaxImageSide, 2048},
        {"BMP (GraphicsMagick) at the pixel limit", "full.bmp", BmpOf(full), 8192, 16384},
        {"BMP (GraphicsMagick) at the tallest", "tall.bmp", BmpOf(tall), 2048, kMaxImageSide},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.file.empty());
        WriteAll(Path(c.name), c.file);
        PageImage page;
        std::string error;
        ASSERT_TRUE(LoadPageImage(Path(c.name), &page, &error)) << error;
        ASSERT_EQ(page.width, c.width);
        ASSERT_EQ(page.height, c.height);
        EXPECT_EQ(GreyAt(page, 0, 0), 255);
        /* the PNG's rows are all alike; the others' last pixel is black */
        EXPECT_EQ(GreyAt(page, c.width - 1, c.height - 1), std::string(c.name) == "full.png" ? 255 : 0);
        // The left neighbour of the mark must be white, so a row shifted by one pixel or a mark
        // smeared over its byte is noticed.
        EXPECT_EQ(GreyAt(page, c.width - 2, c.height - 1), 255);
        // Removed at once rather than at the end of the test, so that these files of up to about
        // 16 MB do not pile up on disk.
        unlink(Path(c.name).c_str());
    }
}

/* A grey baseline JPEG of the size, white but for a black 8 x 8 block at its bottom right. */
std::vector<uint8_t> MarkedJpeg(uint32_t width, uint32_t height) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error handler has to be in place before jpeg_create_compress, which may already report
    // through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    // Starting from a null buffer makes libjpeg allocate and grow one itself; the caller then owns
    // it and releases it with free.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width, info.image_height = height, info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    // Takes its defaults from the colour space and component count, so those are set first, and
    // the quality after it, or the defaults would replace it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(width, 255);
    while (info.next_scanline < height) {
        // The row buffer is reused, so blackening its last 8 pixels once marks this row and the 7
        // after it. Width and height must be at least 8: a smaller width would reach before the
        // row, and a smaller height would wrap round and never match.
        if (info.next_scanline == height - 8) std::fill(row.end() - 8, row.end(), 0);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The buffer pointer and size are final only once jpeg_finish_compress has flushed the output,
    // so the copy is made after it.
    std::vector<uint8_t> file(buffer, buffer + size);
    std::free(buffer);
    return file;
}

/* JPEG and PDF pages at the limits: libjpeg takes at most 65500 a side, and a PDF page's
 * size is its size in points at 600 dpi, rounded up, so its limit is met in steps of 25
 * pixels (3 points). */
TEST_F(ImageLimits, JpegAndPdfPagesAtTheirLimits) {
    // At 600 dpi a point is 600 / 72 pixels, so 984 x 1962 points give 8200 x 16350 = 134070000
    // pixels, under 2^27, and three points more in height give 16375 rows and 134275000 pixels,
    // over it. Across, 7863 points make 65525 pixels and 7866 make 65550, past 65535.
    const auto pdf = [](double widthPt, double heightPt) {
        PdfFile file;
        file.pages.push_back({widthPt, heightPt, "0 g 0 0 3 3 re f", "", ""}); /* a black corner at the bottom left */
        return PdfBytes(file);
    };
    const struct {
        const char *what, *name;
        std::vector<uint8_t> file;
        int32_t width, height; /* 0: refused */
        LoadFailure failure;
    } cases[] = {
        {"JPEG at the pixel limit", "full.jpg", MarkedJpeg(8192, 16384), 8192, 16384, LoadFailure::kNone},
        {"JPEG at libjpeg's widest", "wide.jpg", MarkedJpeg(65500, 16), 65500, 16, LoadFailure::kNone},
        {"JPEG a pixel wider than libjpeg takes", "wider.jpg", JpegHeader(65501, 16), 0, 0, LoadFailure::kNotImage},
        {"PDF page just under the pixel limit", "full.pdf", pdf(984, 1962), 8200, 16350, LoadFailure::kNone},
        {"PDF page 25 rows past the pixel limit", "over.pdf", pdf(984, 1965), 0, 0, LoadFailure::kTooLarge},
        {"PDF page just under the widest", "wide.pdf", pdf(7863, 3), 65525, 25, LoadFailure::kNone},
        {"PDF page past the widest", "wider.pdf", pdf(7866, 3), 0, 0, LoadFailure::kTooLarge},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        WriteAll(Path(c.name), c.file);
        PageImage page;
        std::string error;
        LoadFailure failure = LoadFailure::kNone;
        const bool loaded = LoadPageImage(Path(c.name), &page, &error, &failure);
        EXPECT_EQ(failure, c.failure) << error;
        // A width of zero marks a case that must fail. The wording is checked just for files that
        // are too large, as the JPEG refused by libjpeg is reported as no image at all.
        if (c.width == 0) {
            EXPECT_FALSE(loaded);
            if (c.failure == LoadFailure::kTooLarge) {
                EXPECT_NE(error.find("too large"), std::string::npos) << error;
            }
            continue;
        }
        ASSERT_TRUE(loaded) << error;
        ASSERT_EQ(page.width, c.width);
        ASSERT_EQ(page.height, c.height);
        // Looks at the middle of the top row because the mark of the PDF, 3 points or 25 pixels
        // high, fills the whole height of the 25-row page at its left edge.
        EXPECT_EQ(GreyAt(page, c.width / 2, 0), 255);
        const bool jpeg = std::string(c.name).find(".jpg") != std::string::npos;
        const int32_t markX = jpeg ? c.width - 1 : 0; /* the JPEG's mark at the right, the PDF's at the left */
        // Asks for dark rather than 0, since JPEG is lossy and a mark that does not line up with
        // the 8 x 8 coding blocks, as at width 65500, may blur.
        EXPECT_LT(GreyAt(page, markX, c.height - 1), 64);
        unlink(Path(c.name).c_str());
    }
}

/* A file of exactly 256 MiB is read, one of a byte more is not: a small image padded after
 * its end. */
TEST_F(ImageLimits, AnImageFileOfTheLargestSizeIsRead) {
    // A PNG ends with its own end chunk, so zeros appended after it change the file size and not
    // the picture.
    const std::vector<uint8_t> png = UniformPng(16, 2, 8, 0, std::vector<uint8_t>(16, 0x30));
    for (size_t size : {kMaxImageFileBytes, kMaxImageFileBytes + 1}) {
        SCOPED_TRACE(size);
        std::vector<uint8_t> file = png;
        file.resize(size, 0);
        WriteAll(Path("padded.png"), file);
        file = {};
        PageImage page;
        std::string error;
        LoadFailure failure = LoadFailure::kNone;
        const bool loaded = LoadPageImage(Path("padded.png"), &page, &error, &failure);
        if (size == kMaxImageFileBytes) {
            ASSERT_TRUE(loaded) << error;
            EXPECT_EQ(page.width, 16);
            EXPECT_EQ(GreyAt(page, 15, 1), 0x30);
        } else {
            EXPECT_FALSE(loaded);
            EXPECT_EQ(failure, LoadFailure::kTooLarge);
            // 268435456 is 256 * 1024 * 1024. The message names the limit, not the size of the
            // file.
            EXPECT_EQ(error, Path("padded.png") + " is larger than 268435456 bytes");
        }
        // Frees a quarter of a gigabyte of disk before the next size is written.
        unlink(Path("padded.png").c_str());
    }
}

/* A TIFF or PDF file of 1000 pages, the most taken from one file: every page counted, the
 * last one loaded as itself. */
TEST_F(ImageLimits, AFileOfTheMostPagesGivesEveryPage) {
    std::vector<PageImage> pages;
    // Heights run from 1 to 50 and start again, so neighbouring pages differ and a page loaded
    // from the wrong place shows by its height.
    for (uint32_t k = 0; k < kMaxPagesPerFile; ++k) pages.push_back(MarkedPage(8, int32_t(k % 50 + 1)));
    std::vector<const PageImage *> list;
    // The pointers are taken once all pages are in place, since a growing vector may move its
    // elements and leave earlier pointers dangling.
    for (const PageImage &p : pages) list.push_back(&p);
    std::vector<uint8_t> tiff;
    std::string error;
    ASSERT_TRUE(EncodeTiffPages(list, &tiff, &error)) << error;
    WriteAll(Path("pages.tif"), tiff);
    PdfFile pdf;
    // 0.12 points are one pixel at 600 dpi, so these pages have the same heights in pixels as the
    // TIFF's.
    for (uint32_t k = 0; k < kMaxPagesPerFile; ++k) pdf.pages.push_back({72, double(k % 50 + 1) * 0.12, "", "", ""});
    WriteAll(Path("pages.pdf"), PdfBytes(pdf));
    for (const char *name : {"pages.tif", "pages.pdf"}) {
        SCOPED_TRACE(name);
        uint32_t count = 0;
        ASSERT_TRUE(CountPageImages(Path(name), &count, &error)) << error;
        EXPECT_EQ(count, kMaxPagesPerFile);
        PageImage last;
        // Pages are counted from 0, so the last is 999; its height is 999 % 50 + 1 = 50, while the
        // first page has height 1.
        ASSERT_TRUE(LoadPageImageAt(Path(name), kMaxPagesPerFile - 1, &last, &error)) << error;
        EXPECT_EQ(last.height, int32_t((kMaxPagesPerFile - 1) % 50 + 1)) << "the 1000th page's own height";
    }
}

TEST_F(ImageLimits, TransparencyIsPaperWithoutASecondImage) {
    /* grey and alpha pairs: clear black, opaque black, half-covered black, opaque grey */
    WriteAll(Path("alpha.png"), UniformPng(4, 2, 8, 4, {0, 0, 0, 255, 0, 128, 200, 255}));
    PageImage page;
    std::string error;
    ASSERT_TRUE(LoadPageImage(Path("alpha.png"), &page, &error)) << error;
    ASSERT_EQ(page.bitsPerPixel, 8);
    // Each grey is laid over white by its alpha: clear black gives 255, and black at alpha 128
    // gives 255 * (255 - 128) / 255 = 127. Opaque pixels keep their value.
    const int expected[] = {255, 0, 127, 200};
    for (int x = 0; x < 4; ++x) EXPECT_NEAR(GreyAt(page, x, 1), expected[x], 1) << "x " << x;
}

TEST_F(ImageLimits, DecodersMayNotUseDiskOrUnboundedMemory) {
    // The limits belong to the library's global state, so they are read after its set-up has run.
    EnsureMagick();
    using namespace MagickLib;
    // With no disk and no mapped files allowed, a pixel cache that does not fit in memory makes
    // the decoder fail instead of spilling into a file.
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
        // Begins with three stale bytes, so the size check shows that a failed read empties the
        // vector and a good one replaces its contents.
        std::vector<uint8_t> bytes(3, 1);
        std::string error;
        EXPECT_EQ(ReadFileBytes(c.path, cap, &bytes, &error), c.result) << c.path;
        EXPECT_EQ(bytes.size(), c.size) << c.path;
        // An error text is present exactly when the result is not kOk.
        EXPECT_EQ(error.empty(), c.result == FileRead::kOk) << c.path << ": " << error;
    }
    PageImage page;
    std::string error;
    LoadFailure failure = LoadFailure::kNone;
    // The same endless file through the page loader, which has to stop at its own cap instead of
    // reading on.
    EXPECT_FALSE(LoadPageImage("/dev/zero", &page, &error, &failure));
    EXPECT_EQ(failure, LoadFailure::kTooLarge) << error;
    failure = LoadFailure::kNone;
    EXPECT_FALSE(LoadPageImage(Path("missing"), &page, &error, &failure));
    EXPECT_EQ(failure, LoadFailure::kUnreadable) << error;
    failure = LoadFailure::kNone;
    // This file can be read, but 100000 bytes of 7 match no image format, so the failure differs
    // from that of the missing file.
    EXPECT_FALSE(LoadPageImage(Path("at-cap"), &page, &error, &failure));
    EXPECT_EQ(failure, LoadFailure::kNotImage) << error;
}

} // namespace
} // namespace dw::test
