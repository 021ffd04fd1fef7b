/*
 * Lends each thread one reusable output buffer and copies out just the filled part, since the
 * thread's next read may overwrite it.
 */
#include "readroad/payload_buffer.h"

#include "dotweave/dotweave.h"

#include <algorithm>

namespace dw {

std::span<uint8_t> PayloadBuffer() {
    thread_local std::vector<uint8_t> buffer(DW_MAX_PAYLOAD);
    return buffer;
}

std::vector<uint8_t> KeptPayload(std::span<const uint8_t> buffer, uint32_t length) {
    const size_t kept = std::min<size_t>(length, buffer.size());
    return std::vector<uint8_t>(buffer.begin(), buffer.begin() + std::ptrdiff_t(kept));
}

} // namespace dw
