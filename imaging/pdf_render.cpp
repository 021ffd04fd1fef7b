/* PDF pages rendered by poppler in 8-bit grey at kPdfRenderDpi, one page at a time. */
#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>

#include "imaging/format_loaders.h"
#include "imaging/grey_rows.h"
#include "imaging/image_limits.h"
#include "imaging/pdf_render.h"

namespace dw {

namespace {

void Silent(const std::string &, void *) {}

/* poppler's messages go nowhere; the loader says what failed. */
std::unique_ptr<poppler::document> OpenDocument(const uint8_t *data, size_t size, std::string *error) {
    static std::once_flag once;
    std::call_once(once, [] { poppler::set_debug_error_function(Silent, nullptr); });
    if (size > size_t(INT_MAX)) {
        *error = "the PDF file is too large";
        return nullptr;
    }
    std::unique_ptr<poppler::document> document(
        poppler::document::load_from_raw_data(reinterpret_cast<const char *>(data), int(size)));
    if (!document || document->is_locked()) {
        *error = document ? "the PDF file is protected by a password" : "not a readable PDF";
        return nullptr;
    }
    return document;
}

} // namespace

bool CountPdfPagesWithPoppler(const uint8_t *data, size_t size, uint32_t *count, std::string *error) {
    const auto document = OpenDocument(data, size, error);
    if (!document) return false;
    const int pages = document->pages();
    if (pages <= 0) {
        *error = "the PDF file has no pages";
        return false;
    }
    *count = std::min(uint32_t(pages), kMaxPagesCounted + 1);
    return true;
}

FormatLoad RenderPdfPage(const uint8_t *data, size_t size, uint32_t index, PageImage *out, std::string *error) {
    const auto document = OpenDocument(data, size, error);
    if (!document) return FormatLoad::kBroken;
    if (index >= uint32_t(document->pages())) {
        *error = "the PDF file has no page " + std::to_string(index + 1);
        return FormatLoad::kBroken;
    }
    const std::unique_ptr<poppler::page> page(document->create_page(int(index)));
    if (!page) {
        *error = "not a readable PDF page";
        return FormatLoad::kBroken;
    }
    /* The size the page renders to, refused before a pixel is drawn. */
    const poppler::rectf box = page->page_rect();
    const double w = std::ceil(box.width() / 72.0 * kPdfRenderDpi),
                 h = std::ceil(box.height() / 72.0 * kPdfRenderDpi);
    if (!(w >= 1 && h >= 1)) {
        *error = "the PDF page is empty";
        return FormatLoad::kBroken;
    }
    if (!WithinImageLimits(uint64_t(std::min(w, 1e9)), uint64_t(std::min(h, 1e9)), error))
        return FormatLoad::kTooLarge;
    poppler::page_renderer renderer;
    renderer.set_image_format(poppler::image::format_gray8);
    renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
    const poppler::image image = renderer.render_page(page.get(), kPdfRenderDpi, kPdfRenderDpi);
    if (!image.is_valid() || image.format() != poppler::image::format_gray8 || image.width() <= 0 ||
        image.height() <= 0 || !WithinImageLimits(uint64_t(image.width()), uint64_t(image.height()), error)) {
        if (error->empty()) *error = "the PDF page could not be rendered";
        return FormatLoad::kBroken;
    }
    GreyRows rows(image.width(), image.height(), StoredAs::kGrey);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(rows.Row(y), image.const_data() + size_t(y) * size_t(image.bytes_per_row()),
                    size_t(image.width()));
    rows.page().dpiX = rows.page().dpiY = kPdfRenderDpi;
    rows.Finish(out);
    return FormatLoad::kLoaded;
}

} // namespace dw
