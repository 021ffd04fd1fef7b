/*
 * Builds a grey page without a symbol: paper at level 230 in rows without padding, then words or
 * shading over it, then noise on each pixel, or noise alone in place of the paper. One seeded
 * generator picks the words first and the noise after, so changing the number or order of draws
 * changes the page a seed gives.
 */
#include "tests/reader/plain_pages.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <random>
#include <string>

namespace dw::test {
namespace {

const char *const kWords[] = {"the",      "symbol",  "reader", "looks",   "at",     "every", "page",
                              "before",   "it",      "reads",  "paper",   "backup", "of",    "a",
                              "document", "printed", "and",    "scanned", "again",  "with",  "margins",
                              "lines",    "letters", "words",  "quickly"};

/* Running text in a 12-point serif face at 300 dpi: lines of words with a ragged right edge. */
void DrawText(PlainPage &p, std::mt19937 &random) {
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_A8, int(p.width), int(p.height));
    cairo_t *cr = cairo_create(surface);
    cairo_select_font_face(cr, "serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 50);
    const double margin = p.width / 10.0, line = 70;
    std::uniform_int_distribution<size_t> word(0, std::size(kWords) - 1);
    for (double y = margin + line; y < p.height - margin; y += line) {
        std::string text;
        cairo_text_extents_t e{};
        // The extents start at zero, so each line gets at least one word, and it ends with the
        // word that crosses the limit. At width 2480 the limit is 1884.8, measured from the left
        // margin at 248.
        while (e.x_advance < p.width - 2.4 * margin) {
            text += kWords[word(random)];
            text += ' ';
            cairo_text_extents(cr, text.c_str(), &e);
        }
        cairo_move_to(cr, margin, y);
        cairo_show_text(cr, text.c_str());
    }
    // Cairo must finish pending drawing before its bytes are read directly. Its stride may exceed
    // the width. Full coverage, 255, gives ink at 40; none leaves 230.
    cairo_surface_flush(surface);
    const uint8_t *alpha = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (uint32_t y = 0; y < p.height; ++y)
        for (uint32_t x = 0; x < p.width; ++x)
            p.pixels[size_t{y} * p.width + x] = uint8_t(230 - alpha[size_t(y) * size_t(stride) + x] * 190 / 255);
    // The alpha bytes belong to the surface, so it goes only after the copy, and before the reset
    // below, which needs cairo's objects gone.
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    /* the text's font stays in caches of cairo and fontconfig that live as long as the process */
    cairo_debug_reset_static_data();
    FcFini();
}

/* Shading as in a photograph: broad blobs of light and dark over a gradient. */
void DrawPhoto(PlainPage &p) {
    for (uint32_t y = 0; y < p.height; ++y)
        for (uint32_t x = 0; x < p.width; ++x) {
            const double u = double(x) / p.width, v = double(y) / p.height;
            // The waves add at most 0.3 and the slope 0.2 either way, so levels stay within 20 to
            // 235.
            const double shade = 0.5 + 0.3 * std::sin(7 * u + 2 * v) * std::cos(5 * v - u) + 0.2 * (u - v);
            p.pixels[size_t{y} * p.width + x] = uint8_t(std::clamp(shade, 0.0, 1.0) * 215 + 20);
        }
}

} // namespace

PlainPage MakePlainPage(PlainKind kind, uint32_t width, uint32_t height, uint32_t seed) {
    PlainPage p;
    p.width = p.bytesPerLine = width;
    p.height = height;
    p.pixels.assign(size_t{width} * height, 230);
    std::mt19937 random(seed);
    if (kind == PlainKind::Text) DrawText(p, random);
    if (kind == PlainKind::Photo) DrawPhoto(p);
    std::normal_distribution<double> scan(0, 4);
    std::uniform_int_distribution<int> any(0, 255);
    for (uint8_t &v : p.pixels) {
        const double level = kind == PlainKind::Noise ? any(random) : v + scan(random);
        // Without the clamp a level of 258 would wrap to 2.
        v = uint8_t(std::clamp(std::lround(level), 0L, 255L));
    }
    return p;
}

} // namespace dw::test
