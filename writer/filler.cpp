/*
 * Supplies pseudo-random filler bytes from a generator whose state is per thread, so calls need no
 * lock.
 */
#include "writer/filler.h"

namespace dw {
namespace {
thread_local uint32_t fillerState = 1;
}

uint8_t NextFillerByte() {
    fillerState = fillerState * 214013u + 2531011u;
    return static_cast<uint8_t>((fillerState >> 16) & 0x7FFF);
}

} // namespace dw
