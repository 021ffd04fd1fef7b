/* Decoding and verification: the last stage of a read. */
#include "reader/decode.h"

#include "symbol/codec.h"
#include "symbol/scramble.h"
#include "symbol/symbol_crc.h"
#include "symbol/symbol_header.h"

#include <cstring>
#include <new>
#include <vector>

namespace dw {
namespace {

/* Status 251 and 255: read wrong twice, or wrong after a reading of no use. */
bool Erasure(uint8_t status) { return status == 0xFB || status == 0xFF; }

bool Obtain(std::vector<uint8_t> *buffer, size_t size) {
    try {
        buffer->assign(size, 0);
    } catch (const std::bad_alloc &) {
        return false;
    }
    return true;
}

/* Mode 2 of the interleave through the scratch buffer, back into `symbol`. */
void Deinterleave(uint8_t *symbol, std::vector<uint8_t> &scratch, uint32_t chars, uint32_t lines, uint32_t total) {
    EccInterleave(2, scratch.data(), symbol, chars / 4, lines / 24);
    std::memcpy(symbol, scratch.data(), total);
}

/* A header that passed its CRC may still describe no code the codec takes (no check
 * bytes, no data bytes, codewords over 255 bytes), or more payload than its codewords hold. */
bool Describable(const SymbolHeader &h, uint32_t total) {
    if (h.checkBytes == 0 || h.checkBytes >= h.codewordLength || h.codewordLength > 255) return false;
    const uint64_t count = (total - kHeaderCodewordBytes) / h.codewordLength;
    return h.dataLength <= count * (h.codewordLength - h.checkBytes);
}

EccParams DataRecord(const SymbolHeader &h, uint32_t total) {
    EccParams p{};
    p.codewordLength = h.codewordLength;
    p.checkBytes = h.checkBytes;
    p.dataBytes = p.codewordLength - p.checkBytes;
    p.codewordCount = (total - kHeaderCodewordBytes) / p.codewordLength;
    return p;
}

} // namespace

int32_t DecodeSymbol(uint8_t *data, uint8_t *status, uint32_t chars, uint32_t lines, const OutputArea &out,
                     const Progress &progress) {
    const uint32_t total = chars * lines;
    std::vector<uint8_t> scratch, payload;
    if (!Obtain(&scratch, total)) return DW_ERR_MEMORY; /* the sampler keeps N x L within its buffers */
    Deinterleave(data, scratch, chars, lines, total);
    Deinterleave(status, scratch, chars, lines, total);
    if (!Obtain(&payload, total)) return DW_ERR_MEMORY;

    /* The scratch buffer becomes the erasure map; the status map stays as read. */
    uint8_t *erasures = scratch.data();
    for (uint32_t i = 0; i < total; ++i) erasures[i] = Erasure(status[i]) ? status[i] : 0;

    const EccParams headerRecord = HeaderEccParams();
    SymbolHeader header{};
    if (EccDecode(data, erasures, payload.data(), &headerRecord) != 1) return DW_ERR_MEMORY;
    if (!ReadSymbolHeader(payload.data(), &header)) {
        if (EccDecode(data, nullptr, payload.data(), &headerRecord) != 1) return DW_ERR_MEMORY;
        if (!ReadSymbolHeader(payload.data(), &header)) {
            progress.Raise(DW_EV_HEADER_FAILED, int32_t(kHeaderBytes), reinterpret_cast<intptr_t>(payload.data()));
            return DW_ERR_HEADER_CRC;
        }
    }

    if (!Describable(header, total)) {
        progress.Raise(DW_EV_HEADER_FAILED, int32_t(kHeaderBytes), reinterpret_cast<intptr_t>(payload.data()));
        return DW_ERR_HEADER_CRC;
    }
    const EccParams record = DataRecord(header, total);
    if (header.dataLength > out.capacity) return DW_ERR_BAD_REQUEST;

    const uint8_t *stream = data + kHeaderCodewordBytes;
    if (EccDecode(stream, erasures + kHeaderCodewordBytes, payload.data(), &record) != 1) return DW_ERR_MEMORY;
    int32_t result = DW_OK;
    if (SymbolCrc32(payload.data(), header.dataLength) != header.dataCrc) {
        if (EccDecode(stream, nullptr, payload.data(), &record) != 1) return DW_ERR_MEMORY;
        if (SymbolCrc32(payload.data(), header.dataLength) != header.dataCrc) result = DW_ERR_DATA_CRC;
    }
    *out.length = header.dataLength;
    std::memcpy(out.bytes, payload.data(), header.dataLength);
    Scramble(out.bytes, header.dataLength);

    alignas(8) DecodeBuffers buffers{data, status, uint16_t(chars), 0, 0};
    if (progress.Stops(DW_EV_CORRECTED, result, reinterpret_cast<intptr_t>(&buffers))) return DW_ERR_CANCELLED;
    return result;
}

} // namespace dw
