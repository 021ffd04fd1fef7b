/*
 * Extends a symbol's bitmap downwards on a white canvas and stamps the caption into the added
 * rows.
 */
#include "sheets/part_image.h"

#include "sheets/caption_stamp.h"
#include "sheets/sheet_layout.h"

#include <cstddef>
#include <cstring>

namespace dw::sheets {

std::unique_ptr<OwnedBitmap> CaptionedImage(const MonoBitmap &symbol, const std::string &caption, int32_t quietY,
                                            int32_t captionHeight, uint16_t dpiX, uint16_t dpiY) {
    const int32_t m = kBitmapWhiteMargin;
    // The symbol's bottom margin counts towards the quiet zone: with height 1000, a margin of 20
    // and quietY 108, the caption starts at row 1088.
    const int32_t captionTop = symbol.height - m + quietY;
    auto image = std::make_unique<OwnedBitmap>(symbol.width, captionTop + captionHeight + m);
    const MonoBitmap &out = image->bitmap;
    std::memset(image->pixels.data(), 0xFF, image->pixels.size());
    // Rows are copied singly because the two bitmaps may differ in bytesPerLine.
    const size_t rowBytes = size_t(symbol.width + 7) / 8;
    for (int32_t y = 0; y < symbol.height; ++y)
        std::memcpy(out.bits + ptrdiff_t(y) * out.bytesPerLine, symbol.bits + ptrdiff_t(y) * symbol.bytesPerLine,
                    rowBytes);

    StampCaption(&image->bitmap, caption, m, captionTop, symbol.width - 2 * m, captionHeight, dpiX, dpiY);
    return image;
}

} // namespace dw::sheets
