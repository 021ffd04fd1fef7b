/*
 * Turns a page or a monochrome symbol bitmap into an image file, with the format picked by the
 * path's extension. A bitmap is first checked and copied into a 1-bit page, so both kinds end in
 * EncodePageImage, which checks the geometry and what the format can hold before TIFF goes to
 * EncodeTiffPages and the rest to MagickEncode. The file is built whole in memory, and the saving
 * functions write it only once encoding has succeeded.
 */
#include <vector>

#include "imaging/file_bytes.h"
#include "imaging/magick_calls.h"
#include "imaging/page_image.h"
#include "imaging/tiff_pages.h"

namespace dw {

namespace {

struct FileFormat {
    const char *extension;
    const char *magick;
    bool oneBit; /* holds a 1-bit page without loss */
    bool grey;   /* holds an 8-bit grey page */
};

// PNG must stay first, because FormatOf answers kFormats[0] for the path "-".
constexpr FileFormat kFormats[] = {
    {"png", "PNG", true, true},  {"tif", "TIFF", true, true},  {"tiff", "TIFF", true, true},
    {"bmp", "BMP3", true, true}, {"pcx", "PCX", true, true},   {"pbm", "PBM", true, false},
    {"pgm", "PGM", true, true},  {"jpg", "JPEG", false, true}, {"jpeg", "JPEG", false, true},
};

const FileFormat *FormatOf(const std::string &path) {
    if (path == "-") return &kFormats[0];
    const std::string ext = FileExtension(path);
    for (const FileFormat &format : kFormats)
        if (ext == format.extension) return &format;
    return nullptr;
}

// Rows may be padded and the pixel buffer may be larger than needed, but neither may fall short.
bool CheckPage(const PageImage &page, std::string *error) {
    if (page.bitsPerPixel != 1 && page.bitsPerPixel != 8) {
        *error = "a page has 1 or 8 bits per pixel, not " + std::to_string(page.bitsPerPixel);
        return false;
    }
    // A 1-bit row is rounded up to whole bytes: width 10 gives (10 + 7) / 8 = 2. The sum is done
    // in 64 bits, so a width near the int32_t limit does not overflow.
    const int64_t rowBytes = page.bitsPerPixel == 1 ? (int64_t(page.width) + 7) / 8 : page.width;
    if (page.width <= 0 || page.height <= 0 || page.bytesPerLine < rowBytes ||
        page.pixels.size() < uint64_t(page.bytesPerLine) * uint64_t(page.height)) {
        *error = "the page geometry does not match its pixels";
        return false;
    }
    return true;
}

/* The file's bytes for the page, in the format of path's extension. */
bool EncodePageImage(const std::string &path, const PageImage &page, std::vector<uint8_t> *file, std::string *error) {
    if (!CheckPage(page, error)) return false;
    const FileFormat *format = FormatOf(path);
    if (format == nullptr) {
        *error = "unknown image file extension in " + path +
                 " (use .png, .tif, .tiff, .bmp, .pcx, .pbm, .pgm, .jpg or .jpeg)";
        return false;
    }
    // By the table above, this refuses a 1-bit page for .jpg and a grey page for .pbm.
    if (page.bitsPerPixel == 1 ? !format->oneBit : !format->grey) {
        *error = std::string("a ") + (page.bitsPerPixel == 1 ? "1-bit" : "grey") + " page cannot be saved as ." +
                 format->extension;
        return false;
    }
    // Both .tif and .tiff carry this name, so one comparison sends either to libtiff.
    const bool tiff = std::string(format->magick) == "TIFF";
    if (!(tiff ? EncodeTiffPages({&page}, file, error) : MagickEncode(page, format->magick, file, error))) {
        *error = "cannot encode " + path + ": " + *error;
        return false;
    }
    return true;
}

} // namespace

// Copies the bits, so the page does not depend on the bitmap afterwards. The caller must have
// checked the bitmap, since bytesPerLine * height bytes are read from it without a test.
PageImage PageOfBitmap(const MonoBitmap &bitmap, uint32_t dpiX, uint32_t dpiY) {
    PageImage page;
    page.width = bitmap.width;
    page.height = bitmap.height;
    page.bitsPerPixel = 1;
    page.bytesPerLine = bitmap.bytesPerLine;
    page.dpiX = dpiX;
    page.dpiY = dpiY;
    page.pixels.assign(bitmap.bits, bitmap.bits + size_t(bitmap.bytesPerLine) * size_t(bitmap.height));
    return page;
}

// A failed encode ends the && early, so the file at path is not touched.
bool SavePageImage(const std::string &path, const PageImage &page, std::string *error) {
    std::vector<uint8_t> file;
    return EncodePageImage(path, page, &file, error) && WriteFileBytes(path, file.data(), file.size(), error);
}

bool EncodeMonoBitmap(const std::string &path, const MonoBitmap &bitmap, uint32_t dpiX, uint32_t dpiY,
                      std::vector<uint8_t> *file, std::string *error) {
    if (bitmap.bits == nullptr || bitmap.bitsPerPixel != 1 || bitmap.width <= 0 || bitmap.height <= 0 ||
        bitmap.bytesPerLine < (int64_t(bitmap.width) + 7) / 8) {
        *error = "not a monochrome bitmap";
        return false;
    }
    // An unknown extension passes this test and is reported by EncodePageImage; only .jpg and
    // .jpeg are stopped here.
    const FileFormat *format = FormatOf(path);
    if (format != nullptr && !format->oneBit) {
        *error = std::string("a symbol bitmap cannot be saved as .") + format->extension +
                 " (use .png, .tif, .tiff, .bmp, .pcx or .pbm)";
        return false;
    }
    return EncodePageImage(path, PageOfBitmap(bitmap, dpiX, dpiY), file, error);
}

bool SaveMonoBitmap(const std::string &path, const MonoBitmap &bitmap, uint32_t dpiX, uint32_t dpiY,
                    std::string *error) {
    std::vector<uint8_t> file;
    return EncodeMonoBitmap(path, bitmap, dpiX, dpiY, &file, error) &&
           WriteFileBytes(path, file.data(), file.size(), error);
}

} // namespace dw
