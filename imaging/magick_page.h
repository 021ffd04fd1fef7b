/* Conversion between PageImage and GraphicsMagick images, for the file layer
 * and the print-scan channel. Magick++ throws; callers catch. */
#ifndef DW_IMAGING_MAGICK_PAGE_H
#define DW_IMAGING_MAGICK_PAGE_H

#include <string>

#include <Magick++.h>

#include "imaging/page_image.h"

namespace dw {

/* A grey or bilevel image holding the page's pixels and resolution. */
Magick::Image MagickFromPage(const PageImage &page);

/* Orients, flattens onto white and converts to a 1-bit page (bilevel images)
 * or an 8-bit grey page (everything else). False with *error when the image
 * is empty or over the limits of image_limits.h. */
bool PageFromMagick(Magick::Image &image, PageImage *out, std::string *error);

} // namespace dw

#endif
