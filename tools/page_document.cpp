/*
 * Draws bitmaps and captions onto PDF or PostScript pages with cairo. The constructor opens the
 * document and scales it to printer dots, AddPage draws one page per call, and Finish completes
 * the file and reports late write errors. The first failure is kept in error_, after which AddPage
 * refuses further pages.
 */
#include "tools/page_document.h"

#include "tools/part_caption.h"
#include "tools/sheet_layout.h"

#include <bit>
#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <cairo.h>
#include <cstddef>

namespace dw::cli {
namespace {

// Mirrors the bit order by swapping nibbles, then pairs, then single bits: B0 becomes 0B, 0E and
// at last 0D.
uint8_t Reversed(uint8_t b) {
    b = uint8_t((b & 0xF0) >> 4 | (b & 0x0F) << 4);
    b = uint8_t((b & 0xCC) >> 2 | (b & 0x33) << 2);
    return uint8_t((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

/* An A1 mask, opaque where the bitmap is black. A1 keeps the first pixel of a 32-bit word
 * in its lowest bit on little-endian machines. */
cairo_surface_t *BlackMask(const MonoBitmap &bitmap) {
    cairo_surface_t *mask = cairo_image_surface_create(CAIRO_FORMAT_A1, bitmap.width, bitmap.height);
    // A failed surface is returned as it is: its error passes through the pattern into the
    // context, where AddPage's status check finds it, and the caller destroys it like any other.
    if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) return mask;
    cairo_surface_flush(mask);
    uint8_t *out = cairo_image_surface_get_data(mask);
    // Cairo chooses its own row stride, which can differ from bytesPerLine, so the two sides are
    // stepped separately.
    const int stride = cairo_image_surface_get_stride(mask);
    const int32_t rowBytes = (bitmap.width + 7) / 8;
    for (int32_t r = 0; r < bitmap.height; ++r) {
        const uint8_t *in = bitmap.bits + std::ptrdiff_t(r) * bitmap.bytesPerLine;
        uint8_t *dst = out + std::ptrdiff_t(r) * stride;
        for (int32_t i = 0; i < rowBytes; ++i) {
            // In the bitmap a 1 is white, in the mask a 1 is opaque, hence the inversion.
            const uint8_t black = uint8_t(~in[i]);
            dst[i] = std::endian::native == std::endian::little ? Reversed(black) : black;
        }
    }
    cairo_surface_mark_dirty(mask);
    return mask;
}

} // namespace

PageDocument::PageDocument(const std::string &path, PageFormat format, Paper paper, uint16_t dpiX, uint16_t dpiY)
    : dpiX_(dpiX), dpiY_(dpiY) {
    if (dpiX == 0 || dpiY == 0) {
        error_ = "the print resolution must not be 0";
        return;
    }
    const SheetSize sheet = SheetSizeOf(paper);
    document_ = format == PageFormat::Pdf ? cairo_pdf_surface_create(path.c_str(), sheet.widthPt, sheet.heightPt)
                                          : cairo_ps_surface_create(path.c_str(), sheet.widthPt, sheet.heightPt);
    cairo_surface_set_fallback_resolution(document_, dpiX, dpiY);
    context_ = cairo_create(document_);
    // A context made on a failed surface carries that surface's error, so this one check covers
    // both creations.
    if (cairo_status(context_) != CAIRO_STATUS_SUCCESS) {
        error_ = std::string("cannot create ") + path + ": " + cairo_status_to_string(cairo_status(context_));
        return;
    }
    cairo_scale(context_, 72.0 / dpiX, 72.0 / dpiY); /* one user unit = one printer dot */
    cairo_set_source_rgb(context_, 0, 0, 0);
}

PageDocument::~PageDocument() {
    if (context_) cairo_destroy(context_);
    if (document_) cairo_surface_destroy(document_);
}

bool PageDocument::AddPage(const std::vector<PlacedSymbol> &symbols) {
    if (!ok()) return false;
    for (const PlacedSymbol &s : symbols) {
        cairo_surface_t *mask = BlackMask(*s.bitmap);
        cairo_pattern_t *pattern = cairo_pattern_create_for_surface(mask);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
        cairo_matrix_t matrix;
        // A pattern matrix maps page coordinates to pattern coordinates, so the offset is
        // negative: with x = 300, page dot 300 reads mask column 0.
        cairo_matrix_init_translate(&matrix, -s.x, -s.y);
        cairo_pattern_set_matrix(pattern, &matrix);
        cairo_mask(context_, pattern);
        cairo_pattern_destroy(pattern);
        cairo_surface_destroy(mask);
        DrawCaption(context_, s.caption, s.x + kBitmapWhiteMargin, s.captionY, s.bitmap->width - 2 * kBitmapWhiteMargin,
                    dpiX_, dpiY_);
    }
    cairo_show_page(context_);
    // A cairo context keeps its first error and ignores later drawing, so one check at the end
    // covers the whole page.
    if (cairo_status(context_) != CAIRO_STATUS_SUCCESS)
        error_ = std::string("cannot draw a page: ") + cairo_status_to_string(cairo_status(context_));
    return ok();
}

// Works once: a second call finds document_ null and returns false. The status must be read after
// the surface is finished, when the remaining output is written, and before it is destroyed.
bool PageDocument::Finish() {
    if (!document_) return false;
    cairo_destroy(context_);
    context_ = nullptr;
    cairo_surface_finish(document_);
    const cairo_status_t status = cairo_surface_status(document_);
    if (status != CAIRO_STATUS_SUCCESS && ok())
        error_ = std::string("cannot write the pages: ") + cairo_status_to_string(status);
    cairo_surface_destroy(document_);
    document_ = nullptr;
    return ok();
}

} // namespace dw::cli
