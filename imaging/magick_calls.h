/* The core's way to GraphicsMagick: each call loads dotweave-magick.so when first needed
 * (module_loader.h). When the module cannot be loaded, *error says what could not be done
 * and why, and the call fails as a failed decode or encode does. */
#ifndef DW_IMAGING_MAGICK_CALLS_H
#define DW_IMAGING_MAGICK_CALLS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "imaging/page_image.h"

namespace dw {

/* `what` names the images for the message of a missing module ("BMP images"); the others
 * leave the message of a missing module to their caller, which says what failed. */
LoadFailure MagickDecode(const uint8_t *data, size_t size, const std::string &hint, uint32_t index,
                         const std::string &what, PageImage *out, std::string *error);
bool MagickEncode(const PageImage &page, const std::string &magick, std::vector<uint8_t> *file, std::string *error);
/* The RGB picture as the image file at path, in the format of its extension, written beside
 * it and renamed when complete (support/output_file.h); "-" is standard output. */
bool MagickWriteRgb(const std::string &path, int32_t width, int32_t height, const uint8_t *rgb, std::string *error);

} // namespace dw

#endif
