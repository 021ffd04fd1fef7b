#include "symbol/codec.h"

extern "C" {
#include <fec.h>
}

#include "symbol/rs_encoder.h"

#include <cstring>
#include <memory>

namespace dw {
namespace {

/* Field generator x^8+x^4+x^3+x^2+1; roots alpha^0 .. alpha^(check-1). */
constexpr int kFieldPoly = 0x11d;

struct RsDeleter {
    void operator()(void *rs) const { free_rs_char(rs); }
};
using RsCodec = std::unique_ptr<void, RsDeleter>;

bool ValidParams(const EccParams *p) {
    return p && p->codewordLength <= 255 && p->checkBytes >= 1 && p->checkBytes < p->codewordLength &&
           p->dataBytes == p->codewordLength - p->checkBytes;
}

/* A shortened code: the codeword is the last n bytes of a 255-byte one. */
RsCodec MakeCodec(const EccParams *p) {
    return RsCodec(init_rs_char(8, kFieldPoly, 0, 1, static_cast<int>(p->checkBytes),
                                static_cast<int>(255 - p->codewordLength)));
}

} // namespace

int32_t EccEncode(const uint8_t *src, uint8_t *dst, const EccParams *p) {
    if (!ValidParams(p) || !src || !dst) return kEccBadParams;
    const RsEncoder encoder(p->checkBytes);
    for (uint32_t i = 0; i < p->codewordCount; ++i) {
        uint8_t *cw = dst + size_t{i} * p->codewordLength;
        std::memcpy(cw, src + size_t{i} * p->dataBytes, p->dataBytes);
        encoder.Encode(cw, p->dataBytes, cw + p->dataBytes);
    }
    return 1;
}

int32_t EccDecode(const uint8_t *received, const uint8_t *erasures, uint8_t *out, const EccParams *p) {
    if (!ValidParams(p) || !received || !out) return kEccBadParams;
    RsCodec rs = MakeCodec(p);
    if (!rs) return kEccBadParams;
    const RsEncoder encoder(p->checkBytes);
    const uint32_t n = p->codewordLength;
    uint8_t word[255], parity[255];
    int positions[255];
    for (uint32_t i = 0; i < p->codewordCount; ++i) {
        const uint8_t *in = received + size_t{i} * n;
        /* Most words of a good scan arrive whole: a word whose parity is its data's is a
         * codeword, which the decoder would return unchanged after computing its syndromes
         * at many times the cost of encoding it again. */
        encoder.Encode(in, p->dataBytes, parity);
        if (std::memcmp(parity, in + p->dataBytes, p->checkBytes) == 0) {
            std::memcpy(out + size_t{i} * p->dataBytes, in, p->dataBytes);
            continue;
        }
        int count = 0;
        if (erasures) {
            const uint8_t *map = erasures + size_t{i} * n;
            for (uint32_t j = 0; j < n; ++j)
                if (map[j] != 0) positions[count++] = static_cast<int>(j);
        }
        std::memcpy(word, in, n);
        int fixed = -1;
        if (count > 0 && count <= static_cast<int>(p->checkBytes)) {
            fixed = decode_rs_char(rs.get(), word, positions, count);
            if (fixed < 0) std::memcpy(word, in, n);
        }
        /* Too many erasures, or they did not lead to a codeword: errors only. */
        if (fixed < 0 && decode_rs_char(rs.get(), word, nullptr, 0) < 0) std::memcpy(word, in, n);
        std::memcpy(out + size_t{i} * p->dataBytes, word, p->dataBytes);
    }
    return 1;
}

} // namespace dw
