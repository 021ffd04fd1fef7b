/* The decoders of the common scan formats, which fill the page straight from the file:
 * PNG (libspng), TIFF (libtiff), JPEG (libjpeg-turbo), PNM, and PDF pages rendered by
 * poppler. What they leave alone goes to GraphicsMagick (magick_calls.h). */
#ifndef DW_IMAGING_FORMAT_LOADERS_H
#define DW_IMAGING_FORMAT_LOADERS_H

#include <cstdint>
#include <string>

#include "imaging/image_bytes.h"
#include "imaging/page_image.h"

namespace dw {

enum class FormatLoad {
    kLoaded,
    kTooLarge,  /* over image_limits.h, from the header */
    kBroken,    /* the decoder failed on the data; *error says why */
    kElsewhere, /* a variant this decoder leaves to GraphicsMagick */
};

enum class FileFormat { kPng, kTiff, kJpeg, kPnm, kPdf, kOther };

/* From the file's first bytes. */
FileFormat SniffFormat(ImageBytes &bytes);

/* The largest number of pages taken from one file: the first so many are read. */
inline constexpr uint32_t kMaxPagesPerFile = 1000;
/* Pages are counted up to this many; a file of more counts one more than it. */
inline constexpr uint32_t kMaxPagesCounted = 100000;

FormatLoad LoadPng(ImageBytes &bytes, PageImage *out, std::string *error);
FormatLoad LoadJpeg(ImageBytes &bytes, PageImage *out, std::string *error);
FormatLoad LoadPnm(ImageBytes &bytes, PageImage *out, std::string *error);
/* Page `index` of a TIFF or PDF file. */
FormatLoad LoadTiff(ImageBytes &bytes, uint32_t index, PageImage *out, std::string *error);
FormatLoad LoadPdf(ImageBytes &bytes, uint32_t index, PageImage *out, std::string *error);
/* Their pages, kMaxPagesCounted + 1 for more than kMaxPagesCounted; false with *error for
 * a file that cannot be opened. */
bool CountTiffPages(ImageBytes &bytes, uint32_t *count, std::string *error);
bool CountPdfPages(ImageBytes &bytes, uint32_t *count, std::string *error);

/* The resolution PDF pages are rendered at. */
inline constexpr uint32_t kPdfRenderDpi = 600;

} // namespace dw

#endif
