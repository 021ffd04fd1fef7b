/*
 * Points each table entry into the page's own pixels, which must therefore outlive the table.
 */
#include "reader/page_view.h"

#include <cstddef>
#include <new>

namespace dw {

bool BuildRowTable(const PageView &page, RowTable *rows) {
    try {
        rows->assign(page.height, nullptr);
    } catch (const std::bad_alloc &) {
        return false;
    }
    // Multiplied as size_t, since 50,000 rows of 100,000 bytes exceed 32 bits.
    for (uint32_t r = 0; r < page.height; ++r) (*rows)[r] = page.pixels + size_t{r} * page.bytesPerLine;
    return true;
}

} // namespace dw
