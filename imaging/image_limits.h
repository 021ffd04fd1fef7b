/* The largest image files and images the file layer takes in; anything larger is
 * refused from its header, before a pixel is decoded. */
#ifndef DW_IMAGING_IMAGE_LIMITS_H
#define DW_IMAGING_IMAGE_LIMITS_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace dw {

/* The reader's width, height and bytes a row are 16-bit fields. */
inline constexpr uint32_t kMaxImageSide = 65535;

/* 128 Mi pixels: an A3 page scanned at 600 dpi (the finest scan resolution of the
 * reader's cell tables) is 69.6 M, a US Letter or A4 page at 1150 dpi about 128 M. */
inline constexpr uint64_t kMaxImagePixels = uint64_t(1) << 27;

/* Two bytes a pixel at the pixel limit (256 MiB): a grey image at the limit stored
 * uncompressed, or an uncompressed 24-bit colour scan of an A3 page at 600 dpi (209 MB). */
inline constexpr size_t kMaxImageFileBytes = size_t(1) << 28;

/* GraphicsMagick keeps 8 bytes a pixel (16-bit RGBA); room for two images at the pixel
 * limit, as turning an image upright or flattening it holds the old and the new one. */
inline constexpr uint64_t kMagickMemoryBytes = 2 * 8 * kMaxImagePixels;

/* False, with the reason in *error, for an image the reader cannot take. */
inline bool WithinImageLimits(uint64_t width, uint64_t height, std::string *error) {
    if (width <= kMaxImageSide && height <= kMaxImageSide && width * height <= kMaxImagePixels) return true;
    *error = "the image is too large (" + std::to_string(width) + " x " + std::to_string(height) +
             " pixels; at most " + std::to_string(kMaxImageSide) + " a side and " + std::to_string(kMaxImagePixels) +
             " in all)";
    return false;
}

} // namespace dw

#endif
