#include "print/pdf_surface.h"

#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <cairo.h>

#include <bit>
#include <cmath>
#include <cstddef>

namespace dw {
namespace {

/* Each bitmap is drawn 1/16 dot inside its own cell on every side. A renderer that
 * paints the pixels whose centres the image covers is unaffected; one that rounds an
 * edge lying exactly on a dot boundary outward (poppler does) would otherwise paint one
 * extra row and column and bleed each band of PrintGrid into the next. */
constexpr double kInset = 1.0 / 16.0;

uint8_t Reversed(uint8_t b) {
    b = static_cast<uint8_t>((b & 0xF0) >> 4 | (b & 0x0F) << 4);
    b = static_cast<uint8_t>((b & 0xCC) >> 2 | (b & 0x33) << 2);
    return static_cast<uint8_t>((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

/* An A1 mask that is opaque where the band is black. A1 keeps the first pixel of each
 * 32-bit word in its lowest bit on little-endian machines, in its highest on big-endian. */
cairo_surface_t *BlackMask(const MonoBitmap &band, int32_t rows) {
    cairo_surface_t *mask = cairo_image_surface_create(CAIRO_FORMAT_A1, band.width, rows);
    if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) return mask;
    cairo_surface_flush(mask);
    uint8_t *out = cairo_image_surface_get_data(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    const int32_t rowBytes = (band.width + 7) / 8;
    for (int32_t r = 0; r < rows; ++r) {
        const uint8_t *in = band.bits + static_cast<std::ptrdiff_t>(r) * band.bytesPerLine;
        uint8_t *dst = out + static_cast<std::ptrdiff_t>(r) * stride;
        for (int32_t i = 0; i < rowBytes; ++i) {
            const uint8_t black = static_cast<uint8_t>(~in[i]);
            dst[i] = std::endian::native == std::endian::little ? Reversed(black) : black;
        }
    }
    cairo_surface_mark_dirty(mask);
    return mask;
}

cairo_status_t WriteToFile(void *user, const unsigned char *data, unsigned int length) {
    auto *sink = static_cast<FileSink *>(user);
    std::string error;
    if (sink->error.empty() && sink->file.Write(data, length, &error)) return CAIRO_STATUS_SUCCESS;
    if (sink->error.empty()) sink->error = error;
    return CAIRO_STATUS_WRITE_ERROR;
}

} // namespace

SheetSize SheetSizeOf(Paper paper) {
    if (paper == Paper::Letter) return {612.0, 792.0}; /* 8.5 × 11 in */
    return {210.0 / 25.4 * 72.0, 297.0 / 25.4 * 72.0}; /* 210 × 297 mm */
}

void SheetDots(SheetSize sheet, uint16_t dpiX, uint16_t dpiY, int32_t *width, int32_t *height) {
    /* whole dots; the small allowance keeps 210 mm at 600 dpi (4960.6) and 8.5 in (5100)
     * from losing a dot to the rounding of the point sizes */
    *width = static_cast<int32_t>(std::floor(sheet.widthPt * dpiX / 72.0 + 1e-6));
    *height = static_cast<int32_t>(std::floor(sheet.heightPt * dpiY / 72.0 + 1e-6));
}

PageSurface::PageSurface(const std::string &path, PageFormat format, Paper paper, uint16_t dpiX, uint16_t dpiY)
    : PageSurface(path, format, SheetSizeOf(paper), dpiX, dpiY) {}

PageSurface::PageSurface(const std::string &path, PageFormat format, SheetSize sheet, uint16_t dpiX, uint16_t dpiY)
    : surface_{0, 0, this, &PageSurface::BlitRows} {
    if (dpiX == 0 || dpiY == 0) {
        error_ = "the print resolution must not be 0";
        return;
    }
    path_ = path;
    if (!sink_.file.Open(path, 0666, &error_)) {
        Close();
        return;
    }
    document_ = format == PageFormat::Pdf
                    ? cairo_pdf_surface_create_for_stream(WriteToFile, &sink_, sheet.widthPt, sheet.heightPt)
                    : cairo_ps_surface_create_for_stream(WriteToFile, &sink_, sheet.widthPt, sheet.heightPt);
    /* should anything need rasterising, it happens at the printer's own resolution */
    cairo_surface_set_fallback_resolution(document_, dpiX, dpiY);
    context_ = cairo_create(document_);
    if (cairo_status(context_) != CAIRO_STATUS_SUCCESS) {
        error_ = "cannot start the page for " + path + " (out of memory)";
        Close();
        return;
    }
    cairo_scale(context_, 72.0 / dpiX, 72.0 / dpiY); /* one user unit = one device dot */
    cairo_set_source_rgb(context_, 0, 0, 0);
    SheetDots(sheet, dpiX, dpiY, &surface_.horzRes, &surface_.vertRes);
}

PageSurface::~PageSurface() { Close(); }

void PageSurface::Close() {
    if (context_ != nullptr) cairo_destroy(context_);
    if (document_ != nullptr) cairo_surface_destroy(document_);
    context_ = nullptr;
    document_ = nullptr;
    surface_.blitRows = nullptr;
}

std::string PageSurface::WriteError() const { return sink_.error.empty() ? "cannot write " + path_ : sink_.error; }

bool PageSurface::Finish() {
    if (document_ == nullptr) {
        if (error_.empty()) error_ = "the page is already finished";
        return false;
    }
    cairo_destroy(context_);
    context_ = nullptr;
    cairo_surface_finish(document_);
    const bool drawn = cairo_surface_status(document_) == CAIRO_STATUS_SUCCESS;
    Close();
    /* closing and renaming the file may fail too */
    std::string committed;
    const bool written = drawn && sink_.error.empty() && sink_.file.Commit(&committed);
    if (sink_.error.empty()) sink_.error = committed;
    if (!written) {
        sink_.file.Discard();
        error_ = WriteError();
        return false;
    }
    sink_.file.Forget();
    return true;
}

int32_t PageSurface::BlitRows(void *user, int32_t x, int32_t y, const MonoBitmap *band, int32_t rows) {
    auto *self = static_cast<PageSurface *>(user);
    return band != nullptr && rows <= band->height && self->Draw(*band, rows, x, y) ? 1 : 0;
}

bool PageSurface::PlaceBitmap(const MonoBitmap &bitmap, int32_t x, int32_t y) {
    if (Draw(bitmap, bitmap.height, x, y)) return true;
    if (error_.empty()) error_ = "cannot draw a symbol on the page";
    return false;
}

bool PageSurface::Draw(const MonoBitmap &band, int32_t rows, int32_t x, int32_t y) {
    if (context_ == nullptr || band.bits == nullptr || band.planes != 1 || band.bitsPerPixel != 1 ||
        band.width <= 0 || rows <= 0 || band.bytesPerLine < (int64_t{band.width} + 7) / 8)
        return false;
    cairo_surface_t *mask = BlackMask(band, rows);
    cairo_pattern_t *pattern = cairo_pattern_create_for_surface(mask);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_NONE);
    /* pattern space is the bitmap's pixels; user space is device dots */
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, band.width / (band.width - 2 * kInset), rows / (rows - 2 * kInset));
    cairo_matrix_translate(&matrix, -(x + kInset), -(y + kInset));
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_mask(context_, pattern);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(mask);
    return cairo_status(context_) == CAIRO_STATUS_SUCCESS;
}

bool PageSurface::EndPage() {
    if (context_ == nullptr) {
        if (error_.empty()) error_ = "the page is already finished";
        return false;
    }
    cairo_show_page(context_);
    if (cairo_status(context_) != CAIRO_STATUS_SUCCESS) {
        error_ = !sink_.error.empty() ? WriteError() : "cannot draw a page of " + path_ + " (out of memory)";
        return false;
    }
    return true;
}

} // namespace dw
