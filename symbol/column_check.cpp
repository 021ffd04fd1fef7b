#include "symbol/column_check.h"

namespace dw {

uint8_t ColumnCheck(uint32_t v) {
    for (int i = 0; i < 24; ++i) v = (v & 1) ? (v >> 1) ^ 0x8D : v >> 1;
    return static_cast<uint8_t>(v);
}

} // namespace dw
