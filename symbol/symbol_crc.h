#pragma once
#include <cstddef>
#include <cstdint>

namespace dw {

/* The reflected CRC-32 (polynomial 0xEDB88320) with a zero start, each byte complemented
 * before it is folded in and no final complement: "abc" gives 0xCADBBEC2, no bytes give 0. */
uint32_t SymbolCrc32(const uint8_t *data, size_t length);

} // namespace dw
