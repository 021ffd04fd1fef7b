/* PNG files assembled piece by piece, for tests of the PNG decoders: rows filtered with
 * any of the five filters, the image stream cut into chunks at will, chunks with good or
 * bad CRCs. One byte a pixel or less (grey of 1 to 8 bits). */
#ifndef DW_TESTS_IMAGING_PNG_BUILDER_H
#define DW_TESTS_IMAGING_PNG_BUILDER_H

#include <cstdint>
#include <string>
#include <vector>

namespace dw::test {

using Bytes = std::vector<uint8_t>;

/* The rows (rowBytes each, one after the other) as a PNG image stream before
 * compression: row y filtered with types[y], preceded by its type byte. */
Bytes FilterRows(const Bytes &rows, size_t rowBytes, const std::vector<uint8_t> &types);

/* zlib's compression of the bytes, at its best level. */
Bytes Deflated(const Bytes &bytes);

/* A chunk: length, type, data and CRC (one that does not match when !goodCrc). */
Bytes PngChunk(const char *type, const Bytes &data, bool goodCrc = true);

/* The signature and the IHDR chunk. */
Bytes PngStart(uint32_t width, uint32_t height, int depth, int colourType = 0, int interlace = 0);

/* pHYs data: pixels per unit either way and the unit (1: metre). */
Bytes PhysData(uint32_t x, uint32_t y, uint8_t unit);

/* The stream in IDAT chunks of at most `piece` bytes each. */
Bytes IdatChunks(const Bytes &stream, size_t piece);

inline Bytes operator+(Bytes a, const Bytes &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace dw::test

#endif
