/* Page images in files: loading PNG, TIFF, JPEG and PNM with their own decoders, PDF
 * pages through poppler and any other format GraphicsMagick identifies into the 1-bit or
 * 8-bit form the reader takes, and saving symbol bitmaps and pages. */
#ifndef DW_IMAGING_PAGE_IMAGE_H
#define DW_IMAGING_PAGE_IMAGE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dotweave/dotweave.h"

namespace dw {

/* One page, rows top first. 1 bit per pixel: most significant bit first,
 * 0 = black, 1 = white (as in MonoBitmap), fill bits at the end of a row are 1.
 * 8 bits per pixel: grey, 0 = black, 255 = white. */
struct PageImage {
    int32_t width = 0, height = 0;
    int32_t bitsPerPixel = 8;    /* 1 or 8 */
    int32_t bytesPerLine = 0;    /* (width + 7) / 8 or width; rows lie that far apart */
    uint32_t dpiX = 0, dpiY = 0; /* 0 when the file stores no resolution */
    std::vector<uint8_t> pixels; /* bytesPerLine * height bytes */
};

/* A white page of the given geometry (1 or 8 bits per pixel). */
PageImage BlankPage(int32_t width, int32_t height, int32_t bitsPerPixel);

/* A copy of a 1-bit bitmap as a page of the given resolution. */
PageImage PageOfBitmap(const MonoBitmap &bitmap, uint32_t dpiX, uint32_t dpiY);

/* Why an image was not loaded. */
enum class LoadFailure {
    kNone,
    kUnreadable, /* the file could not be opened or read */
    kNotImage,   /* empty, or no format could decode it */
    kTooLarge,   /* over the limits of image_limits.h, refused from its header */
};

/* Loads the first image of a file; "-" reads standard input. A bilevel file
 * stays 1-bit whatever its palette order, anything else becomes 8-bit grey.
 * The file's orientation is applied so that row 0 is the top of the page.
 * On failure returns false, says why in *error and, when given, in *failure. A PDF is
 * rendered from a file only (LoadPageImageAt), never from memory. */
bool LoadPageImage(const std::string &path, PageImage *out, std::string *error, LoadFailure *failure = nullptr);
bool LoadPageImageFromMemory(const uint8_t *data, size_t size, PageImage *out, std::string *error,
                             LoadFailure *failure = nullptr);

/* The pages of a file: every image of a TIFF, every page of a PDF (rendered at 600 dpi),
 * the first image of any other file; kMaxPagesCounted + 1 (format_loaders.h) for more than
 * that many. Readers take the first kMaxPagesPerFile. Standard input ("-") is read once and gives its
 * first page. On failure returns false as LoadPageImage does. */
bool CountPageImages(const std::string &path, uint32_t *count, std::string *error, LoadFailure *failure = nullptr);
/* Page `index` (from 0) of a file, as LoadPageImage loads the first. */
bool LoadPageImageAt(const std::string &path, uint32_t index, PageImage *out, std::string *error,
                     LoadFailure *failure = nullptr);
/* The same through GraphicsMagick only, the one decoder of every format before the
 * formats' own: for comparing the two, and for benchmarks. No PDF. */
bool LoadPageImageThroughMagick(const std::string &path, uint32_t index, PageImage *out, std::string *error,
                                LoadFailure *failure = nullptr);

/* Saves a symbol bitmap as a 1-bit file, the format chosen by the extension:
 * .png, .tif/.tiff (CCITT Group 4), .bmp, .pcx, .pbm; "-" writes PNG to
 * standard output. The resolution goes into the file where the format has room. */
bool SaveMonoBitmap(const std::string &path, const MonoBitmap &bitmap, uint32_t dpiX, uint32_t dpiY,
                    std::string *error);
/* The bytes SaveMonoBitmap would write to path, into *file. */
bool EncodeMonoBitmap(const std::string &path, const MonoBitmap &bitmap, uint32_t dpiX, uint32_t dpiY,
                      std::vector<uint8_t> *file, std::string *error);

/* Saves a 1-bit or 8-bit page: .png, .tif/.tiff, .bmp, .pcx, .pgm, .pbm (1-bit
 * pages only), .jpg/.jpeg (8-bit pages only); "-" writes PNG to standard output. */
bool SavePageImage(const std::string &path, const PageImage &page, std::string *error);

} // namespace dw

#endif
