#include "framing/buffer.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>

namespace dw {
namespace {

constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kHugeFrom = 2 * kHugePage; /* smaller areas come from the heap as they are */

} // namespace

void *ObtainArea(size_t bytes, bool zeroed) {
    if (bytes < kHugeFrom) return zeroed ? std::calloc(bytes, 1) : std::malloc(bytes);
    void *area = nullptr;
    if (posix_memalign(&area, kHugePage, bytes) != 0) return nullptr;
#ifdef MADV_HUGEPAGE
    madvise(area, bytes, MADV_HUGEPAGE); /* a hint: refused or not, the area is the same */
#endif
    if (zeroed) std::memset(area, 0, bytes);
    return area;
}

void ReleaseArea(void *area) { std::free(area); }

} // namespace dw
