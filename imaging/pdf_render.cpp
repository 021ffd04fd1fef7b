/* PDF pages rendered by poppler in 8-bit grey at kPdfRenderDpi, one page at a time, each in
 * a child process under the render budget (render_budget.h). */
#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

#include "imaging/child_render.h"
#include "imaging/format_loaders.h"
#include "imaging/grey_rows.h"
#include "imaging/image_limits.h"
#include "imaging/pdf_render.h"

namespace dw {

namespace {

/* Held by every use of poppler in this process, and while a render child is forked: no
 * lock of poppler's is then taken into the child. */
std::mutex gPoppler;

void Silent(const std::string &, void *) {}

/* poppler's messages go nowhere; the loader says what failed. */
std::unique_ptr<poppler::document> OpenDocument(const uint8_t *data, size_t size, std::string *error) {
    // The error function is a setting of the whole process, so one call before the first load
    // covers every later document.
    static std::once_flag once;
    std::call_once(once, [] { poppler::set_debug_error_function(Silent, nullptr); });
    // poppler takes the length as an int, so a larger size would not survive the cast below.
    if (size > size_t(INT_MAX)) {
        *error = "the PDF file is too large";
        return nullptr;
    }
    // poppler reads from the caller's buffer without copying it, so `data` must stay valid for as
    // long as the returned document is used.
    std::unique_ptr<poppler::document> document(
        poppler::document::load_from_raw_data(reinterpret_cast<const char *>(data), int(size)));
    // A file that needs a password still gives a document, only a locked one; a null pointer means
    // that it could not be parsed.
    if (!document || document->is_locked()) {
        *error = document ? "the PDF file is protected by a password" : "not a readable PDF";
        return nullptr;
    }
    return document;
}

/* The page's size, refused before a pixel is drawn when it is over the image limits. */
FormatLoad CheckPageSize(const poppler::page &page, std::string *error) {
    const poppler::rectf box = page.page_rect();
    // Page sizes are in points, 72 to the inch, so a side of 72 points gives kPdfRenderDpi pixels;
    // a part of a pixel counts as a whole one.
    const double w = std::ceil(box.width() / 72.0 * kPdfRenderDpi),
                 h = std::ceil(box.height() / 72.0 * kPdfRenderDpi);
    // Written as a negated test so that a NaN side, for which every comparison is false, is
    // refused too.
    if (!(w >= 1 && h >= 1)) {
        *error = "the PDF page is empty";
        return FormatLoad::kBroken;
    }
    // Converting a double beyond the range of uint64_t is undefined, so huge sides are cut to 1e9
    // first.
    if (!WithinImageLimits(uint64_t(std::min(w, 1e9)), uint64_t(std::min(h, 1e9)), error))
        return FormatLoad::kTooLarge;
    return FormatLoad::kLoaded;
}

/* In the render child: the page drawn into the shared image. */
FormatLoad DrawPage(const uint8_t *data, size_t size, uint32_t index, SharedImage *out, std::string *error) {
    // The document is opened anew for each page, within the process that draws it; nothing parsed
    // by an earlier call is reused.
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
    // Must come before render_page, which allocates the whole bitmap. This `size` is the result of
    // the check and hides the parameter only within this statement.
    if (const FormatLoad size = CheckPageSize(*page, error); size != FormatLoad::kLoaded) return size;
    poppler::page_renderer renderer;
    renderer.set_image_format(poppler::image::format_gray8);
    renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
    const poppler::image image = renderer.render_page(page.get(), kPdfRenderDpi, kPdfRenderDpi);
    // The size checked before was computed from the page box; this one is what poppler really
    // made. The comparison with the capacity keeps the copy below inside the shared area, and the
    // copy also counts on one byte a pixel.
    if (!image.is_valid() || image.format() != poppler::image::format_gray8 || image.width() <= 0 ||
        image.height() <= 0 || !WithinImageLimits(uint64_t(image.width()), uint64_t(image.height()), error) ||
        uint64_t(image.width()) * uint64_t(image.height()) > out->capacity) {
        // WithinImageLimits may already have given its own reason, which is kept.
        if (error->empty()) *error = "the PDF page could not be rendered";
        return FormatLoad::kBroken;
    }
    out->width = image.width();
    out->height = image.height();
    // poppler may pad its rows, while the shared image packs them at exactly `width` bytes: with a
    // width of 10 and 12 bytes per row, row 2 is read from offset 24 and written at offset 20.
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(out->pixels() + size_t(y) * size_t(image.width()),
                    image.const_data() + size_t(y) * size_t(image.bytes_per_row()), size_t(image.width()));
    return FormatLoad::kLoaded;
}

/* What a page that was not rendered says. */
std::string Skipped(uint32_t index, ChildOutcome outcome, const RenderBudget &budget) {
    const std::string page = "page " + std::to_string(index + 1);
    if (outcome == ChildOutcome::kOverTime)
        return page + " takes longer than " + std::to_string(budget.seconds) +
               " s to render and is skipped (the budget of a PDF page, DOTWEAVE_PDF_PAGE_SECONDS)";
    // Every outcome but kOverTime ends here, so the caller passes only the two budget outcomes.
    return page + " needs more than " + std::to_string(budget.megabytes) +
           " MB to render and is skipped (the budget of a PDF page, DOTWEAVE_PDF_PAGE_MEGABYTES)";
}

} // namespace

// Unlike rendering, counting runs in this process, under the lock. *count is written only on
// success and stops at kMaxPagesCounted + 1, which stands for any larger number of pages.
bool CountPdfPagesWithPoppler(const uint8_t *data, size_t size, uint32_t *count, std::string *error) {
    const std::lock_guard<std::mutex> held(gPoppler);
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
    const RenderBudget budget = PdfRenderBudget();
    // Sized for the largest page allowed, since the real size is known only once the child has
    // opened the document.
    SharedArea area(kMaxImagePixels);
    std::string how;
    // gPoppler is handed over rather than locked here, since RunInChild needs it around the fork;
    // locking it in this function as well could deadlock.
    const ChildOutcome outcome = RunInChild(
        budget, gPoppler, area,
        [&](SharedImage *image) {
            // Runs in the child, where writes to captured variables never reach the parent. The
            // result code and the reason therefore travel in the shared image, the reason cut to
            // fit `message` and always terminated.
            std::string why;
            image->code = int32_t(DrawPage(data, size, index, image, &why));
            std::snprintf(image->message, sizeof image->message, "%s", why.c_str());
            return image->code == int32_t(FormatLoad::kLoaded);
        },
        &how);
    SharedImage &image = *area.image();
    // Checked before anything in the shared image is read: a child stopped by its budget may have
    // left it half written.
    if (outcome == ChildOutcome::kOverTime || outcome == ChildOutcome::kOverMemory) {
        *error = Skipped(index, outcome, budget);
        return FormatLoad::kBroken;
    }
    // The child's own reason is preferred; `how` serves when it left none. Only kTooLarge keeps
    // its code, any other failure becomes kBroken.
    if (outcome != ChildOutcome::kDone) {
        *error = image.message[0] != '\0' ? image.message : how;
        return image.code == int32_t(FormatLoad::kTooLarge) ? FormatLoad::kTooLarge : FormatLoad::kBroken;
    }
    // The pixels are copied out of the shared area, which lives only until this function returns.
    GreyRows rows(image.width, image.height, StoredAs::kGrey);
    for (int32_t y = 0; y < image.height; ++y)
        std::memcpy(rows.Row(y), image.pixels() + size_t(y) * size_t(image.width), size_t(image.width));
    rows.page().dpiX = rows.page().dpiY = kPdfRenderDpi;
    rows.Finish(out);
    return FormatLoad::kLoaded;
}

} // namespace dw
