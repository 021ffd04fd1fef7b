/* Large buffers that are filled once, straight after they are allocated: the page's pixels
 * and a PNG's image stream. Asking the kernel to back them with huge pages where it can
 * spares the thousands of page faults that touching a fresh 8 MB takes. */
#ifndef DW_IMAGING_HUGE_PAGES_H
#define DW_IMAGING_HUGE_PAGES_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dw {

/* Makes room for `size` bytes in an empty *buffer, huge pages asked for. */
void ReserveOnHugePages(std::vector<uint8_t> *buffer, size_t size);

} // namespace dw

#endif
