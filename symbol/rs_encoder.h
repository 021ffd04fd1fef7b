#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace dw {

/* Systematic Reed-Solomon encoder over GF(256) with field polynomial 0x11d and generator
 * roots alpha^0 .. alpha^(checkBytes - 1), the code the decoder corrects. A table of the
 * generator multiplied by every feedback byte turns each data byte into one row XOR. */
class RsEncoder {
public:
    explicit RsEncoder(uint32_t checkBytes);

    /* parity receives checkBytes bytes, highest power first, to follow the data; data and
     * parity together are at most 255 bytes (longer requests write nothing). */
    void Encode(const uint8_t *data, size_t length, uint8_t *parity) const;

private:
    uint32_t check_;
    std::vector<uint8_t> rows_; /* 256 rows of check_ bytes: feedback times the generator */
};

} // namespace dw
