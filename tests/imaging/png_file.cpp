/*
 * Writes a complete PNG in memory: the same row is fed to zlib as often as asked, and the
 * compressed stream goes into a single IDAT chunk between IHDR and IEND. The height in the header
 * and the number of rows written are independent, so a file can declare more rows than it holds.
 * Just one uncompressed row is kept, however tall the image.
 */
#include "tests/imaging/png_file.h"

#include <zlib.h>

#include <string>

namespace dw::test {

namespace {

void Put32(std::vector<uint8_t> *out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out->push_back(uint8_t(v >> shift));
}

void Chunk(std::vector<uint8_t> *out, const char *type, const std::vector<uint8_t> &data) {
    Put32(out, uint32_t(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out->insert(out->end(), body.begin(), body.end());
    Put32(out, uint32_t(crc32(0, body.data(), uInt(body.size()))));
}

} // namespace

std::vector<uint8_t> PngFile(uint32_t width, uint32_t height, int depth, int colourType,
                             const std::vector<uint8_t> &row, uint32_t rows) {
    std::vector<uint8_t> line(1, 0); /* filter type 0 */
    line.insert(line.end(), row.begin(), row.end());
    z_stream z{};
    deflateInit(&z, 9);
    std::vector<uint8_t> idat, buffer(1 << 16);
    // One turn more than there are rows: the last has no input and ends the stream with Z_FINISH.
    // With rows = 0 it is the only turn and yields a valid, empty zlib stream.
    for (uint32_t y = 0; y <= rows; ++y) {
        const bool last = y == rows;
        z.next_in = last ? nullptr : line.data();
        z.avail_in = last ? 0 : uInt(line.size());
        // An output buffer filled to the end may mean that deflate holds more, so it is called
        // again until it leaves room.
        do {
            z.next_out = buffer.data();
            z.avail_out = uInt(buffer.size());
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            idat.insert(idat.end(), buffer.data(), z.next_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    Put32(&header, width);
    Put32(&header, height);
    header.insert(header.end(), {uint8_t(depth), uint8_t(colourType), 0, 0, 0});
    Chunk(&png, "IHDR", header);
    Chunk(&png, "IDAT", idat);
    Chunk(&png, "IEND", {});
    return png;
}

} // namespace dw::test
