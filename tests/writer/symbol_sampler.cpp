/*
 * Reads a perfect bitmap back into its payload for the writer's tests. SampleCells packs the dot
 * at each cell centre into bytes, and DecodeCells takes those through the check lines, the
 * interleave, the header, error correction, the CRC and the scramble, in that order. Both must be
 * given the same character and line counts.
 */
#include "writer/symbol_sampler.h"

#include "symbol/codec.h"
#include "symbol/column_check.h"
#include "symbol/scramble.h"
#include "symbol/symbol_crc.h"

namespace dw {

std::vector<uint8_t> SampleCells(const MonoBitmap &b, int dX, int dY, int chars, int lines) {
    const int rows = lines * 4 / 3;
    std::vector<uint8_t> cells(size_t(chars) * size_t(rows), 0);
    for (int r = 0; r < rows; ++r) {
        // Skips the 16 dot margin and goes to the middle of the cell: row 1 with dY 6 is read at
        // 16 + 6 + 3 = 25.
        const uint8_t *row = b.bits + size_t(16 + r * dY + dY / 2) * size_t(b.bytesPerLine);
        for (int c = 0; c < chars * 8; ++c) {
            const int x = 16 + c * dX + dX / 2;
            if ((row[x / 8] >> (7 - x % 8)) & 1)
                cells[size_t(r) * size_t(chars) + size_t(c / 8)] |= uint8_t(0x80 >> (c % 8));
        }
    }
    return cells;
}

SampledSymbol DecodeCells(const std::vector<uint8_t> &cells, int chars, int lines) {
    SampledSymbol out;
    const size_t total = size_t(chars) * size_t(lines);
    std::vector<uint8_t> symbolOrder(total), stream(total);
    // Each group is 4 printed rows, 3 of data and their check line; only the data rows are kept.
    for (int g = 0; g < lines / 3; ++g) {
        const uint8_t *group = cells.data() + size_t(4 * g) * size_t(chars);
        for (int j = 0; j < chars; ++j)
            if (CheckLineByte(group[j], group[chars + j], group[2 * chars + j]) != group[3 * chars + j])
                ++out.badCheckLines;
        std::copy(group, group + 3 * chars, symbolOrder.begin() + std::ptrdiff_t(3 * g) * chars);
    }
    EccInterleave(2, stream.data(), symbolOrder.data(), uint32_t(chars / 4), uint32_t(lines / 24));

    const EccParams headerEcc = HeaderEccParams();
    uint8_t headerBytes[16];
    EccDecode(stream.data(), nullptr, headerBytes, &headerEcc);
    out.headerOk = ReadSymbolHeader(headerBytes, &out.header);
    // The codeword length divides below, so zero has to stop here.
    if (!out.headerOk || out.header.codewordLength == 0 || out.header.codewordLength > 255) return out;

    EccParams ecc{};
    ecc.codewordLength = out.header.codewordLength;
    ecc.checkBytes = out.header.checkBytes;
    ecc.dataBytes = ecc.codewordLength - ecc.checkBytes;
    ecc.codewordCount = uint32_t((total - 48) / ecc.codewordLength);
    std::vector<uint8_t> data(size_t(ecc.codewordCount) * ecc.dataBytes);
    EccDecode(stream.data() + 48, nullptr, data.data(), &ecc);
    if (out.header.dataLength > data.size()) return out;
    // The CRC covers the scrambled bytes, so it is taken before Scramble changes them in place.
    out.dataCrcOk = SymbolCrc32(data.data(), out.header.dataLength) == out.header.dataCrc;
    Scramble(data.data(), out.header.dataLength);
    out.payload.assign(data.begin(), data.begin() + out.header.dataLength);
    return out;
}

} // namespace dw
