#pragma once
/* Conversions whose truncation the frame locator depends on. */
#include <cmath>
#include <cstdint>
#include <limits>

namespace dw {

/* The quad estimate's products reach about 2^75. */
__extension__ typedef __int128 Int128;

/* Truncates toward zero into 32 bits; values beyond the range (and NaN, which
 * comes from a degenerate line) land on the nearest end, never on undefined. */
inline int32_t TruncToInt(double v) {
    if (std::isnan(v)) return std::numeric_limits<int32_t>::min();
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

/* floor(sqrt(v)), exact for every 64-bit value. */
inline uint64_t IntegerSqrt(uint64_t v) {
    uint64_t r = static_cast<uint64_t>(std::sqrt(static_cast<double>(v)));
    while (r > 0 && (r > UINT32_MAX || r * r > v)) --r;
    while (r < UINT32_MAX && (r + 1) * (r + 1) <= v) ++r;
    return r;
}

} // namespace dw
