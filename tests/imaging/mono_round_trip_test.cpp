/* A symbol bitmap saved in every 1-bit format loads back bit for bit, with its resolution. */
#include "imaging_fixture.h"

namespace dw::test {
namespace {

// A random symbol bitmap goes out through SaveMonoBitmap and comes back through LoadPageImage, and
// the rows are compared byte by byte, each side with its own stride. Fill bits need not match the
// source but must come back white. A load alone would not show how a TIFF was compressed, so a
// second test reads the tags from the file's bytes.
struct MonoFormat {
    const char *extension;
    bool keepsDpi;
};

class MonoRoundTrip : public ImagingTest, public ::testing::WithParamInterface<MonoFormat> {};

TEST_P(MonoRoundTrip, BitsAndResolutionSurvive) {
    /* An odd width, so the last byte of every row is partly fill. */
    const OwnedMono mono = RandomMono(77, 41, 7);
    // The path is all that tells the saver the format, so "TIFF" also checks an extension in
    // capitals.
    const std::string path = Path(std::string("symbol.") + GetParam().extension);
    std::string error;
    ASSERT_TRUE(SaveMonoBitmap(path, mono.bitmap, 600, 300, &error)) << error;

    PageImage page;
    ASSERT_TRUE(LoadPageImage(path, &page, &error)) << error;
    ASSERT_EQ(page.bitsPerPixel, 1);
    ASSERT_EQ(page.width, 77);
    ASSERT_EQ(page.height, 41);
    // (77 + 7) / 8 = 10: rows are packed to whole bytes, even from a BMP, which stores them padded
    // to 12.
    ASSERT_EQ(page.bytesPerLine, 10);
    for (int y = 0; y < 41; ++y) {
        const uint8_t *want = mono.bits.data() + size_t(y) * size_t(mono.bitmap.bytesPerLine);
        const uint8_t *got = page.pixels.data() + size_t(y) * 10;
        for (int i = 0; i < 9; ++i) ASSERT_EQ(got[i], want[i]) << "row " << y << " byte " << i;
        /* 77 = 9 * 8 + 5: the top five bits are pixels, the rest fill (white). */
        ASSERT_EQ(got[9], want[9] | 0x07) << "row " << y;
    }
    EXPECT_EQ(page.dpiX, GetParam().keepsDpi ? 600u : 0u);
    EXPECT_EQ(page.dpiY, GetParam().keepsDpi ? 300u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Formats, MonoRoundTrip,
                         ::testing::Values(MonoFormat{"png", true}, MonoFormat{"tif", true}, MonoFormat{"TIFF", true},
                                           MonoFormat{"bmp", true}, MonoFormat{"pcx", true},
                                           MonoFormat{"pbm", false}),
                         [](const auto &info) { return std::string(info.param.extension); });

using MonoFile = ImagingTest;

TEST_F(MonoFile, TiffIsGroup4) {
    const OwnedMono mono = RandomMono(16, 4, 3);
    std::string error;
    ASSERT_TRUE(SaveMonoBitmap(Path("g4.tif"), mono.bitmap, 300, 300, &error)) << error;
    const std::vector<uint8_t> file = ReadAll(Path("g4.tif"));
    /* Little-endian TIFF: directory offset at 4, then 12-byte entries; tag 259 = compression, 4 = Group 4. */
    ASSERT_GE(file.size(), 8u);
    ASSERT_EQ(file[0], 'I');
    // The top byte is widened first, since shifting a value of 128 or more by 24 would overflow an
    // int.
    const uint32_t ifd = file[4] | file[5] << 8 | file[6] << 16 | uint32_t(file[7]) << 24;
    ASSERT_LT(ifd + 2, file.size());
    const unsigned count = file[ifd] | file[ifd + 1] << 8;
    // A tag that is absent leaves its -1, which fails the checks below.
    int compression = -1, bitsPerSample = -1;
    // Entry i ends at ifd + 2 + 12 * (i + 1), so an entry running past the end of the file is not
    // read.
    for (unsigned i = 0; i < count && ifd + 2 + 12 * (i + 1) <= file.size(); ++i) {
        const uint8_t *entry = file.data() + ifd + 2 + 12 * i;
        const unsigned tag = entry[0] | entry[1] << 8;
        // A single 16-bit value is stored in the entry itself, in bytes 8 and 9.
        if (tag == 259) compression = entry[8] | entry[9] << 8;
        if (tag == 258) bitsPerSample = entry[8] | entry[9] << 8;
    }
    EXPECT_EQ(compression, 4);
    EXPECT_EQ(bitsPerSample, 1);
}

} // namespace
} // namespace dw::test
