#include "symbol/codec.h"

extern "C" {
#include <fec.h>
}

#include "symbol/rs_tables.h"

#include <cstring>

namespace dw {
namespace {

bool ValidParams(const EccParams *p) {
    return p && p->codewordLength <= 255 && p->checkBytes >= 1 && p->checkBytes < p->codewordLength &&
           p->dataBytes == p->codewordLength - p->checkBytes;
}

} // namespace

int32_t EccEncode(const uint8_t *src, uint8_t *dst, const EccParams *p) {
    if (!ValidParams(p) || !src || !dst) return kEccBadParams;
    const RsEncoder &encoder = SharedRsEncoder(p->checkBytes);
    for (uint32_t i = 0; i < p->codewordCount; ++i) {
        uint8_t *cw = dst + size_t{i} * p->codewordLength;
        std::memcpy(cw, src + size_t{i} * p->dataBytes, p->dataBytes);
        encoder.Encode(cw, p->dataBytes, cw + p->dataBytes);
    }
    return 1;
}

int32_t EccDecode(const uint8_t *received, const uint8_t *erasures, uint8_t *out, const EccParams *p) {
    if (!ValidParams(p) || !received || !out) return kEccBadParams;
    void *rs = SharedRsDecoder(p->checkBytes, p->codewordLength);
    if (!rs) return kEccBadParams;
    const RsEncoder &encoder = SharedRsEncoder(p->checkBytes);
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
            fixed = decode_rs_char(rs, word, positions, count);
            if (fixed < 0) std::memcpy(word, in, n);
        }
        /* Too many erasures, or they did not lead to a codeword: errors only. */
        if (fixed < 0 && decode_rs_char(rs, word, nullptr, 0) < 0) std::memcpy(word, in, n);
        std::memcpy(out + size_t{i} * p->dataBytes, word, p->dataBytes);
    }
    return 1;
}

} // namespace dw
