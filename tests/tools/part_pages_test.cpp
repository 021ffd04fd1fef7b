/* The parts of a document as they are printed: several symbols on a sheet, each dot for dot
 * where the layout says, with a quiet zone round its frame and its caption below; the same
 * parts as images with their captions and as one multi-page TIFF. */
#include "imaging/page_image.h"
#include "tests/support/grey_at.h"
#include "tests/support/random_bytes.h"
#include "tests/tools/json_field.h"
#include "tests/tools/tool_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <tiffio.h>

namespace {

using dw::test::GreyAt;
using dw::test::JsonNumbers;

constexpr int kMargin = 14;    /* the white part of a symbol bitmap's margin */
constexpr int kQuiet300 = 54;  /* quiet zone at 300 dpi print and scan */
constexpr int kQuiet600 = 108; /* at 600 dpi print, 300 dpi scan */

class PartPages : public dw::test::ToolFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ToolFixture::SetUp());
        mkdir((dir + "/out").c_str(), 0700);
    }
    dw::PageImage Load(const std::string &name) {
        dw::PageImage page;
        std::string error;
        EXPECT_TRUE(dw::LoadPageImage(dir + "/" + name, &page, &error)) << error;
        return page;
    }
    /* Pixels of `page` in the rectangle that are not white (grey 128 and below). */
    static int InkIn(const dw::PageImage &page, int x0, int y0, int x1, int y1) {
        int ink = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) ink += GreyAt(page, x, y) <= 128;
        return ink;
    }
};

TEST_F(PartPages, SeveralPartsShareASheetDotForDotAndReadBack) {
    const auto document = Write("doc.bin", dw::test::RandomBytes(30000, 31));
    const std::string options = " -c 16 -p 300";
    ASSERT_EQ(Run(Tool() + " encode doc.bin -o doc.pdf" + options + " --json > pdf.json"), 0);
    ASSERT_EQ(Run(Tool() + " encode doc.bin -o part.png" + options), 0);
    const std::string json = Text("pdf.json");
    const long parts = dw::test::JsonNumber(json, "parts");
    const auto pages = JsonNumbers(json, "page"), xs = JsonNumbers(json, "x"), ys = JsonNumbers(json, "y");
    const auto widths = JsonNumbers(json, "width"), heights = JsonNumbers(json, "height");
    ASSERT_GE(parts, 3) << json;
    ASSERT_EQ(long(pages.size()), parts) << json;
    EXPECT_EQ(dw::test::JsonNumber(json, "pages"), 1) << "every part on the one sheet: " << json;

    ASSERT_EQ(Run("pdftoppm -r 300 -gray doc.pdf page"), 0);
    ASSERT_EQ(Run("pdftotext doc.pdf doc.txt"), 0);
    const dw::PageImage sheet = Load("page-1.pgm");
    ASSERT_GE(sheet.width, 2480) << "A4 at 300 dpi";
    std::string crops;
    for (long k = 0; k < parts; ++k) {
        const int x = int(xs[size_t(k)]), y = int(ys[size_t(k)]), w = int(widths[size_t(k)]),
                  h = int(heights[size_t(k)]);
        /* the image part's top rows are the symbol bitmap, which the sheet holds dot for dot */
        const dw::PageImage image = Load("part-" + std::to_string(k + 1) + ".png");
        ASSERT_EQ(image.width, w);
        ASSERT_GT(image.height, h);
        int differences = 0;
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c)
                differences += (GreyAt(sheet, x + c, y + r) > 127) != (GreyAt(image, c, r) > 127);
        EXPECT_EQ(differences, 0) << "part " << k + 1;
        /* nothing but white within the quiet zone round the frame */
        const int fx0 = x + kMargin, fy0 = y + kMargin, fx1 = x + w - kMargin, fy1 = y + h - kMargin;
        EXPECT_EQ(InkIn(sheet, fx0 - kQuiet300, fy0 - kQuiet300, fx0, fy1 + kQuiet300), 0) << "left of " << k + 1;
        EXPECT_EQ(InkIn(sheet, fx1, fy0 - kQuiet300, fx1 + kQuiet300, fy1 + kQuiet300), 0) << "right of " << k + 1;
        EXPECT_EQ(InkIn(sheet, fx0, fy1, fx1, fy1 + kQuiet300), 0) << "below " << k + 1;
        EXPECT_GT(InkIn(sheet, fx0, fy1 + kQuiet300, fx1, fy1 + kQuiet300 + 40), 50) << "the caption of " << k + 1;
        EXPECT_NE(Text("doc.txt").find("doc.bin - part " + std::to_string(k + 1) + " of " + std::to_string(parts) +
                                       " - "),
                  std::string::npos)
            << Text("doc.txt");
        /* the slot with its caption, as a person would cut it out, through the channel */
        const std::string crop = "slot-" + std::to_string(k + 1);
        const int cx = fx0 - kQuiet300 / 2, cy = fy0 - kQuiet300 / 2;
        const int cw = fx1 - fx0 + kQuiet300, ch = fy1 + kQuiet300 + 40 + kQuiet300 / 2 - cy;
        ASSERT_EQ(Run("gm convert page-1.pgm -crop " + std::to_string(cw) + "x" + std::to_string(ch) + "+" +
                      std::to_string(cx) + "+" + std::to_string(cy) + " +repage -threshold 50% -monochrome " + crop +
                      ".pbm"),
                  0);
        ASSERT_EQ(Run(Channel() + " " + crop + ".pbm " + crop + ".png -s mild -p 300 -S " + std::to_string(k + 1)),
                  0);
        crops = " " + crop + ".png" + crops; /* last part first */
    }
    ASSERT_EQ(Run(Tool() + " decode" + crops + " -o out"), 0);
    EXPECT_EQ(Read("out/doc.bin"), document);
}

TEST_F(PartPages, ImagePartsAndTiffPagesCarryCaptionsBelowAQuietZone) {
    const auto document = Write("doc.bin", dw::test::RandomBytes(10000, 11));
    const std::string sheet = " --left 300 --top 450";
    ASSERT_EQ(Run(Tool() + " encode doc.bin -o doc.png" + sheet + " --json > png.json"), 0);
    ASSERT_EQ(Run(Tool() + " encode doc.bin -o doc.tif" + sheet), 0);
    const long parts = dw::test::JsonNumber(Text("png.json"), "parts");
    ASSERT_EQ(parts, 3) << Text("png.json");
    EXPECT_FALSE(Exists("doc-1.tif")) << "one file for every part";

    TIFF *tiff = TIFFOpen((dir + "/doc.tif").c_str(), "r");
    ASSERT_NE(tiff, nullptr);
    EXPECT_EQ(TIFFNumberOfDirectories(tiff), tdir_t(parts));
    uint16_t bits = 0, compression = 0, number = 0, count = 0;
    float xres = 0;
    TIFFGetField(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetField(tiff, TIFFTAG_COMPRESSION, &compression);
    TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &xres);
    TIFFGetField(tiff, TIFFTAG_PAGENUMBER, &number, &count);
    TIFFClose(tiff);
    EXPECT_EQ(bits, 1);
    EXPECT_EQ(compression, COMPRESSION_CCITTFAX4);
    EXPECT_EQ(xres, 600.0f);
    EXPECT_EQ(count, parts);

    std::string pages;
    for (long k = 0; k < parts; ++k) {
        const std::string n = std::to_string(k + 1);
        ASSERT_EQ(Run("gm convert 'doc.tif[" + std::to_string(k) + "]' tiff-" + n + ".png"), 0);
        const dw::PageImage png = Load("doc-" + n + ".png"), page = Load("tiff-" + n + ".png");
        ASSERT_EQ(page.width, png.width);
        ASSERT_EQ(page.height, png.height);
        EXPECT_EQ(page.pixels, png.pixels) << "TIFF page " << n << " is image " << n;
        /* the frame's bottom line, the lowest row black across the frame */
        int frame = png.height - 1;
        while (frame > 0 && InkIn(png, kMargin, frame, png.width - kMargin, frame + 1) < png.width - 2 * kMargin)
            --frame;
        ASSERT_GT(frame, png.height / 2) << n;
        EXPECT_EQ(InkIn(png, 0, frame + 1, png.width, frame + 1 + kQuiet600), 0) << "quiet below the frame of " << n;
        EXPECT_GT(InkIn(png, 0, frame + 1 + kQuiet600, png.width, png.height), 100) << "the caption of " << n;
        EXPECT_EQ(InkIn(png, 0, png.height - kMargin, png.width, png.height), 0) << "a white margin below " << n;
        pages = " tiff-" + n + ".png" + pages;
    }
    ASSERT_EQ(Run(Tool() + " decode" + pages + " -o out"), 0);
    EXPECT_EQ(Read("out/doc.bin"), document);
}

} // namespace
