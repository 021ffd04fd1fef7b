#include <cstring>
#include <exception>

#include <Magick++.h>

#include "imaging/image_limits.h"
#include "imaging/magick_codec.h"
#include "imaging/magick_init.h"
#include "imaging/magick_page.h"

namespace dw {

namespace {

/* GraphicsMagick's PNG reader reports its own size limits as a plain coder error, so
 * the size of a PNG file is taken from its IHDR chunk: width and height, big-endian. */
bool PngOverLimits(const Magick::Blob &blob, std::string *error) {
    static const uint8_t kStart[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    const uint8_t *data = static_cast<const uint8_t *>(blob.data());
    if (blob.length() < 24 || std::memcmp(data, kStart, sizeof kStart) != 0) return false;
    auto be32 = [](const uint8_t *p) {
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    };
    return !WithinImageLimits(be32(data + 16), be32(data + 20), error);
}

} // namespace

/* Reads image `index` of the blob; the extension helps only formats that carry no
 * signature of their own. The header is read first (ping), and an image larger than
 * the limits is refused before its pixels are decoded. */
LoadFailure DecodeWithMagick(const uint8_t *data, size_t size, const std::string &hint, uint32_t index,
                             PageImage *out, std::string *error) {
    if (size == 0) {
        *error = "the image file is empty";
        return LoadFailure::kNotImage;
    }
    const Magick::Blob blob(data, size);
    if (PngOverLimits(blob, error)) return LoadFailure::kTooLarge;
    EnsureMagick();
    bool failed = false;
    for (const std::string &magick : {std::string(), hint}) {
        if (failed && magick.empty()) break;
        try {
            const auto oneImageOf = [&](Magick::Image &image) {
                image.quiet(true); /* warnings about odd tags do not spoil a readable image */
                image.subImage(index);
                image.subRange(1);
                if (!magick.empty()) image.magick(magick);
            };
            Magick::Image header;
            oneImageOf(header);
            header.ping(blob);
            if (!WithinImageLimits(header.columns(), header.rows(), error)) return LoadFailure::kTooLarge;
            Magick::Image image;
            oneImageOf(image);
            image.read(blob);
            if (PageFromMagick(image, out, error)) return LoadFailure::kNone;
            return image.columns() == 0 || image.rows() == 0 ? LoadFailure::kNotImage : LoadFailure::kTooLarge;
        } catch (const Magick::ErrorResourceLimit &e) {
            /* The library's own limits (magick_init.cpp), met by the header or the decoder. */
            *error = "the image is too large to be read";
            return LoadFailure::kTooLarge;
        } catch (const std::exception &) {
            /* what the decoder says names its own source lines, not the file's trouble */
            failed = true;
        }
    }
    *error = "not a readable image: it is damaged, cut short, or in no format known here; give a scan as PNG, "
             "TIFF, JPEG or PDF";
    return LoadFailure::kNotImage;
}

} // namespace dw
