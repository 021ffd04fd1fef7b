/* The table of dotweave-magick.so, the module that reads and writes images through
 * GraphicsMagick: every format the formats' own decoders leave, and every saved image. */
#ifndef DW_IMAGING_MAGICK_MODULE_H
#define DW_IMAGING_MAGICK_MODULE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "imaging/page_image.h"

namespace dw {

struct MagickModule {
    static constexpr const char *kFile = "dotweave-magick.so";
    static constexpr const char *kEntry = "dotweave_magick_module";
    static constexpr uint32_t kVersion = 2;

    uint32_t version;
    /* Image `index` of a file in memory as a page (load_page_image.h's rules); `hint` is
     * the file's extension, for formats that carry no signature of their own. */
    LoadFailure (*decode)(const uint8_t *data, size_t size, const std::string &hint, uint32_t index, PageImage *out,
                          std::string *error);
    /* The page as a file of GraphicsMagick's format `magick` (PNG, TIFF, BMP3, PCX, PBM, PGM,
     * JPEG), 1-bit or grey as the page is. */
    bool (*encode)(const PageImage &page, const std::string &magick, std::vector<uint8_t> *file, std::string *error);
    /* An 8-bit RGB image written to `path` in the format its extension names. */
    bool (*writeRgb)(const std::string &path, int32_t width, int32_t height, const uint8_t *rgb, std::string *error);
};

} // namespace dw

#endif
