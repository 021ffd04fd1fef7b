#include "sheets/part_image.h"

#include "sheets/part_caption.h"
#include "sheets/sheet_layout.h"

#include <cairo.h>
#include <cstddef>
#include <cstring>

namespace dw::sheets {

std::unique_ptr<OwnedBitmap> CaptionedImage(const MonoBitmap &symbol, const std::string &caption, int32_t quietY,
                                            int32_t captionHeight, uint16_t dpiX, uint16_t dpiY) {
    const int32_t m = kBitmapWhiteMargin;
    const int32_t captionTop = symbol.height - m + quietY;
    auto image = std::make_unique<OwnedBitmap>(symbol.width, captionTop + captionHeight + m);
    const MonoBitmap &out = image->bitmap;
    std::memset(image->pixels.data(), 0xFF, image->pixels.size());
    const size_t rowBytes = size_t(symbol.width + 7) / 8;
    for (int32_t y = 0; y < symbol.height; ++y)
        std::memcpy(out.bits + ptrdiff_t(y) * out.bytesPerLine, symbol.bits + ptrdiff_t(y) * symbol.bytesPerLine,
                    rowBytes);

    /* the text drawn without anti-aliasing into an 8-bit mask, then set as black dots */
    cairo_surface_t *mask = cairo_image_surface_create(CAIRO_FORMAT_A8, symbol.width, captionHeight);
    cairo_t *context = cairo_create(mask);
    cairo_set_antialias(context, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_t *options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
    cairo_set_font_options(context, options);
    cairo_font_options_destroy(options);
    DrawCaption(context, caption, m, 0, symbol.width - 2 * m, dpiX, dpiY);
    cairo_destroy(context);
    cairo_surface_flush(mask);
    const uint8_t *alpha = cairo_image_surface_get_data(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    if (cairo_surface_status(mask) == CAIRO_STATUS_SUCCESS)
        for (int32_t y = 0; y < captionHeight; ++y)
            for (int32_t x = 0; x < symbol.width; ++x)
                if (alpha[ptrdiff_t(y) * stride + x] > 127)
                    out.bits[ptrdiff_t(captionTop + y) * out.bytesPerLine + x / 8] &= uint8_t(~(0x80 >> (x % 8)));
    cairo_surface_destroy(mask);
    return image;
}

} // namespace dw::sheets
