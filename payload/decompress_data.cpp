#include "dotweave/payload.h"
#include "payload/block.h"
#include "payload/expand.h"

#include <cstring>

extern "C" DW_API int32_t GetDecompressedSize(const uint8_t *block, uint32_t *size) {
    using namespace dw;
    if (!block || !size) return DW_ERR_BAD_REQUEST;
    if (GetLe32(block) != DW_BLOCK_MAGIC) return DW_NOT_COMPRESSED;
    uint32_t length = GetLe32(block + 4);
    if (length == 0 || length > kMaxBlockLength) return DW_ERR_DECOMPRESS; /* no block states that */
    *size = length + DW_BLOCK_HEADER_BYTES;
    return DW_OK;
}

/* The caller's two areas hold what GetDecompressedSize answered, so the stated length
 * (bounded by 327680) is the room of both. */
extern "C" DW_API int32_t DecompressData(uint8_t *block, uint8_t *output, uint32_t blockLength,
                                         uint32_t *uncompressedLength, ProgressCallback progress) {
    using namespace dw;
    uint32_t stated = block && blockLength > DW_BLOCK_HEADER_BYTES ? GetLe32(block + 4) : 0;
    int32_t result = ExpandBlock(block, blockLength, output, stated, uncompressedLength, progress);
    if (result == DW_OK) std::memmove(block, output, *uncompressedLength);
    return result;
}
