#pragma once
#include <cstdint>

namespace dw {

/* Bounds of the uncompressed length that a CompressedBlock may state. */
inline constexpr uint32_t kMaxBlockLength = 327680;

inline void PutLe32(uint8_t *p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

inline uint32_t GetLe32(const uint8_t *p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

/* Percent of done in total, without overflow; total is never 0 here. */
inline int32_t Percent(uint32_t done, uint32_t total) { return int32_t(uint64_t(done) * 100 / total); }

} // namespace dw
