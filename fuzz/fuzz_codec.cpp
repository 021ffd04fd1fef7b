/* The Reed-Solomon decoder on codewords of any legal shape. Mode 0: arbitrary received bytes
 * and erasure map; it must stay inside its buffers. Mode 1: codewords the encoder made, hit
 * by fuzzer-chosen errors and erasures; whatever the code can correct (2 errors + erasures
 * <= check bytes) must come back exactly. */
#include "fuzz/fuzz_input.h"
#include "symbol/codec.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void Fail(const char *why) {
    std::fprintf(stderr, "fuzz_codec: %s\n", why);
    std::abort();
}

/* Bytes from the input, repeated when it runs short. */
void FillFrom(dw::fuzz::FuzzInput &in, std::vector<uint8_t> *bytes) {
    if (in.Empty()) return;
    const size_t n = std::min(bytes->size(), in.RestSize());
    for (size_t i = 0; i < bytes->size(); ++i) (*bytes)[i] = in.Rest()[i % n];
    in.Skip(n);
}

} // namespace

/* Layout: u8 codeword length (2..255), u8 check bytes (1..n-1), u8 codewords (0..16), u8 mode.
 * Mode 0: received bytes, then the erasure map (absent when mode bit 1 is set). Mode 1: the
 * data bytes, then damage of 3 bytes each: u8 codeword, u8 position, u8 xor mask; a position
 * with bit 7 set in the codeword byte is also marked as an erasure. */
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    dw::fuzz::FuzzInput in(data, size);
    dw::EccParams p{};
    p.codewordLength = in.TakeInRange<uint8_t>(2, 255);
    p.checkBytes = in.TakeInRange<uint8_t>(1, p.codewordLength - 1);
    p.dataBytes = p.codewordLength - p.checkBytes;
    p.codewordCount = in.Take<uint8_t>() % 17;
    const uint8_t mode = in.Take<uint8_t>();
    const size_t n = p.codewordLength, total = size_t{p.codewordCount} * n;
    /* never empty: no codewords still come with buffers, which the decoder does not touch */
    std::vector<uint8_t> received(std::max<size_t>(total, 1)), erasures(received.size(), 0),
        out(std::max<size_t>(size_t{p.codewordCount} * p.dataBytes, 1));

    if ((mode & 1) == 0) {
        FillFrom(in, &received);
        const bool withMap = (mode & 2) == 0;
        if (withMap) FillFrom(in, &erasures);
        if (dw::EccDecode(received.data(), withMap ? erasures.data() : nullptr, out.data(), &p) != 1)
            Fail("decode refused legal parameters");
        return 0;
    }

    std::vector<uint8_t> message(out.size());
    FillFrom(in, &message);
    if (dw::EccEncode(message.data(), received.data(), &p) != 1) Fail("encode refused legal parameters");
    const std::vector<uint8_t> sent = received;
    while (in.RestSize() >= 3 && p.codewordCount > 0) {
        const uint8_t which = in.Take<uint8_t>(), position = in.Take<uint8_t>(), mask = in.Take<uint8_t>();
        const size_t at = size_t{which % p.codewordCount} * n + position % n;
        received[at] ^= mask;
        if (which & 0x80) erasures[at] = 0xFF;
    }
    if (dw::EccDecode(received.data(), erasures.data(), out.data(), &p) != 1) Fail("decode refused legal parameters");
    for (uint32_t i = 0; i < p.codewordCount; ++i) {
        uint32_t errors = 0, erased = 0;
        for (size_t j = i * n; j < (i + 1) * n; ++j) {
            if (erasures[j])
                ++erased;
            else if (received[j] != sent[j])
                ++errors;
        }
        if (2 * errors + erased > p.checkBytes) continue;
        if (std::memcmp(out.data() + size_t{i} * p.dataBytes, message.data() + size_t{i} * p.dataBytes, p.dataBytes))
            Fail("a correctable codeword came back wrong");
    }
    return 0;
}
