/*
 * Gets a QR code from qrencode as a PNG, turns its pixels into a module grid and passes that grid
 * to the PDF writer. A version of 0 marks a document without a code, which callers must check
 * before drawing.
 */
#include "bench/smalldocs/qr_page.h"

#include "bench/paper/tools.h"
#include "imaging/page_image.h"

namespace smalldocs {

bool MakeQr(const std::vector<uint8_t> &bytes, const std::string &folder, QrSymbol *out, std::string *error) {
    *out = {};
    if (bytes.empty()) return true; /* qrencode refuses an empty input ("No input data") */
    const std::string png = folder + "/qr.png";
    std::vector<uint8_t> ignored;
    if (paper::RunTool("qrencode -8 -l M -m 0 -s 1 -t PNG -o '" + png + "'", bytes, &ignored) != 0)
        return true; /* too long for any version */
    dw::PageImage image;
    if (!dw::LoadPageImage(png, &image, error)) return false;
    // QR sides are 17 + 4 × version modules, from 21 upwards. At one pixel a module without
    // margin, 25 pixels mean version 2, and 26 cannot be a symbol.
    if (image.width != image.height || image.width < 21 || (image.width - 17) % 4 != 0) {
        *error = "qrencode made " + std::to_string(image.width) + " x " + std::to_string(image.height) + " modules";
        return false;
    }
    out->version = (image.width - 17) / 4;
    out->modules.width = out->modules.height = image.width;
    out->modules.dark.resize(size_t(image.width) * size_t(image.height));
    for (int32_t y = 0; y < image.height; ++y) {
        // Rows are stepped by bytesPerLine because they may be longer than their pixels need.
        const uint8_t *row = image.pixels.data() + size_t(y) * size_t(image.bytesPerLine);
        for (int32_t x = 0; x < image.width; ++x) {
            // One-bit rows hold the leftmost pixel in the highest bit, and a set bit is white: x =
            // 10 is bit 5 of byte 1. Otherwise a pixel is one byte, split at 128.
            const bool white = image.bitsPerPixel == 1 ? (row[x >> 3] >> (7 - (x & 7))) & 1 : row[x] >= 128;
            out->modules.dark[size_t(y) * size_t(image.width) + size_t(x)] = !white;
        }
    }
    return true;
}

bool WriteQrPage(const QrSymbol &qr, const Placement &where, const std::string &pdf) {
    return WriteMaskPdf(pdf, qr.modules, where);
}

} // namespace smalldocs
