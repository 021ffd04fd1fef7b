/* TIFF files of several pages: each page back as it was written, in order, 1-bit pages in
 * CCITT Group 4 and grey ones in LZW, with their resolutions. */
#include <tiffio.h>

#include "imaging/tiff_pages.h"
#include "imaging_fixture.h"

namespace dw::test {
namespace {

// The stride and the bits both come from RandomMono, so the padding of the source rows travels
// with the page. The width alone does not tell where a row starts.
PageImage MonoPage(int32_t width, int32_t height, uint32_t seed, uint32_t dpi) {
    const OwnedMono mono = RandomMono(width, height, seed);
    PageImage page;
    page.width = width;
    page.height = height;
    page.bitsPerPixel = 1;
    page.bytesPerLine = mono.bitmap.bytesPerLine;
    page.dpiX = page.dpiY = dpi;
    page.pixels = mono.bits;
    return page;
}

PageImage GreyPage(int32_t width, int32_t height) {
    PageImage page = BlankPage(width, height, 8);
    // Each step right adds 5 and each step down adds 11, modulo 256, so a shifted row or swapped
    // axes change the pixels. Indexing by width relies on BlankPage giving 8-bit rows without
    // padding.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            page.pixels[size_t(y) * size_t(width) + size_t(x)] = uint8_t((x * 5 + y * 11) & 0xFF);
    // The two resolutions differ so that a writer or loader that swaps them is caught; MonoPage
    // uses one value for both.
    page.dpiX = 200;
    page.dpiY = 400;
    return page;
}

/* The pixels a page shows, without the padding of its rows. */
std::vector<uint8_t> Shown(const PageImage &page) {
    // A 1-bit row is rounded up to whole bytes: for width 203, (203 + 7) / 8 = 26 bytes. A grey
    // row has one byte a pixel.
    const size_t rowBytes = page.bitsPerPixel == 1 ? size_t(page.width + 7) / 8 : size_t(page.width);
    std::vector<uint8_t> shown;
    for (int32_t y = 0; y < page.height; ++y) {
        const uint8_t *row = page.pixels.data() + size_t(y) * size_t(page.bytesPerLine);
        shown.insert(shown.end(), row, row + rowBytes);
        // At width 203 the remainder is 3, and 0xFF >> 3 = 0x1F sets the five unused low bits in
        // both pages compared. At width 64 the last byte is full and stays as it is.
        if (page.bitsPerPixel == 1 && page.width % 8) /* only the pixels of the last byte count */
            shown.back() |= uint8_t(0xFF >> (page.width % 8));
    }
    return shown;
}

// Asks libtiff directly, since PageImage carries no compression. A file that does not open or a
// page that is not there gives 0, which matches neither expected scheme.
uint16_t CompressionOf(const std::string &path, tdir_t page) {
    TIFF *tiff = TIFFOpen(path.c_str(), "r");
    uint16_t compression = 0;
    if (tiff != nullptr && TIFFSetDirectory(tiff, page)) TIFFGetField(tiff, TIFFTAG_COMPRESSION, &compression);
    if (tiff != nullptr) TIFFClose(tiff);
    return compression;
}

class TiffPages : public ImagingTest {};

TEST_F(TiffPages, EveryPageComesBackAsWritten) {
    const PageImage pages[] = {MonoPage(203, 71, 1, 600), GreyPage(45, 31), MonoPage(64, 9, 2, 300)};
    std::vector<uint8_t> file;
    std::string error;
    ASSERT_TRUE(EncodeTiffPages({&pages[0], &pages[1], &pages[2]}, &file, &error)) << error;
    const std::string path = Path("pages.tif");
    WriteAll(path, file);

    uint32_t count = 0;
    ASSERT_TRUE(CountPageImages(path, &count, &error)) << error;
    ASSERT_EQ(count, 3u);
    for (uint32_t k = 0; k < count; ++k) {
        SCOPED_TRACE(k);
        PageImage back;
        ASSERT_TRUE(LoadPageImageAt(path, k, &back, &error)) << error;
        EXPECT_EQ(back.bitsPerPixel, pages[k].bitsPerPixel);
        ASSERT_EQ(back.width, pages[k].width);
        ASSERT_EQ(back.height, pages[k].height);
        EXPECT_EQ(back.dpiX, pages[k].dpiX);
        EXPECT_EQ(back.dpiY, pages[k].dpiY);
        EXPECT_EQ(Shown(back), Shown(pages[k]));
        EXPECT_EQ(CompressionOf(path, tdir_t(k)),
                  pages[k].bitsPerPixel == 1 ? COMPRESSION_CCITTFAX4 : COMPRESSION_LZW);
    }
}

TEST_F(TiffPages, PagesThatDoNotMatchTheirPixelsAreRefused) {
    PageImage shortOfPixels = GreyPage(20, 10);
    // A grey page of 20 by 10 needs 200 bytes, so 199 is one short.
    shortOfPixels.pixels.resize(199);
    PageImage threeBits = GreyPage(20, 10);
    threeBits.bitsPerPixel = 3;
    const PageImage good = GreyPage(20, 10);
    for (const PageImage *bad : {&shortOfPixels, &threeBits}) {
        std::vector<uint8_t> file{1, 2, 3};
        std::string error;
        // The bad page comes second, so checking the first page alone would not be enough to
        // refuse the list.
        EXPECT_FALSE(EncodeTiffPages({&good, bad}, &file, &error));
        EXPECT_FALSE(error.empty());
    }
    std::vector<uint8_t> file;
    std::string error;
    EXPECT_FALSE(EncodeTiffPages({}, &file, &error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace dw::test
