#include "symbol/column_check.h"

#include <array>
#include <cstddef>

namespace dw {
namespace {

constexpr uint8_t Check(uint32_t v) {
    for (int i = 0; i < 24; ++i) v = (v & 1) ? (v >> 1) ^ 0x8D : v >> 1;
    return static_cast<uint8_t>(v);
}

/* The check is linear over XOR, so it is the XOR of one table lookup per byte. */
constexpr std::array<std::array<uint8_t, 256>, 3> MakeTables() {
    std::array<std::array<uint8_t, 256>, 3> t{};
    for (uint32_t b = 0; b < 256; ++b)
        for (int k = 0; k < 3; ++k) t[size_t(k)][b] = Check(b << (8 * k));
    return t;
}

constexpr auto kTables = MakeTables();

} // namespace

uint8_t ColumnCheck(uint32_t v) { return Check(v); }

uint8_t CheckLineByte(uint8_t b0, uint8_t b1, uint8_t b2) {
    return static_cast<uint8_t>(~(kTables[0][b0] ^ kTables[1][b1] ^ kTables[2][b2]));
}

} // namespace dw
