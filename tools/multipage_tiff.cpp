/*
 * Writes bitmaps as the successive directories of one TIFF file through libtiff.
 * WriteMultiPageTiff opens the file, has WritePage add each page until one fails, and removes the
 * file again after a failure.
 */
#include "tools/multipage_tiff.h"

#include <cstdio>
#include <tiffio.h>

namespace dw::cli {
namespace {

bool WritePage(TIFF *tiff, const MonoBitmap &page, uint16_t number, uint16_t count, uint16_t dpiX, uint16_t dpiY) {
    TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(page.width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(page.height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    /* the bitmap's 1 is white */
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    TIFFSetField(tiff, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // The whole page is one strip, so the Group 4 data runs from the first row to the last without
    // a restart.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(page.height));
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, float(dpiX));
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, float(dpiY));
    TIFFSetField(tiff, TIFFTAG_PAGENUMBER, number, count);
    for (int32_t y = 0; y < page.height; ++y)
        if (TIFFWriteScanline(tiff, page.bits + ptrdiff_t(y) * page.bytesPerLine, uint32_t(y), 0) < 0) return false;
    // Closes this page's directory; the tags set after it belong to the next page.
    return TIFFWriteDirectory(tiff) == 1;
}

} // namespace

bool WriteMultiPageTiff(const std::string &path, const std::vector<const MonoBitmap *> &pages, uint16_t dpiX,
                        uint16_t dpiY, std::string *error) {
    // These handlers are process-wide and stay off after the return; libtiff would otherwise print
    // its own messages beside the one in *error.
    TIFFSetWarningHandler(nullptr);
    TIFFSetErrorHandler(nullptr);
    TIFF *tiff = TIFFOpen(path.c_str(), "w");
    if (!tiff) return *error = "cannot create " + path, false;
    bool ok = true;
    for (size_t k = 0; ok && k < pages.size(); ++k)
        ok = WritePage(tiff, *pages[k], uint16_t(k), uint16_t(pages.size()), dpiX, dpiY);
    // TIFFClose returns nothing, so the flush is the last point where a failed write can still be
    // noticed.
    ok = ok && TIFFFlush(tiff) == 1;
    TIFFClose(tiff);
    if (!ok) {
        std::remove(path.c_str());
        *error = "cannot write " + path;
    }
    return ok;
}

} // namespace dw::cli
