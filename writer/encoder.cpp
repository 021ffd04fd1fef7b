/*
 * Builds the cell matrix of a symbol from its payload. BuildStream scrambles the zero-padded
 * payload and writes header codewords, then payload codewords, over a filler background.
 * EncodeSymbol interleaves that stream and adds a check line after each three data lines.
 */
#include "writer/encoder.h"

#include "symbol/column_check.h"
#include "symbol/scramble.h"
#include "symbol/symbol_crc.h"
#include "symbol/symbol_header.h"
#include "writer/filler.h"

#include <cstring>
#include <memory>
#include <new>

namespace dw {
namespace {

using Buffer = std::unique_ptr<uint8_t[]>;

// Zero-filled, and null rather than an exception when memory runs out, so each caller must test
// the result.
Buffer Allocate(size_t size) { return Buffer(new (std::nothrow) uint8_t[size]()); }

/* Header and payload codewords in codeword order; bytes after the last codeword keep filler. */
int32_t BuildStream(const GridParams &p, const EccParams &ecc, size_t total, Buffer *stream) {
    Buffer payload = Allocate(total);
    if (!payload) return DW_ERR_MEMORY;
    if (p.dataLength) std::memcpy(payload.get(), p.data, p.dataLength);
    // Must come before the header is built: its CRC covers the first dataLength bytes as they are
    // after scrambling.
    Scramble(payload.get(), ecc.capacity);

    uint8_t header[kHeaderBytes];
    WriteSymbolHeader({SymbolCrc32(payload.get(), p.dataLength), p.dataLength, static_cast<uint16_t>(ecc.checkBytes),
                       static_cast<uint16_t>(ecc.codewordLength), 0},
                      header);

    *stream = Allocate(total);
    if (!*stream) return DW_ERR_MEMORY;
    // One byte is drawn for each stream position, even those codewords then overwrite, so the
    // generator advances by total per symbol.
    for (size_t i = 0; i < total; ++i) (*stream)[i] = NextFillerByte();

    const EccParams headerEcc = HeaderEccParams();
    if (EccEncode(header, stream->get(), &headerEcc) != 1) return DW_ERR_BAD_REQUEST;
    if (EccEncode(payload.get(), stream->get() + kHeaderCodewordBytes, &ecc) != 1) return DW_ERR_BAD_REQUEST;
    return DW_OK;
}

} // namespace

int32_t EncodeSymbol(const GridParams &p, const EccParams &ecc, CellImage *cells) {
    const uint32_t chars = ecc.charsPerLine, lines = ecc.lines;
    const size_t total = size_t{chars} * lines;

    Buffer symbolOrder;
    {
        Buffer stream;
        if (int32_t r = BuildStream(p, ecc, total, &stream); r != DW_OK) return r;
        symbolOrder = Allocate(total);
        if (!symbolOrder) return DW_ERR_BAD_REQUEST;
        // The sizes are passed in units of 4 characters and 24 lines, so both must be exact
        // multiples.
        EccInterleave(1, stream.get(), symbolOrder.get(), chars / 4, lines / 24);
    }

    int lastReported = -1;
    for (uint32_t g = 0; g < lines / 3; ++g) {
        // Encoding takes the first half of the progress range: 24 lines make 8 groups, reporting
        // 6, 12, 18 and so on up to 50.
        const int percent = static_cast<int>(150 * (g + 1) / lines);
        if (p.progress && percent != lastReported) {
            lastReported = percent;
            if (p.progress(102, percent, 0) != 1) return DW_ERR_CANCELLED;
        }
        const uint8_t *data = symbolOrder.get() + size_t{3 * g} * chars;
        uint8_t *row = cells->Row(4 * g);
        std::memcpy(row, data, size_t{3} * chars);
        for (uint32_t j = 0; j < chars; ++j)
            row[3 * chars + j] = CheckLineByte(data[j], data[chars + j], data[2 * chars + j]);
    }
    return DW_OK;
}

} // namespace dw
