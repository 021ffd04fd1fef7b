/*
 * Renders a caption through cairo and transfers it to a 1-bit bitmap. DrawCaption draws at the
 * origin of a mask as large as the box, so the mask's edges cut the text; dots covered in the mask
 * are then cleared to black at the box's place, and the others keep what the bitmap had.
 */
#include "sheets/caption_stamp.h"

#include "sheets/part_caption.h"

#include <cairo.h>
#include <cstddef>

namespace dw::sheets {

void StampCaption(MonoBitmap *bitmap, const std::string &caption, int32_t x, int32_t y, int32_t width, int32_t height,
                  uint16_t dpiX, uint16_t dpiY) {
    if (width <= 0 || height <= 0) return;
    /* the text drawn without anti-aliasing into an 8-bit mask, then set as black dots */
    cairo_surface_t *mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_t *context = cairo_create(mask);
    cairo_set_antialias(context, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_t *options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
    cairo_set_font_options(context, options);
    cairo_font_options_destroy(options);
    DrawCaption(context, caption, 0, 0, width, dpiX, dpiY);
    cairo_destroy(context);
    // Cairo may hold back drawing, so the surface is flushed before its memory is read directly.
    cairo_surface_flush(mask);
    const uint8_t *alpha = cairo_image_surface_get_data(mask);
    // Cairo pads its rows, so the stride can exceed the width.
    const int stride = cairo_image_surface_get_stride(mask);
    // A surface that could not be created has no pixels to read; the bitmap then stays unchanged.
    if (cairo_surface_status(mask) == CAIRO_STATUS_SUCCESS)
        for (int32_t row = 0; row < height; ++row)
            for (int32_t column = 0; column < width; ++column)
                if (alpha[ptrdiff_t(row) * stride + column] > 127) {
                    const int32_t px = x + column;
                    bitmap->bits[ptrdiff_t(y + row) * bitmap->bytesPerLine + px / 8] &= uint8_t(~(0x80 >> (px % 8)));
                }
    cairo_surface_destroy(mask);
}

} // namespace dw::sheets
