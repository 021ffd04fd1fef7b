/*
 * Builds the parts of a PNG file as byte vectors, which a test joins with operator+. Rows pass
 * through FilterRows, Deflated and IdatChunks in that order, and the result goes after PngStart;
 * the closing IEND chunk is left to the caller, through PngChunk. Numbers of four bytes are
 * written most significant byte first, as PNG stores them.
 */
#include "tests/imaging/png_builder.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>

namespace dw::test {

namespace {

void Put32(Bytes *out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out->push_back(uint8_t(v >> shift));
}

// Ties go to a, then b, then c; a decoder must break them in the same order. With a = 10, b = 20,
// c = 15, p is 15 and the distances are 5, 5 and 0, so c is chosen.
int Paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

} // namespace

Bytes FilterRows(const Bytes &rows, size_t rowBytes, const std::vector<uint8_t> &types) {
    Bytes out;
    for (size_t y = 0; y < types.size(); ++y) {
        const uint8_t *row = rows.data() + y * rowBytes, *above = y > 0 ? row - rowBytes : nullptr;
        out.push_back(types[y]);
        for (size_t x = 0; x < rowBytes; ++x) {
            // Neighbours beyond the left or top edge count as 0. They are taken from the
            // unfiltered rows, not from out, because a decoder predicts from rows it has already
            // restored.
            const int a = x > 0 ? row[x - 1] : 0, b = above ? above[x] : 0, c = above && x > 0 ? above[x - 1] : 0;
            const int predicted = types[y] == 1   ? a
                                  : types[y] == 2 ? b
                                  : types[y] == 3 ? (a + b) / 2
                                  : types[y] == 4 ? Paeth(a, b, c)
                                                  : 0;
            // The difference wraps modulo 256: a 5 predicted as 10 is stored as 251, and adding 10
            // gives 5 again.
            out.push_back(uint8_t(row[x] - predicted));
        }
    }
    return out;
}

Bytes Deflated(const Bytes &bytes) {
    // The bound leaves room for the worst case; compress2 then replaces size with the real length,
    // to which out is cut.
    uLongf size = compressBound(uLong(bytes.size()));
    Bytes out(size);
    compress2(out.data(), &size, bytes.data(), uLong(bytes.size()), 9);
    out.resize(size);
    return out;
}

Bytes PngChunk(const char *type, const Bytes &data, bool goodCrc) {
    Bytes out;
    Put32(&out, uint32_t(data.size()));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The CRC covers type and data but not the length, hence the 4 bytes skipped.
    const uLong crc = crc32(0, out.data() + 4, uInt(out.size() - 4));
    Put32(&out, uint32_t(crc) ^ (goodCrc ? 0u : 1u));
    return out;
}

Bytes PngStart(uint32_t width, uint32_t height, int depth, int colourType, int interlace) {
    Bytes header;
    Put32(&header, width);
    Put32(&header, height);
    header.insert(header.end(), {uint8_t(depth), uint8_t(colourType), 0, 0, uint8_t(interlace)});
    return Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'} + PngChunk("IHDR", header);
}

Bytes PhysData(uint32_t x, uint32_t y, uint8_t unit) {
    Bytes data;
    Put32(&data, x);
    Put32(&data, y);
    data.push_back(unit);
    return data;
}

Bytes IdatChunks(const Bytes &stream, size_t piece) {
    Bytes out;
    // piece must be above 0, or at would never advance. Ten bytes with piece 4 give chunks of 4, 4
    // and 2; an empty stream gives none.
    for (size_t at = 0; at < stream.size(); at += piece)
        out = out + PngChunk("IDAT", Bytes(stream.begin() + long(at),
                                           stream.begin() + long(std::min(at + piece, stream.size()))));
    return out;
}

} // namespace dw::test
