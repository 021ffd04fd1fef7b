/*
 * The constructor claims the thread's pair through a flag and the destructor clears it, leaving
 * the memory for the next read.
 */
#include "reader/sample_buffers.h"

#include "reader/reader_call.h"

#include <new>

namespace dw {
namespace {

struct KeptPair {
    std::unique_ptr<uint8_t[]> data, status;
    bool held = false;
};

thread_local KeptPair kept;

uint8_t *Allocated(std::unique_ptr<uint8_t[]> &buffer) {
    // A failed allocation leaves null, so the pair's next holder tries again.
    if (!buffer) buffer.reset(new (std::nothrow) uint8_t[kSampleBufferBytes]);
    return buffer.get();
}

} // namespace

SampleBuffers::SampleBuffers() {
    if (!kept.held) {
        kept.held = kept_ = true;
        data_ = Allocated(kept.data);
        status_ = Allocated(kept.status);
    } else {
        data_ = Allocated(ownData_);
        status_ = Allocated(ownStatus_);
    }
}

SampleBuffers::~SampleBuffers() {
    // A nested object must leave the outer holder's claim standing.
    if (kept_) kept.held = false;
}

} // namespace dw
