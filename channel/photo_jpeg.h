/* The phone's file: an RGB JPEG with 4:2:0 chroma and the 72 dpi that phones write into
 * their JFIF and EXIF headers, whatever the page's real resolution. */
#ifndef DW_CHANNEL_PHOTO_JPEG_H
#define DW_CHANNEL_PHOTO_JPEG_H

#include <cstdint>
#include <string>
#include <vector>

namespace dw::channel {

inline constexpr uint16_t kPhotoDpi = 72;

/* `rgb` holds width x height R G B bytes. False with a message for a coder failure. */
bool EncodePhotoJpeg(const std::vector<uint8_t> &rgb, int32_t width, int32_t height, int quality,
                     std::vector<uint8_t> *file, std::string *error);

} // namespace dw::channel

#endif
