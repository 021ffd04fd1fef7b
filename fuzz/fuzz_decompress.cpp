/* GetDecompressedSize and DecompressData on any block. An expansion that succeeds must say
 * the length the block states and agree byte for byte with zlib's own inflate. */
#include "dotweave/payload.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void Fail(const char *why) {
    std::fprintf(stderr, "fuzz_decompress: %s\n", why);
    std::abort();
}

int32_t GoOn(int32_t, int32_t, intptr_t) { return 1; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size > DW_MAX_PAYLOAD) return 0;
    /* GetDecompressedSize reads the 8-byte block header whatever the block's length. */
    std::vector<uint8_t> header(std::max<size_t>(size, DW_BLOCK_HEADER_BYTES), 0);
    std::memcpy(header.data(), data, size);
    uint32_t room = 0;
    const int32_t sized = GetDecompressedSize(header.data(), &room);
    if (sized != 1 && sized != 2 && sized != DW_ERR_DECOMPRESS)
        Fail("GetDecompressedSize gave an undocumented result");
    if (sized != 1) return 0;
    if (room < DW_BLOCK_HEADER_BYTES + 1 || room > DW_MAX_PAYLOAD + DW_BLOCK_HEADER_BYTES) Fail("room out of range");

    /* The block's area and the output area each hold the room asked for, and no more. */
    std::vector<uint8_t> block(std::max<size_t>(room, size), 0), output(room);
    std::memcpy(block.data(), data, size);
    uint32_t length = 0;
    const int32_t result = DecompressData(block.data(), output.data(), uint32_t(size), &length, GoOn);
    if (result != 1) return 0;
    if (length != room - DW_BLOCK_HEADER_BYTES) Fail("expanded length differs from the stated one");
    if (std::memcmp(block.data(), output.data(), length) != 0) Fail("the block does not hold the expansion");
    std::vector<uint8_t> inflated(length);
    uLongf inflatedLength = length;
    uLong consumed = uLong(size - DW_BLOCK_HEADER_BYTES);
    if (uncompress2(inflated.data(), &inflatedLength, data + DW_BLOCK_HEADER_BYTES, &consumed) != Z_OK ||
        inflatedLength != length || std::memcmp(inflated.data(), output.data(), length) != 0)
        Fail("expansion differs from zlib's");
    return 0;
}
