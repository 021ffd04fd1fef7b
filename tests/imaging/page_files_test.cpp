/* Files of several pages: every image of a TIFF and every page of a PDF is a page of its
 * own, loaded by its number; a file of one image has one page. */
#include <cairo-pdf.h>
#include <cairo.h>

#include <list>

#include <Magick++.h>

#include "imaging/magick_init.h"
#include "imaging_fixture.h"

namespace dw::test {
namespace {

using PageFiles = ImagingTest;

/* Page k of the TIFF: white with a dark square at (4k, 3k); G4, LZW grey and LZW colour. */
Magick::Image TiffPage(unsigned k) {
    Magick::Image image(Magick::Geometry(40, 30), Magick::Color("white"));
    // Pixels are set one by one below, so the image must own its data and hold a colour for each
    // pixel, not palette indexes.
    image.modifyImage();
    image.classType(Magick::DirectClass);
    // The square is 5 x 5: page 1 has it at x 4 to 8 and y 3 to 7, page 2 at x 8 to 12 and y 6 to
    // 10. Neighbours share only a corner pixel, so the centres tested later stay clear of each
    // other.
    for (unsigned y = 3 * k; y < 3 * k + 5; ++y)
        for (unsigned x = 4 * k; x < 4 * k + 5; ++x)
            image.pixelColor(x, y, Magick::Color(k == 2 ? "#102030" : "black"));
    // Group 4 codes only 1-bit images, so the type goes with the compression.
    if (k == 0) {
        image.type(Magick::BilevelType);
        image.compressType(Magick::Group4Compression);
    } else {
        image.type(k == 1 ? Magick::GrayscaleType : Magick::TrueColorType);
        image.compressType(Magick::LZWCompression);
    }
    image.magick("TIFF");
    return image;
}

TEST_F(PageFiles, EveryImageOfATiffIsAPage) {
    EnsureMagick();
    std::list<Magick::Image> pages;
    for (unsigned k = 0; k < 3; ++k) pages.push_back(TiffPage(k));
    // The last argument joins the images into one file instead of writing a file for each.
    Magick::writeImages(pages.begin(), pages.end(), Path("three.tif"), true);

    uint32_t count = 0;
    std::string error;
    ASSERT_TRUE(CountPageImages(Path("three.tif"), &count, &error)) << error;
    ASSERT_EQ(count, 3u);
    for (uint32_t k = 0; k < 3; ++k) {
        PageImage page, magick;
        ASSERT_TRUE(LoadPageImageAt(Path("three.tif"), k, &page, &error)) << k << ": " << error;
        ASSERT_TRUE(LoadPageImageThroughMagick(Path("three.tif"), k, &magick, &error)) << k << ": " << error;
        EXPECT_EQ(page.bitsPerPixel, magick.bitsPerPixel) << k;
        EXPECT_EQ(page.pixels, magick.pixels) << k;
        for (uint32_t other = 0; other < 3; ++other) /* the square of this page only */
            EXPECT_EQ(GreyAt(page, 4 * other + 2, 3 * other + 2) < 128, other == k) << k << " " << other;
    }
    PageImage past;
    LoadFailure failure = LoadFailure::kNone;
    // Numbers start at 0, so 3 is the first past the end; it fails and leaves the page empty.
    EXPECT_FALSE(LoadPageImageAt(Path("three.tif"), 3, &past, &error, &failure));
    EXPECT_EQ(failure, LoadFailure::kNotImage);
    EXPECT_EQ(past.width, 0);
}

TEST_F(PageFiles, EveryPageOfAPdfIsRenderedAt600Dpi) {
    /* Two pages of 1 x 0.5 inch; page k has a black square of 0.1 inch at (0.2 + 0.5k, 0.1). */
    cairo_surface_t *surface = cairo_pdf_surface_create(Path("two.pdf").c_str(), 72, 36);
    cairo_t *cr = cairo_create(surface);
    for (int k = 0; k < 2; ++k) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        // Cairo counts in points, 72 to the inch: 0.2 inch is 14.4, 0.5 inch is 36 and 0.1 inch is
        // 7.2, so the second page's square starts at 50.4.
        cairo_rectangle(cr, 14.4 + 36 * k, 7.2, 7.2, 7.2);
        cairo_fill(cr);
        // This ends the page and clears it, so the first square is not carried over to the second
        // page.
        cairo_show_page(cr);
    }
    // The context holds a reference to the surface; the PDF is finished only when both are
    // released, and must be before it is read.
    cairo_destroy(cr);
    cairo_surface_destroy(surface);

    uint32_t count = 0;
    std::string error;
    ASSERT_TRUE(CountPageImages(Path("two.pdf"), &count, &error)) << error;
    ASSERT_EQ(count, 2u);
    for (uint32_t k = 0; k < 2; ++k) {
        PageImage page;
        ASSERT_TRUE(LoadPageImageAt(Path("two.pdf"), k, &page, &error)) << error;
        EXPECT_EQ(page.width, 600);
        EXPECT_EQ(page.height, 300);
        EXPECT_EQ(page.dpiX, 600u);
        EXPECT_EQ(page.dpiY, 600u);
        // At 600 dpi the square starts at 120 + 300k and is 60 pixels wide, so 30 more is its
        // centre; row 90 is likewise 60 + 30.
        const int x = 120 + 300 * int(k) + 30;
        EXPECT_EQ(GreyAt(page, x, 90), 0) << k;
        // 420 - 300k swaps the two places: page 0 is probed at x = 450 and page 1 at x = 150.
        EXPECT_EQ(GreyAt(page, 420 - 300 * int(k) + 30, 90), 255) << "the other page's square, " << k;
        EXPECT_EQ(GreyAt(page, 10, 10), 255) << k;
    }
    PageImage page;
    EXPECT_FALSE(LoadPageImageAt(Path("two.pdf"), 2, &page, &error));
    EXPECT_FALSE(LoadPageImageThroughMagick(Path("two.pdf"), 0, &page, &error)) << "no PDF but through poppler";
}

TEST_F(PageFiles, OtherFilesHaveOnePage) {
    const OwnedMono mono = RandomMono(9, 3, 5);
    std::string error;
    uint32_t count = 0;
    for (const char *name : {"one.png", "one.pbm", "one.tif"}) {
        ASSERT_TRUE(SaveMonoBitmap(Path(name), mono.bitmap, 0, 0, &error)) << error;
        ASSERT_TRUE(CountPageImages(Path(name), &count, &error)) << name << ": " << error;
        EXPECT_EQ(count, 1u) << name;
    }
    LoadFailure failure = LoadFailure::kNone;
    // A file that cannot be opened is kUnreadable, while the broken PDF below can be read but not
    // decoded, which is kNotImage.
    EXPECT_FALSE(CountPageImages(Path("missing.tif"), &count, &error, &failure));
    EXPECT_EQ(failure, LoadFailure::kUnreadable);
    WriteAll(Path("broken.pdf"), {'%', 'P', 'D', 'F', '-', '1', '.', '4', '\n', 'x'});
    EXPECT_FALSE(CountPageImages(Path("broken.pdf"), &count, &error, &failure));
    EXPECT_EQ(failure, LoadFailure::kNotImage);
    EXPECT_NE(error.find("broken.pdf"), std::string::npos) << error;
}

} // namespace
} // namespace dw::test
