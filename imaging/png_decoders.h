/* The two PNG decoders behind LoadPng: the plain one, for the grey scans most files are
 * (8 or 1 bits, not interlaced, no transparency), and libspng for every PNG. */
#ifndef DW_IMAGING_PNG_DECODERS_H
#define DW_IMAGING_PNG_DECODERS_H

#include <string>

#include "imaging/format_loaders.h"

namespace dw {

/* kElsewhere for a file that is not of its kind, or whose chunks libspng is to judge. */
FormatLoad LoadPlainPng(ImageBytes &bytes, PageImage *out, std::string *error);
FormatLoad LoadPngThroughSpng(ImageBytes &bytes, PageImage *out, std::string *error);

} // namespace dw

#endif
