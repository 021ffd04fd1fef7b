/*
 * Packs the symbol header into 16 little-endian bytes and reads it back, the last four being a CRC
 * of the first twelve.
 */
#include "symbol/symbol_header.h"

#include "symbol/symbol_crc.h"

namespace dw {
namespace {

// Shifts make the layout independent of the host's byte order: 0x11223344 is stored as 44 33 22
// 11.
void Put32(uint8_t *p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put16(uint8_t *p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
uint32_t Get32(const uint8_t *p) {
    return p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
uint16_t Get16(const uint8_t *p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

} // namespace

void WriteSymbolHeader(SymbolHeader header, uint8_t out[kHeaderBytes]) {
    Put32(out, header.dataCrc);
    Put32(out + 4, header.dataLength);
    Put16(out + 8, header.checkBytes);
    Put16(out + 10, header.codewordLength);
    // Must come last, as it covers the bytes just written; the caller's headerCrc is ignored.
    Put32(out + 12, SymbolCrc32(out, 12));
}

bool ReadSymbolHeader(const uint8_t in[kHeaderBytes], SymbolHeader *header) {
    header->dataCrc = Get32(in);
    header->dataLength = Get32(in + 4);
    header->checkBytes = Get16(in + 8);
    header->codewordLength = Get16(in + 10);
    header->headerCrc = Get32(in + 12);
    // The fields are filled in even on a mismatch, so they count only after true.
    return header->headerCrc == SymbolCrc32(in, 12);
}

} // namespace dw
