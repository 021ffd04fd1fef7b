#pragma once
#include <cstddef>
#include <cstdint>

namespace dw {

/* The 16 bytes at the start of every symbol's codeword stream, little-endian on paper. */
struct SymbolHeader {
    uint32_t dataCrc; /* SymbolCrc32 of the scrambled payload */
    uint32_t dataLength;
    uint16_t checkBytes;     /* of the data codewords */
    uint16_t codewordLength; /* of the data codewords */
    uint32_t headerCrc;      /* SymbolCrc32 of the 12 bytes before it */
};

inline constexpr size_t kHeaderBytes = 16;
/* The header travels as one codeword of 16 data and 32 check bytes. */
inline constexpr size_t kHeaderCodewordBytes = 48;

/* Fills in headerCrc and writes the 16 bytes. */
void WriteSymbolHeader(SymbolHeader header, uint8_t out[kHeaderBytes]);

/* Parses 16 bytes; true when the header CRC matches. */
bool ReadSymbolHeader(const uint8_t in[kHeaderBytes], SymbolHeader *header);

} // namespace dw
