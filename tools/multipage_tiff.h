#pragma once
/* One TIFF file of several 1-bit pages (CCITT Group 4, the resolution stored), one a part. */
#include "dotweave/dotweave.h"

#include <string>
#include <vector>

namespace dw::cli {

/* Writes the pages in order; false with *error when the file could not be written (then
 * nothing is left at path). */
bool WriteMultiPageTiff(const std::string &path, const std::vector<const MonoBitmap *> &pages, uint16_t dpiX,
                        uint16_t dpiY, std::string *error);

} // namespace dw::cli
