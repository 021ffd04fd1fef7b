/*
 * Encodes a page into bytes, or writes an RGB picture to a path, through Magick++. Exceptions from
 * building and writing the image are caught and become false with their text in *error.
 */
#include <exception>

#include <Magick++.h>

#include "imaging/magick_codec.h"
#include "imaging/magick_init.h"
#include "imaging/magick_page.h"

namespace dw {

namespace {

void TakeBlob(const Magick::Blob &blob, std::vector<uint8_t> *file) {
    const auto *bytes = static_cast<const uint8_t *>(blob.data());
    // Copied because the blob owns its bytes and is gone when the encoder returns.
    file->assign(bytes, bytes + blob.length());
}

} // namespace

bool EncodeWithMagick(const PageImage &page, const std::string &magick, std::vector<uint8_t> *file,
                      std::string *error) {
    EnsureMagick();
    try {
        Magick::Image image = MagickFromPage(page);
        // A blob has no file name to take a format from, so it is set before the write.
        image.magick(magick);
        // Group 4 codes bilevel images only, so grey pages take LZW.
        if (magick == "TIFF")
            image.compressType(page.bitsPerPixel == 1 ? Magick::Group4Compression : Magick::LZWCompression);
        if (page.bitsPerPixel == 8 && (magick == "BMP3" || magick == "PCX"))
            image.type(Magick::PaletteType); /* an 8-bit grey palette rather than 24-bit colour */
        if (magick == "BMP3") image.compressType(Magick::NoCompression); /* run-length BMPs are not read everywhere */
        if (magick == "JPEG") image.quality(90);
        Magick::Blob blob;
        image.write(&blob);
        TakeBlob(blob, file);
        return true;
    } catch (const std::exception &e) {
        *error = e.what();
        return false;
    }
}

bool WriteRgbWithMagick(const std::string &path, int32_t width, int32_t height, const uint8_t *rgb,
                        std::string *error) {
    try {
        EnsureMagick();
        // CharPixel means one byte per channel, so rgb must hold width * height * 3 bytes without
        // row padding.
        Magick::Image image(size_t(width), size_t(height), "RGB", Magick::CharPixel, rgb);
        image.write(path);
        return true;
    } catch (const std::exception &e) {
        *error = e.what();
        return false;
    }
}

} // namespace dw
