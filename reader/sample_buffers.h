#pragma once
/* The two sampling buffers of a read, kSampleBufferBytes each, kept by the thread from one
 * read to the next. A fresh pair of this size is a fresh mapping, every page of which faults
 * in when the sampler clears it; the sampler clears the whole of both before it reads, so a
 * kept pair gives the same read. A read begun while another on the same thread holds the
 * pair (from a progress callback) gets a pair of its own. */
#include <cstdint>
#include <memory>

namespace dw {

class SampleBuffers {
public:
    SampleBuffers();
    ~SampleBuffers();
    SampleBuffers(const SampleBuffers &) = delete;
    SampleBuffers &operator=(const SampleBuffers &) = delete;

    /* false when memory ran out */
    bool Ready() const { return data_ && status_; }
    uint8_t *Data() const { return data_; }
    uint8_t *Status() const { return status_; }

private:
    bool kept_ = false; /* holding the thread's pair */
    std::unique_ptr<uint8_t[]> ownData_, ownStatus_;
    uint8_t *data_ = nullptr, *status_ = nullptr;
};

} // namespace dw
