/*
 * Renders the legend in two passes: the first measures each label on a throwaway 1x1 surface and
 * gives it an x and a row, the second draws swatches and labels at those places on a surface whose
 * height follows from the row count. The pixels are then repacked from cairo's 32-bit format into
 * tight RGB rows. Both passes must set the same font and size, or labels would not fit the places
 * measured for them.
 */
#include "sheets/debug_legend.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>

namespace dw::sheets {

std::vector<uint8_t> DrawLegend(int width, const std::vector<LegendEntry> &entries, int *height) {
    // Integer division: a page 1200 wide gives 20, while one narrower than 900 stays at 14.
    const double size = std::max(14, width / 60); /* text height in pixels */
    const double swatch = size, gap = size / 2, rowHeight = size * 1.8;

    /* Lay the entries out in rows, measured with the font that draws them. */
    cairo_surface_t *probe = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_t *measure = cairo_create(probe);
    cairo_select_font_face(measure, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(measure, size);
    struct Place {
        double x;
        int row;
    };
    std::vector<Place> places;
    double x = gap;
    int row = 0;
    for (const LegendEntry &e : entries) {
        cairo_text_extents_t extents;
        cairo_text_extents(measure, e.label.c_str(), &extents);
        const double span = swatch + gap / 2 + extents.x_advance + 2 * gap;
        // Testing x > gap keeps an entry wider than the page from wrapping out of a row that is
        // still empty, which would leave that row blank.
        if (x > gap && x + span > width) x = gap, ++row;
        places.push_back({x, row});
        x += span;
    }
    cairo_destroy(measure);
    cairo_surface_destroy(probe);

    *height = int((row + 1) * rowHeight + gap);
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, *height);
    cairo_t *cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE); /* swatches of exactly their colour */
    for (size_t i = 0; i < entries.size(); ++i) {
        const LegendEntry &e = entries[i];
        const double top = gap + places[i].row * rowHeight;
        cairo_set_source_rgb(cr, e.r / 255.0, e.g / 255.0, e.b / 255.0);
        cairo_rectangle(cr, int(places[i].x), int(top), int(swatch), int(swatch));
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_move_to(cr, places[i].x + swatch + gap / 2, top + swatch * 0.85);
        cairo_show_text(cr, e.label.c_str());
    }
    cairo_destroy(cr);
    // Pending drawing has to reach the image memory before it is read directly.
    cairo_surface_flush(surface);

    std::vector<uint8_t> rgb(size_t(width) * size_t(*height) * 3);
    const unsigned char *data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < *height; ++y)
        for (int px = 0; px < width; ++px) {
            // RGB24 holds a pixel as a native-endian 32-bit word, 0x00RRGGBB, so the shifts below
            // give the same channels on either byte order.
            uint32_t pixel;
            std::copy_n(data + size_t(y) * size_t(stride) + size_t(px) * 4, 4,
                        reinterpret_cast<unsigned char *>(&pixel));
            uint8_t *out = &rgb[(size_t(y) * size_t(width) + size_t(px)) * 3];
            out[0] = uint8_t(pixel >> 16), out[1] = uint8_t(pixel >> 8), out[2] = uint8_t(pixel);
        }
    cairo_surface_destroy(surface);
    /* The text leaves its font in caches of cairo and fontconfig that live as long as the
     * process; the legend is drawn once, so they are let go at once. */
    cairo_debug_reset_static_data();
    FcFini();
    return rgb;
}

} // namespace dw::sheets
