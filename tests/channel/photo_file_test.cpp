/* The photo's file is what a phone writes: a baseline RGB JPEG with 4:2:0 chroma and 72 dpi
 * in both its JFIF and its EXIF header. */
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "imaging/page_image.h"
#include "photo_fixture.h"

namespace dw::test {
namespace {

/* The file's segments before the image data, by marker (the last of each kind). */
std::map<int, std::vector<uint8_t>> Segments(const std::vector<uint8_t> &file) {
    std::map<int, std::vector<uint8_t>> segments;
    size_t at = 2; /* past the start of image */
    while (at + 4 <= file.size() && file[at] == 0xFF) {
        const int marker = file[at + 1];
        const size_t length = size_t(file[at + 2]) << 8 | file[at + 3];
        if (at + 2 + length > file.size()) break;
        segments[marker].assign(file.begin() + long(at + 4), file.begin() + long(at + 2 + length));
        if (marker == 0xDA) break; /* the image data follows */
        at += 2 + length;
    }
    return segments;
}

uint32_t Little32(const uint8_t *p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Little16(const uint8_t *p) { return uint16_t(p[0] | p[1] << 8); }

/* The value of a tag of EXIF's first IFD: a SHORT, or a RATIONAL's numerator over denominator. */
double ExifValue(const std::vector<uint8_t> &app1, uint16_t tag) {
    const uint8_t *tiff = app1.data() + 6;
    const uint8_t *ifd = tiff + Little32(tiff + 4);
    for (int i = 0; i < Little16(ifd); ++i) {
        const uint8_t *entry = ifd + 2 + 12 * i;
        if (Little16(entry) != tag) continue;
        if (Little16(entry + 2) == 3) return Little16(entry + 8);
        const uint8_t *rational = tiff + Little32(entry + 8);
        return double(Little32(rational)) / Little32(rational + 4);
    }
    return -1;
}

class PhotoFile : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const OwnedSymbol symbol = PatternSymbol(200, 200, 8);
        std::string error;
        ASSERT_TRUE(MakePhoto(symbol.bitmap, CleanPhoto(), &photo_, &error)) << error;
    }
    static PhotoResult photo_;
};

PhotoResult PhotoFile::photo_;

TEST_F(PhotoFile, CarriesSeventyTwoDpi) {
    const auto segments = Segments(photo_.jpeg);
    ASSERT_TRUE(segments.count(0xE0));
    const std::vector<uint8_t> &jfif = segments.at(0xE0);
    ASSERT_GE(jfif.size(), 12u);
    EXPECT_EQ(std::memcmp(jfif.data(), "JFIF", 5), 0);
    EXPECT_EQ(jfif[7], 1); /* dots per inch */
    EXPECT_EQ(jfif[8] << 8 | jfif[9], 72);
    EXPECT_EQ(jfif[10] << 8 | jfif[11], 72);

    ASSERT_TRUE(segments.count(0xE1));
    const std::vector<uint8_t> &exif = segments.at(0xE1);
    ASSERT_GE(exif.size(), 14u);
    EXPECT_EQ(std::memcmp(exif.data(), "Exif\0\0II", 8), 0);
    EXPECT_EQ(ExifValue(exif, 0x011A), 72);
    EXPECT_EQ(ExifValue(exif, 0x011B), 72);
    EXPECT_EQ(ExifValue(exif, 0x0128), 2); /* inches */
    EXPECT_EQ(ExifValue(exif, 0x0112), 1); /* upright */

    /* and the project's own loader sees the same */
    PageImage page;
    std::string error;
    ASSERT_TRUE(LoadPageImageFromMemory(photo_.jpeg.data(), photo_.jpeg.size(), &page, &error)) << error;
    EXPECT_EQ(page.dpiX, 72u);
    EXPECT_EQ(page.dpiY, 72u);
    EXPECT_EQ(page.width, photo_.width);
    EXPECT_EQ(page.height, photo_.height);
}

TEST_F(PhotoFile, IsColourWithChromaHalvedBothWays) {
    const auto segments = Segments(photo_.jpeg);
    ASSERT_TRUE(segments.count(0xC0)); /* baseline */
    const std::vector<uint8_t> &frame = segments.at(0xC0);
    ASSERT_EQ(frame.size(), 6u + 3 * 3);
    EXPECT_EQ(frame[1] << 8 | frame[2], photo_.height);
    EXPECT_EQ(frame[3] << 8 | frame[4], photo_.width);
    EXPECT_EQ(frame[5], 3);
    EXPECT_EQ(frame[6 + 1], 0x22); /* luma: 2 x 2 */
    EXPECT_EQ(frame[9 + 1], 0x11);
    EXPECT_EQ(frame[12 + 1], 0x11);
}

} // namespace
} // namespace dw::test
