#include "symbol/rs_encoder.h"

#include <array>
#include <cstring>

namespace dw {
namespace {

struct Field {
    std::array<uint8_t, 512> exp{};
    std::array<int, 256> log{};
};

/* exp and log of GF(256) under x^8+x^4+x^3+x^2+1, exp doubled to skip a modulo. */
constexpr Field MakeField() {
    Field f;
    int x = 1;
    for (int i = 0; i < 255; ++i) {
        f.exp[size_t(i)] = f.exp[size_t(i) + 255] = uint8_t(x);
        f.log[size_t(x)] = i;
        x <<= 1;
        if (x & 0x100) x ^= 0x11d;
    }
    return f;
}

constexpr Field kField = MakeField();

uint8_t Multiply(uint8_t a, uint8_t b) {
    if (!a || !b) return 0;
    return kField.exp[size_t(kField.log[a] + kField.log[b])];
}

} // namespace

RsEncoder::RsEncoder(uint32_t checkBytes) : check_(checkBytes), rows_(size_t{256} * checkBytes) {
    /* g(x) = (x - a^0)(x - a^1)...; generator[i] is the coefficient of x^i. */
    std::vector<uint8_t> generator(checkBytes + 1, 0);
    generator[0] = 1;
    for (uint32_t r = 0; r < checkBytes; ++r) {
        const uint8_t root = kField.exp[r];
        for (uint32_t i = r + 1; i > 0; --i) generator[i] = generator[i - 1] ^ Multiply(generator[i], root);
        generator[0] = Multiply(generator[0], root);
    }
    /* Row f, position j: what the feedback f adds to parity byte j after the shift. */
    for (uint32_t f = 0; f < 256; ++f)
        for (uint32_t j = 0; j < checkBytes; ++j)
            rows_[f * checkBytes + j] = Multiply(uint8_t(f), generator[checkBytes - 1 - j]);
}

void RsEncoder::Encode(const uint8_t *data, size_t length, uint8_t *parity) const {
    /* A sliding window instead of a shift register: before data byte i the register is
     * window[i .. i + check), so each step only XORs one row in, eight bytes at a time. */
    uint8_t window[255] = {}; /* a codeword over GF(256) has at most 255 bytes */
    if (length + check_ > sizeof window) return;
    for (size_t i = 0; i < length; ++i) {
        const uint8_t *row = rows_.data() + size_t(data[i] ^ window[i]) * check_;
        uint8_t *dst = window + i + 1;
        size_t j = 0;
        for (; j + 8 <= check_; j += 8) {
            uint64_t a, b;
            std::memcpy(&a, dst + j, 8);
            std::memcpy(&b, row + j, 8);
            a ^= b;
            std::memcpy(dst + j, &a, 8);
        }
        for (; j < check_; ++j) dst[j] ^= row[j];
    }
    std::memcpy(parity, window + length, check_);
}

} // namespace dw
