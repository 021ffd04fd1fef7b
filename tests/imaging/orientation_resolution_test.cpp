/* Every decoder turns a page upright by its file's orientation and takes its resolution in
 * the same way, the formats' own decoders and GraphicsMagick alike: each of the eight
 * orientations of a TIFF and of a JPEG's Exif block checked pixel by pixel, and each way a
 * PNG, TIFF, JPEG, BMP or PNM file states a resolution, or none. */
#include "imaging/magick_init.h"
#include "imaging_fixture.h"
#include "png_builder.h"

#include <Magick++.h>
#include <tiffio.h>

#include <functional>

namespace dw::test {
namespace {

/* A picture as rows of 0 (black) and 1 (white). */
using Grid = std::vector<std::vector<int>>;

/* What a viewer shows for a picture stored with the orientation (TIFF and Exif, 1 to 8). */
Grid Upright(const Grid &stored, int orientation) {
    const int h = int(stored.size()), w = int(stored[0].size());
    const bool across = orientation >= 5; /* 5 to 8 swap width and height */
    Grid shown(size_t(across ? w : h), std::vector<int>(size_t(across ? h : w)));
    for (int y = 0; y < int(shown.size()); ++y)
        for (int x = 0; x < int(shown[0].size()); ++x) {
            int sx = x, sy = y;
            switch (orientation) {
            case 2: sx = w - 1 - x; break;
            case 3: sx = w - 1 - x, sy = h - 1 - y; break;
            case 4: sy = h - 1 - y; break;
            case 5: sx = y, sy = x; break;
            case 6: sx = y, sy = h - 1 - x; break;
            case 7: sx = w - 1 - y, sy = h - 1 - x; break;
            case 8: sx = w - 1 - y, sy = x; break;
            default: break;
            }
            shown[size_t(y)][size_t(x)] = stored[size_t(sy)][size_t(sx)];
        }
    return shown;
}

/* The page as a grid, grey below 128 black. */
Grid GridOf(const PageImage &page) {
    Grid grid(size_t(page.height), std::vector<int>(size_t(page.width)));
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) grid[size_t(y)][size_t(x)] = GreyAt(page, x, y) >= 128;
    return grid;
}

/* A seeded pattern of single pixels (for lossless files), or of 8 x 8 blocks (for JPEG,
 * whose blocks of one grey come back exactly). */
Grid Pattern(int width, int height, int block, uint32_t seed) {
    Grid grid(size_t(height), std::vector<int>(size_t(width), 0));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t s = seed ^ uint32_t((y / block) * 7919 + (x / block) * 104729);
            s = s * 1664525u + 1013904223u;
            grid[size_t(y)][size_t(x)] = (s >> 20) & 1;
        }
    return grid;
}

/* An 8-bit grey TIFF of the grid with the orientation and resolution tags given (unit 0:
 * no resolution tags). */
void WriteTiff(const std::string &path, const Grid &grid, int orientation, uint16_t unit = 0, float x = 0,
               float y = 0) {
    TIFF *tif = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tif, nullptr);
    const uint32_t w = uint32_t(grid[0].size()), h = uint32_t(grid.size());
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, uint16_t(orientation));
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, h);
    if (unit != 0) {
        TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, unit);
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, x);
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, y);
    }
    std::vector<uint8_t> row(w);
    for (uint32_t r = 0; r < h; ++r) {
        for (uint32_t c = 0; c < w; ++c) row[c] = grid[r][c] ? 255 : 0;
        ASSERT_GE(TIFFWriteScanline(tif, row.data(), r, 0), 0);
    }
    TIFFClose(tif);
}

/* The grid through GraphicsMagick as a file of the format, its bytes. */
std::vector<uint8_t> MagickFile(const Grid &grid, const char *format) {
    EnsureMagick();
    const size_t w = grid[0].size(), h = grid.size();
    std::vector<uint8_t> grey(w * h);
    for (size_t y = 0; y < h; ++y)
        for (size_t x = 0; x < w; ++x) grey[y * w + x] = grid[y][x] ? 255 : 0;
    Magick::Image image(w, h, "I", Magick::CharPixel, grey.data());
    image.type(Magick::GrayscaleType);
    image.quality(100);
    image.magick(format);
    Magick::Blob blob;
    image.write(&blob);
    const auto *data = static_cast<const uint8_t *>(blob.data());
    return {data, data + blob.length()};
}

/* The JPEG with an Exif block stating the orientation, right after its start. */
std::vector<uint8_t> WithExifOrientation(std::vector<uint8_t> jpeg, int orientation) {
    const std::vector<uint8_t> exif = {0xFF, 0xE1, 0, 34, 'E', 'x', 'i', 'f', 0, 0,
                                       'M',  'M',  0, 42, 0,   0,   0,   8,   0, 1,
                                       0x01, 0x12, 0, 3,  0,   0,   0,   1,   0, uint8_t(orientation),
                                       0,    0,    0, 0,  0,   0};
    jpeg.insert(jpeg.begin() + 2, exif.begin(), exif.end());
    return jpeg;
}

/* The page both ways: the format's own decoder (or GraphicsMagick where it leaves the file
 * to it) and GraphicsMagick alone. */
void LoadBothWays(const std::string &path, PageImage *own, PageImage *magick) {
    std::string error;
    ASSERT_TRUE(LoadPageImage(path, own, &error)) << error;
    ASSERT_TRUE(LoadPageImageThroughMagick(path, 0, magick, &error)) << error;
}

using OrientationAndResolution = ImagingTest;

TEST_F(OrientationAndResolution, EveryOrientationIsTurnedUprightPixelByPixel) {
    const Grid fine = Pattern(13, 7, 1, 3), blocks = Pattern(24, 16, 8, 5);
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE("orientation " + std::to_string(orientation));
        ASSERT_NO_FATAL_FAILURE(WriteTiff(Path("page.tif"), fine, orientation));
        WriteAll(Path("page.jpg"), WithExifOrientation(MagickFile(blocks, "JPEG"), orientation));
        const struct {
            const char *file;
            const Grid &stored;
        } files[] = {{"page.tif", fine}, {"page.jpg", blocks}};
        for (const auto &f : files) {
            SCOPED_TRACE(f.file);
            PageImage own, magick;
            ASSERT_NO_FATAL_FAILURE(LoadBothWays(Path(f.file), &own, &magick));
            EXPECT_EQ(GridOf(own), Upright(f.stored, orientation));
            EXPECT_EQ(GridOf(magick), Upright(f.stored, orientation));
        }
    }
}

TEST_F(OrientationAndResolution, EveryWayOfStatingAResolutionIsTakenAlike) {
    const Grid grid = Pattern(16, 8, 8, 9);
    /* JFIF's units and densities sit at bytes 13 to 17 of a file that starts with its APP0 */
    const auto jfif = [&](uint8_t unit, uint16_t x, uint16_t y) {
        std::vector<uint8_t> file = MagickFile(grid, "JPEG");
        EXPECT_EQ(std::string(file.begin() + 6, file.begin() + 10), "JFIF");
        file[13] = unit, file[14] = uint8_t(x >> 8), file[15] = uint8_t(x), file[16] = uint8_t(y >> 8),
        file[17] = uint8_t(y);
        return file;
    };
    /* a BMP's pixels per metre at bytes 38 and 42 */
    const auto bmp = [&](uint32_t x, uint32_t y) {
        std::vector<uint8_t> file = MagickFile(grid, "BMP3");
        for (int i = 0; i < 4; ++i)
            file[size_t(38 + i)] = uint8_t(x >> (8 * i)), file[size_t(42 + i)] = uint8_t(y >> (8 * i));
        return file;
    };
    const auto png = [&](const Bytes &phys) {
        Bytes rows(16 * 8);
        for (size_t k = 0; k < rows.size(); ++k) rows[k] = grid[k / 16][k % 16] ? 255 : 0;
        Bytes file = PngStart(16, 8, 8);
        if (!phys.empty()) file = file + PngChunk("pHYs", phys);
        return file + IdatChunks(Deflated(FilterRows(rows, 16, std::vector<uint8_t>(8, 0))), 1 << 16) +
               PngChunk("IEND", {});
    };
    const auto tiff = [&](uint16_t unit, float x, float y) {
        WriteTiff(Path("res.tif"), grid, 1, unit, x, y);
        return ReadAll(Path("res.tif"));
    };
    const struct {
        const char *what, *extension;
        std::function<std::vector<uint8_t>()> file;
        uint32_t dpiX, dpiY;
    } cases[] = {
        {"PNG, 11811 a metre", "png", [&] { return png(PhysData(11811, 11811, 1)); }, 300, 300},
        {"PNG, 11811 and 23622 a metre", "png", [&] { return png(PhysData(11811, 23622, 1)); }, 300, 600},
        {"PNG, a ratio without a unit", "png", [&] { return png(PhysData(2, 1, 0)); }, 0, 0},
        {"PNG, no pHYs", "png", [&] { return png({}); }, 0, 0},
        {"TIFF, 300 and 600 an inch", "tif", [&] { return tiff(RESUNIT_INCH, 300, 600); }, 300, 600},
        {"TIFF, 118.11 a centimetre", "tif", [&] { return tiff(RESUNIT_CENTIMETER, 118.11f, 118.11f); }, 300, 300},
        {"TIFF, no unit", "tif", [&] { return tiff(RESUNIT_NONE, 300, 300); }, 0, 0},
        {"TIFF, no resolution", "tif", [&] { return tiff(0, 0, 0); }, 0, 0},
        {"JPEG, 72 and 144 an inch", "jpg", [&] { return jfif(1, 72, 144); }, 72, 144},
        {"JPEG, 118 a centimetre", "jpg", [&] { return jfif(2, 118, 118); }, 300, 300},
        {"JPEG, a ratio without a unit", "jpg", [&] { return jfif(0, 1, 1); }, 0, 0},
        {"BMP, 11811 a metre", "bmp", [&] { return bmp(11811, 11811); }, 300, 300},
        {"BMP, 11811 and 0 a metre", "bmp", [&] { return bmp(11811, 0); }, 0, 0},
        {"PGM, which has no resolution", "pgm", [&] { return MagickFile(grid, "PGM"); }, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Path(std::string("res.") + c.extension);
        WriteAll(path, c.file());
        PageImage own, magick;
        ASSERT_NO_FATAL_FAILURE(LoadBothWays(path, &own, &magick));
        EXPECT_EQ(own.dpiX, c.dpiX);
        EXPECT_EQ(own.dpiY, c.dpiY);
        EXPECT_EQ(magick.dpiX, c.dpiX) << "GraphicsMagick";
        EXPECT_EQ(magick.dpiY, c.dpiY) << "GraphicsMagick";
        EXPECT_EQ(GridOf(own), grid) << "the pixels as stored";
        EXPECT_EQ(GridOf(magick), grid) << "the pixels as stored";
    }
}

} // namespace
} // namespace dw::test
