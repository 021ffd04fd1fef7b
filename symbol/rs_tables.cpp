#include "symbol/rs_tables.h"

extern "C" {
#include <fec.h>
}

#include <atomic>
#include <memory>

namespace dw {
namespace {

/* Field generator x^8+x^4+x^3+x^2+1; roots alpha^0 .. alpha^(check-1). */
constexpr int kFieldPoly = 0x11d;

/* The table in slot, made by make() when empty. Two threads may both make one; the first
 * stored wins and the other is freed, so every caller sees a single table per slot. */
template <typename T, typename Make, typename Free>
T *Once(std::atomic<T *> &slot, Make make, Free free) {
    T *table = slot.load(std::memory_order_acquire);
    if (table) return table;
    T *made = make();
    if (!made) return nullptr;
    if (slot.compare_exchange_strong(table, made, std::memory_order_acq_rel)) return made;
    free(made);
    return table;
}

} // namespace

const RsEncoder &SharedRsEncoder(uint32_t checkBytes) {
    static std::atomic<const RsEncoder *> slots[255]; /* zero before any use: no guard */
    return *Once(
        slots[checkBytes], [&] { return static_cast<const RsEncoder *>(new RsEncoder(checkBytes)); },
        [](const RsEncoder *e) { delete e; });
}

void *SharedRsDecoder(uint32_t checkBytes, uint32_t codewordLength) {
    /* One slot per shape, 255 x 256 pointers; a shortened code is the last n bytes of a
     * 255-byte one, so libfec pads it with 255 - n zeros. */
    static std::atomic<void *> slots[255 * 256];
    return Once(
        slots[checkBytes * 256 + codewordLength],
        [&] {
            return init_rs_char(8, kFieldPoly, 0, 1, static_cast<int>(checkBytes),
                                static_cast<int>(255 - codewordLength));
        },
        [](void *rs) { free_rs_char(rs); });
}

} // namespace dw
