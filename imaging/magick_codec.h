/* Reading and writing image files through GraphicsMagick, as dotweave-magick.so offers
 * them (magick_module.h). Nothing here throws. */
#ifndef DW_IMAGING_MAGICK_CODEC_H
#define DW_IMAGING_MAGICK_CODEC_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "imaging/page_image.h"

namespace dw {

LoadFailure DecodeWithMagick(const uint8_t *data, size_t size, const std::string &hint, uint32_t index,
                             PageImage *out, std::string *error);
bool EncodeWithMagick(const PageImage &page, const std::string &magick, std::vector<uint8_t> *file,
                      std::string *error);
bool WriteRgbWithMagick(const std::string &path, int32_t width, int32_t height, const uint8_t *rgb,
                        std::string *error);

} // namespace dw

#endif
