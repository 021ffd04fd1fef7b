/*
 * Computes the symbol checksum bytewise from a table built at compile time.
 */
#include "symbol/symbol_crc.h"

#include <array>

namespace dw {
namespace {

constexpr std::array<uint32_t, 256> MakeTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();

} // namespace

uint32_t SymbolCrc32(const uint8_t *data, size_t length) {
    uint32_t crc = 0;
    // The mask cuts the 32-bit complement to eight bits: a first byte of 0 looks up entry 0xFF.
    for (size_t i = 0; i < length; ++i) crc = (crc >> 8) ^ kTable[(crc ^ ~uint32_t{data[i]}) & 0xFF];
    return crc;
}

} // namespace dw
