/* What rendering one PDF page may cost: a page that takes longer or needs more memory is
 * stopped and skipped (a page of nested forms, or a stream that inflates to gigabytes, can
 * otherwise hold a reader for minutes). DOTWEAVE_PDF_PAGE_SECONDS (1 to 3600) and
 * DOTWEAVE_PDF_PAGE_MEGABYTES (64 to 16384) set other figures; a value outside those
 * ranges is refused and the default kept. */
#ifndef DW_IMAGING_RENDER_BUDGET_H
#define DW_IMAGING_RENDER_BUDGET_H

#include <cstdint>

namespace dw {

struct RenderBudget {
    uint32_t seconds;   /* of wall-clock time */
    uint64_t megabytes; /* of memory beyond what the process held before */
};

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

/* Under AddressSanitizer a page draws several times slower than in a normal build, so its
 * default time is ten times as long. */
inline constexpr RenderBudget kDefaultRenderBudget = {kAddressSanitizer ? 200u : 20u, 1024};

/* The budget, as the environment sets it. */
RenderBudget PdfRenderBudget();

} // namespace dw

#endif
