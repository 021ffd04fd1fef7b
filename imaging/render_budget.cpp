#include "imaging/render_budget.h"

#include <cstdlib>
#include <cerrno>

namespace dw {
namespace {

/* The variable's whole-number value when it is one within [low, high], else `otherwise`. */
uint64_t Setting(const char *name, uint64_t low, uint64_t high, uint64_t otherwise) {
    const char *text = std::getenv(name);
    if (text == nullptr || *text < '0' || *text > '9') return otherwise;
    char *end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text, &end, 10);
    return errno == 0 && *end == '\0' && value >= low && value <= high ? value : otherwise;
}

} // namespace

RenderBudget PdfRenderBudget() {
    return {uint32_t(Setting("DOTWEAVE_PDF_PAGE_SECONDS", 1, 3600, kDefaultRenderBudget.seconds)),
            Setting("DOTWEAVE_PDF_PAGE_MEGABYTES", 64, 16384, kDefaultRenderBudget.megabytes)};
}

} // namespace dw
