/*
 * Expands an imploded stream into an area of known size and accepts it only if it fills that size
 * exactly. ExpandBlock checks the block's header and passes the stream behind it to ExpandStream,
 * which runs Explode with ReadStream and WriteExpanded as its two ends. These share one Expansion:
 * an overflow or a cancel noted while writing makes the next read return nothing, which ends the
 * run.
 */
#include "payload/expand.h"

#include "dotweave/payload.h"
#include "payload/block.h"
#include "payload/implode.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace dw {
namespace {

/* The state of one expansion, reached by the decompressor's callbacks. */
struct Expansion {
    const uint8_t *stream;
    uint32_t streamLength;
    uint32_t readPos = 0;
    uint8_t *output;
    uint32_t length;
    uint32_t writePos = 0;
    bool overflow = false; /* the stream produced more than length */
    ProgressCallback progress;
    int32_t answer = 1;
};

uint32_t ReadStream(uint8_t *destination, uint32_t *count, void *user) {
    auto &e = *static_cast<Expansion *>(user);
    if (e.answer != 1 || e.overflow) return 0; /* starve the decompressor: it stops at once */
    uint32_t n = std::min(*count, e.streamLength - e.readPos);
    std::memcpy(destination, e.stream + e.readPos, n);
    e.readPos += n;
    return n;
}

void WriteExpanded(const uint8_t *source, uint32_t *count, void *user) {
    auto &e = *static_cast<Expansion *>(user);
    // Copies only what still fits: with length 100, 90 bytes written and 20 arriving, 10 are
    // copied and overflow is set.
    uint32_t n = std::min(*count, e.length - e.writePos);
    if (n < *count) e.overflow = true;
    std::memcpy(e.output + e.writePos, source, n);
    e.writePos += n;
    // Once progress has cancelled it is not asked again, so a later 1 cannot undo the cancel.
    // Percent divides by length, which therefore must not be 0 when there is a callback.
    if (e.progress && e.answer == 1) e.answer = e.progress(110, Percent(e.writePos, e.length), 0);
}

} // namespace

// output must have room for length bytes, and length must be the exact size expected, not an upper
// bound.
int32_t ExpandStream(const uint8_t *stream, uint32_t streamLength, uint8_t *output, uint32_t length,
                     ProgressCallback progress) {
    std::unique_ptr<uint8_t[]> work(new (std::nothrow) uint8_t[kExplodeWorkBytes]());
    if (!work) return DW_ERR_MEMORY;
    Expansion e{stream, streamLength, 0, output, length, 0, false, progress, 1};
    uint32_t ok = Explode(ReadStream, WriteExpanded, work.get(), streamLength, &e);
    // Tested first, because a cancelled run is also cut short and would otherwise be reported as
    // damaged data.
    if (e.answer != 1) return DW_ERR_CANCELLED;
    // A stream that yields too little fails on writePos, one that yields too much on overflow.
    return ok != 0 && !e.overflow && e.writePos == length ? DW_OK : DW_ERR_DECOMPRESS;
}

int32_t ExpandBlock(const uint8_t *block, uint32_t blockLength, uint8_t *output, uint32_t outputCapacity,
                    uint32_t *uncompressedLength, ProgressCallback progress) {
    // A null output counts as an area that could not be allocated; being tested first, it gives
    // DW_ERR_MEMORY whatever the block is.
    if (!output) return DW_ERR_MEMORY;
    // Must come before the header is read, as it ensures that the magic number and the length are
    // there.
    if (blockLength <= DW_BLOCK_HEADER_BYTES) return DW_NOT_COMPRESSED;
    if (!block || !uncompressedLength) return DW_ERR_BAD_REQUEST;
    if (GetLe32(block) != DW_BLOCK_MAGIC) return DW_NOT_COMPRESSED;
    uint32_t length = GetLe32(block + 4);
    // The stated length comes from the data, so it is held against the fixed bound and the
    // caller's room before anything is written.
    if (length == 0 || length > kMaxBlockLength || length > outputCapacity) return DW_ERR_DECOMPRESS;
    *uncompressedLength = length;
    // uncompressedLength is already set at this point, so it says nothing about the output unless
    // the result is DW_OK.
    return ExpandStream(block + DW_BLOCK_HEADER_BYTES, blockLength - DW_BLOCK_HEADER_BYTES, output, length, progress);
}

} // namespace dw
