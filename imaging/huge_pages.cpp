#include "imaging/huge_pages.h"

#include <sys/mman.h>

namespace dw {

void ReserveOnHugePages(std::vector<uint8_t> *buffer, size_t size) {
    buffer->reserve(size);
#ifdef MADV_HUGEPAGE
    /* The whole huge pages inside the allocation, before a byte of it is touched; a kernel
     * that cannot do it leaves the advice unheeded. */
    constexpr uintptr_t kHuge = uintptr_t(1) << 21;
    const uintptr_t start = uintptr_t(buffer->data()), end = start + buffer->capacity();
    const uintptr_t first = (start + kHuge - 1) & ~(kHuge - 1), last = end & ~(kHuge - 1);
    if (buffer->empty() && last > first) madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
#endif
}

} // namespace dw
