/* TIFF files of one or more pages through libtiff: CCITT Group 4 for a 1-bit page, LZW
 * for a grey one, each page's resolution and number stored. */
#ifndef DW_IMAGING_TIFF_PAGES_H
#define DW_IMAGING_TIFF_PAGES_H

#include <cstdint>
#include <string>
#include <vector>

#include "imaging/page_image.h"

namespace dw {

/* The file's bytes for the pages, in order; false with *error for a page that is not a
 * 1-bit or 8-bit page of its geometry, or when libtiff fails. */
bool EncodeTiffPages(const std::vector<const PageImage *> &pages, std::vector<uint8_t> *file, std::string *error);

} // namespace dw

#endif
