/*
 * Compresses a buffer in place into a block: a magic number, the original length, then the
 * imploded stream. Implode pulls its input through ReadInput and pushes its output through
 * WriteOutput, and both work on one Compression that CompressData reads afterwards. The stream is
 * collected in a separate area, so the caller's buffer is overwritten only on success and is
 * intact after a cancel or DW_NO_GAIN.
 */
#include "dotweave/payload.h"
#include "payload/block.h"
#include "payload/implode.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace dw {
namespace {

/* The state of one CompressData call, reached by the compressor's callbacks. */
struct Compression {
    const uint8_t *input;
    uint32_t length;
    uint32_t inputPos = 0;
    uint8_t *output;
    uint32_t outputPos = 0;
    ProgressCallback progress;
    // The last answer of progress; a value other than 1 means cancel.
    int32_t answer = 1;
};

uint32_t ReadInput(uint8_t *destination, uint32_t *count, void *user) {
    auto &c = *static_cast<Compression *>(user);
    // inputPos never passes length, so the subtraction cannot wrap; once all is read, n is 0 and
    // the compressor sees the end of the input.
    uint32_t n = std::min(*count, c.length - c.inputPos);
    std::memcpy(destination, c.input + c.inputPos, n);
    c.inputPos += n;
    if (c.progress) {
        c.answer = c.progress(100, Percent(c.inputPos, c.length), 0);
        // To the compressor this looks like the end of the input, so it winds up; CompressData
        // then finds the reason in answer.
        if (c.answer != 1) return 0;
    }
    return n;
}

void WriteOutput(const uint8_t *source, uint32_t *count, void *user) {
    auto &c = *static_cast<Compression *>(user);
    // Added in 64 bits so that the sum cannot wrap. Setting outputPos to length makes later writes
    // overflow too, and makes the final size test fail.
    if (uint64_t(c.outputPos) + *count > c.length) {
        c.outputPos = c.length; /* no longer a gain: stop collecting */
        return;
    }
    std::memcpy(c.output + c.outputPos, source, *count);
    c.outputPos += *count;
}

} // namespace
} // namespace dw

extern "C" DW_API int32_t CompressData(uint8_t *buffer, uint32_t length, uint32_t mode, uint32_t *blockLength,
                                       ProgressCallback progress) {
    using namespace dw;
    if (!buffer || !blockLength || length == 0) return DW_ERR_BAD_REQUEST;
    if (length > kMaxBlockLength) return DW_ERR_TOO_LONG;
    std::unique_ptr<uint8_t[]> output(new (std::nothrow) uint8_t[length]());
    if (!output) return DW_ERR_MEMORY;
    std::unique_ptr<uint8_t[]> work(new (std::nothrow) uint8_t[kImplodeWorkBytes]());
    if (!work) return DW_ERR_MEMORY;

    Compression c{buffer, length, 0, output.get(), 0, progress, 1};
    uint32_t dictionary = kDictionaryBytes;
    uint32_t ok = Implode(ReadInput, WriteOutput, work.get(), &c, &mode, &dictionary);
    // Tested before the size, since a cancelled run leaves a short stream that could pass for a
    // good gain.
    if (c.answer != 1) return DW_ERR_CANCELLED;
    // The block must be smaller than the input: for 1000 bytes, header and stream together may
    // take 999 at most.
    if (uint64_t(c.outputPos) + DW_BLOCK_HEADER_BYTES >= length || ok == 0) return DW_NO_GAIN;
    PutLe32(buffer, DW_BLOCK_MAGIC);
    PutLe32(buffer + 4, length);
    std::memcpy(buffer + DW_BLOCK_HEADER_BYTES, output.get(), c.outputPos);
    *blockLength = c.outputPos + DW_BLOCK_HEADER_BYTES;
    return DW_OK;
}
