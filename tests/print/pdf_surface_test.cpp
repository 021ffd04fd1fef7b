/*
 * Draws bitmaps on PageSurface documents and judges the files from outside. PDF pages are rendered
 * by pdftoppm at the print resolution, read back as PGM and compared dot by dot with the source
 * bitmap; PostScript is checked by its text. Bitmaps reach a page through PrintGrid or
 * PlaceBitmap, and Finish has to succeed before the file is read. The last tests cover documents
 * that cannot be made or written, and a printer that does not exist.
 */
#include "dotweave/writer.h"
#include "print/cups_connection.h"
#include "print/cups_print.h"
#include "print/pdf_surface.h"
#include "test_bitmap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace dw {
namespace {

using test::TestBitmap;

/* A fresh directory for one test's files, removed with everything in it afterwards. */
class TempDirectory {
public:
    TempDirectory() {
        // mkdtemp replaces the X's in place, so the pattern has to be a writable string. If it
        // fails the path stays empty, which each test asserts against before using it.
        std::string pattern = ::testing::TempDir() + "dwprintXXXXXX";
        // The closing slash lets tests append a bare file name.
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern + "/";
    }
    ~TempDirectory() {
        // Also runs when a failed ASSERT returns early from the test; the check keeps remove_all
        // away from an empty path.
        if (!path_.empty()) std::filesystem::remove_all(path_);
    }
    const std::string &path() const { return path_; }

private:
    std::string path_;
};

std::string ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string, which ReadPgm then turns into an
    // empty image.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct GreyImage {
    int width = 0, height = 0;
    std::string pixels;
};

/* A binary PGM as pdftoppm writes it: "P5", width, height, 255, then one byte a pixel. */
GreyImage ReadPgm(const std::string &path) {
    std::istringstream in(ReadFile(path));
    std::string magic;
    int maxValue = 0;
    GreyImage image;
    in >> magic >> image.width >> image.height >> maxValue;
    // Drops the one whitespace byte that ends the header. No more may be skipped, since a pixel
    // can have the value of a whitespace character.
    in.get();
    image.pixels.assign(std::istreambuf_iterator<char>(in), {});
    // A bad file gives a 0 x 0 image, so the callers' size checks fail before a pixel is indexed.
    if (magic != "P5" || maxValue != 255 || image.pixels.size() != size_t(image.width) * image.height) return {};
    return image;
}

struct PageCase {
    Paper paper;
    uint16_t dpi, left, top;
    int32_t width, height, cell;
    int32_t horzRes, vertRes;
};

// GoogleTest finds this by argument type and uses it to describe the case in failure messages.
void PrintTo(const PageCase &c, std::ostream *os) {
    *os << (c.paper == Paper::A4 ? "A4" : "Letter") << " " << c.dpi << " dpi, at (" << c.left << ", " << c.top
        << ")/100 in, " << c.width << " x " << c.height;
}

class PdfPageTest : public ::testing::TestWithParam<PageCase> {};

/* The PDF, rendered back at the print resolution, holds the bitmap dot for dot at
 * (printLeft, printTop), in pure black and white, with white all around it. */
TEST_P(PdfPageTest, RendersBackDotForDot) {
    const PageCase c = GetParam();
    const TempDirectory temp;
    const std::string &dir = temp.path();
    ASSERT_FALSE(dir.empty());
    const std::string pdf = dir + "page.pdf";
    const TestBitmap bm(c.width, c.height, c.cell, c.width);

    PageSurface page(pdf, PageFormat::Pdf, c.paper, c.dpi, c.dpi);
    ASSERT_TRUE(page.ok()) << page.error();
    EXPECT_EQ(page.surface()->horzRes, c.horzRes);
    EXPECT_EQ(page.surface()->vertRes, c.vertRes);
    // Zeroed, so the progress callback stays null and the page is drawn without one.
    GridParams p{};
    p.printResolutionX = p.printResolutionY = c.dpi;
    p.printLeft = c.left;
    p.printTop = c.top;
    ASSERT_EQ(PrintGrid(&p, page.surface(), &bm.bitmap), DW_OK);
    ASSERT_TRUE(page.Finish()) << page.error();

    // Multiplying before dividing keeps the fraction until the end: 33 at 600 dpi is 19800 / 100 =
    // 198 dots. The margin adds a white frame to the crop, so that a dot spilled beside the bitmap
    // is seen. A new case needs x and y of at least 4, or the crop would start off the page.
    const int32_t x = c.left * c.dpi / 100, y = c.top * c.dpi / 100, margin = 4;
    // -gray makes the output a PGM, and -singlefile leaves out the page number, so the name is
    // exactly render.pgm.
    const std::string command = "pdftoppm -r " + std::to_string(c.dpi) + " -gray -singlefile -x " +
                                std::to_string(x - margin) + " -y " + std::to_string(y - margin) + " -W " +
                                std::to_string(c.width + 2 * margin) + " -H " +
                                std::to_string(c.height + 2 * margin) + " " + pdf + " " + dir + "render";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const GreyImage image = ReadPgm(dir + "render.pgm");
    ASSERT_EQ(image.width, c.width + 2 * margin);
    ASSERT_EQ(image.height, c.height + 2 * margin);

    // Mismatches are counted and checked once; an expectation for each dot could print hundreds of
    // thousands of failures for one shifted page.
    int64_t wrong = 0;
    for (int32_t ry = 0; ry < image.height; ++ry)
        for (int32_t rx = 0; rx < image.width; ++rx) {
            const int32_t bx = rx - margin, by = ry - margin;
            // Tested first below, so IsWhite is asked only about dots the bitmap has.
            const bool inside = bx >= 0 && bx < c.width && by >= 0 && by < c.height;
            // Only 0 and 255 are accepted, so a grey dot from smoothing or scaling counts as
            // wrong.
            const uint8_t expected = !inside || bm.IsWhite(bx, by) ? 255 : 0;
            // Where char is signed, a white 255 would read as -1 without the cast.
            wrong += static_cast<uint8_t>(image.pixels[size_t(ry) * image.width + rx]) != expected;
        }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Pages, PdfPageTest,
                         ::testing::Values(PageCase{Paper::A4, 600, 50, 30, 969, 600, 1, 4960, 7015}, /* two bands */
                                           PageCase{Paper::A4, 600, 33, 117, 230, 145, 2, 4960, 7015},
                                           PageCase{Paper::Letter, 300, 125, 210, 257, 131, 1, 2550, 3300},
                                           PageCase{Paper::Letter, 1200, 7, 3, 2601, 61, 1, 10200,
                                                    13200}), /* 26 bands */
                         [](const ::testing::TestParamInfo<PageCase> &info) {
                             // Builds names such as A4_600dpi_969x600. GoogleTest allows only
                             // letters, digits and underscores here, and each name must be unique.
                             const PageCase &c = info.param;
                             return std::string(c.paper == Paper::A4 ? "A4" : "Letter") + "_" +
                                    std::to_string(c.dpi) + "dpi_" + std::to_string(c.width) + "x" +
                                    std::to_string(c.height);
                         });

/* Whole bitmaps placed on pages of their own render back dot for dot where they were
 * placed, each on its page, with white all around. */
TEST(PdfPages, PlacedBitmapsRenderBackOnTheirPages) {
    const TempDirectory temp;
    const std::string &dir = temp.path();
    ASSERT_FALSE(dir.empty());
    const TestBitmap first(301, 97, 1, 5), second(64, 200, 3, 6);
    // These positions are already dots at 600 dpi and go into the crop unscaled, unlike left and
    // top in PageCase.
    const struct {
        const TestBitmap *bitmap;
        int32_t x, y;
    } placed[] = {{&first, 120, 75}, {&second, 2001, 3333}};
    PageSurface pages(dir + "pages.pdf", PageFormat::Pdf, Paper::A4, 600, 600);
    ASSERT_TRUE(pages.ok()) << pages.error();
    for (const auto &p : placed) {
        ASSERT_TRUE(pages.PlaceBitmap(p.bitmap->bitmap, p.x, p.y)) << pages.error();
        // Ends the page after each bitmap, so the next one starts on a new sheet. Finish must not
        // add an empty page after the last, which the render of page 3 below checks.
        ASSERT_TRUE(pages.EndPage()) << pages.error();
    }
    ASSERT_TRUE(pages.Finish()) << pages.error();

    const int32_t margin = 4;
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(page);
        // pdftoppm counts pages from 1, the array from 0.
        const auto &p = placed[page - 1];
        const MonoBitmap &bm = p.bitmap->bitmap;
        const std::string command = "pdftoppm -r 600 -gray -singlefile -f " + std::to_string(page) + " -l " +
                                    std::to_string(page) + " -x " + std::to_string(p.x - margin) + " -y " +
                                    std::to_string(p.y - margin) + " -W " + std::to_string(bm.width + 2 * margin) +
                                    " -H " + std::to_string(bm.height + 2 * margin) + " " + dir + "pages.pdf " + dir +
                                    "render";
        // Both rounds write the same render.pgm, so a failed run has to stop here or the first
        // page's picture would be judged again.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const GreyImage image = ReadPgm(dir + "render.pgm");
        ASSERT_EQ(image.width, bm.width + 2 * margin);
        int64_t wrong = 0;
        for (int32_t ry = 0; ry < image.height; ++ry)
            for (int32_t rx = 0; rx < image.width; ++rx) {
                const int32_t bx = rx - margin, by = ry - margin;
                const bool inside = bx >= 0 && bx < bm.width && by >= 0 && by < bm.height;
                const uint8_t expected = !inside || p.bitmap->IsWhite(bx, by) ? 255 : 0;
                wrong += static_cast<uint8_t>(image.pixels[size_t(ry) * image.width + rx]) != expected;
            }
        EXPECT_EQ(wrong, 0);
    }
    /* two pages, no more */
    EXPECT_NE(std::system(("pdftoppm -r 10 -f 3 -l 3 " + dir + "pages.pdf " + dir + "third 2>/dev/null").c_str()), 0);
}

TEST(PostScriptPage, IsAPageOfTheSheetSizeWithAnImageMask) {
    const TempDirectory temp;
    const std::string &dir = temp.path();
    ASSERT_FALSE(dir.empty());
    const TestBitmap bm(120, 80, 2, 9);
    PageSurface page(dir + "page.ps", PageFormat::PostScript, Paper::Letter, 600, 600);
    ASSERT_TRUE(page.ok()) << page.error();
    GridParams p{};
    p.printResolutionX = p.printResolutionY = 600;
    ASSERT_EQ(PrintGrid(&p, page.surface(), &bm.bitmap), DW_OK);
    ASSERT_TRUE(page.Finish()) << page.error();
    const std::string ps = ReadFile(dir + "page.ps");
    // rfind from position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(ps.rfind("%!PS-Adobe-3.0", 0), 0u);
    // The sheet is given in points, 72 to the inch: 8.5 * 72 = 612 and 11 * 72 = 792.
    EXPECT_NE(ps.find("%%DocumentMedia: Letter 612 792"), std::string::npos);
    EXPECT_NE(ps.find("imagemask"), std::string::npos);
}

TEST(PdfPage, UnusableDocumentSaysWhy) {
    PageSurface unwritable("/nonexistent-directory/page.pdf", PageFormat::Pdf, Paper::A4, 600, 600);
    EXPECT_FALSE(unwritable.ok());
    EXPECT_EQ(unwritable.error(), "cannot create /nonexistent-directory/page.pdf: No such file or directory");
    // surface() still returns a surface after a failure, but one without a transfer function, for
    // which PrintGrid reports DW_ERR_DRAWING.
    EXPECT_EQ(unwritable.surface()->blitRows, nullptr);
    EXPECT_FALSE(unwritable.Finish());

    const TempDirectory temp;
    // Only the horizontal resolution is zero, so one bad axis is enough to refuse the document.
    PageSurface noResolution(temp.path() + "zero.pdf", PageFormat::Pdf, Paper::A4, 0, 600);
    EXPECT_FALSE(noResolution.ok());

    /* a device that takes no bytes: the write fails, and says so in words */
    PageSurface full("/dev/full", PageFormat::PostScript, Paper::A4, 600, 600);
    // Opening /dev/full works and only writing to it fails, so the error cannot show before
    // Finish.
    ASSERT_TRUE(full.ok()) << full.error();
    EXPECT_FALSE(full.Finish());
    EXPECT_EQ(full.error(), "cannot write /dev/full: No space left on device");

    PageSurface twice(temp.path() + "twice.pdf", PageFormat::Pdf, Paper::A4, 600, 600);
    // A document with nothing drawn on it may be finished, but only once: the second call fails
    // and also turns ok() false.
    EXPECT_TRUE(twice.Finish());
    EXPECT_FALSE(twice.Finish());
    EXPECT_FALSE(twice.ok());
}

TEST(CupsPrint, UnknownPrinterIsAClearError) {
    CupsConnection connection(5);
    const CupsQueue queue(connection, "dotweave-no-such-printer");
    EXPECT_FALSE(queue.ok());
    /* the machine's own server, if one runs, does not know the printer; else it is named */
    EXPECT_TRUE(queue.error().find("\"dotweave-no-such-printer\"") != std::string::npos ||
                queue.error().find("cannot reach the CUPS server at ") == 0)
        << queue.error();
}

} // namespace
} // namespace dw
