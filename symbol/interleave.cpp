#include "symbol/codec.h"

#include <cmath>
#include <initializer_list>
#include <numeric>

namespace dw {
namespace {

/* Byte i of the codeword stream goes to symbol position (i * stride) mod T. Write the
 * stride as a + m * charsPerLine: consecutive bytes of a codeword then step a columns and
 * about m lines at a time. With a / charsPerLine and m / lines near the two constants of
 * the plastic-number sequence (0.5698, 0.7549), the bytes of any codeword fall evenly over
 * the symbol's area, so a lost line group, a column scratch or a stain touches each
 * codeword only a few times. The stride is coprime with T, which makes it a bijection.
 * Candidates go outward from the rounded constants, the larger one first at each distance
 * (a0, a0 + 1, a0 - 1, a0 + 2, ...; m likewise): that order is part of the format. */
uint32_t Stride(uint32_t chars, uint32_t lines) {
    const uint32_t total = chars * lines;
    const long a0 = std::lround(0.5698402910 * chars);
    const long m0 = std::lround(0.7548776662 * lines);
    for (long da = 0; da < static_cast<long>(chars); ++da) {
        for (long sa : {a0 + da, a0 - da}) {
            if (sa <= 0 || sa >= static_cast<long>(chars) || std::gcd(sa, long{chars}) != 1) continue;
            for (long dm = 0; dm < static_cast<long>(lines); ++dm) {
                for (long m : {m0 + dm, m0 - dm}) {
                    if (m < 0 || m >= static_cast<long>(lines)) continue;
                    long stride = sa + m * static_cast<long>(chars);
                    if (std::gcd(stride, static_cast<long>(total)) == 1) return static_cast<uint32_t>(stride);
                }
            }
        }
    }
    return 1; /* not reached for T a multiple of 96: stride 1 keeps it a bijection */
}

} // namespace

uint32_t InterleavePosition(uint32_t i, uint32_t chars, uint32_t lines) {
    const uint64_t total = uint64_t{chars} * lines;
    return static_cast<uint32_t>(uint64_t{i} * Stride(chars, lines) % total);
}

int32_t EccInterleave(int mode, uint8_t *codewordOrder, uint8_t *symbolOrder, uint32_t charQuads,
                      uint32_t lineGroups) {
    if (!codewordOrder || !symbolOrder || charQuads == 0 || charQuads > 21 || lineGroups == 0 ||
        (mode != 1 && mode != 2))
        return kEccBadParams;
    const uint32_t chars = charQuads * 4, lines = lineGroups * 24;
    const uint64_t total = uint64_t{chars} * lines;
    if (total > kMaxSymbolBytes) return kEccBadParams;
    const uint32_t stride = Stride(chars, lines);
    uint32_t pos = 0;
    for (uint32_t i = 0; i < total; ++i) {
        if (mode == 1)
            symbolOrder[pos] = codewordOrder[i];
        else
            codewordOrder[i] = symbolOrder[pos];
        pos += stride;
        if (pos >= total) pos -= static_cast<uint32_t>(total);
    }
    return 1;
}

} // namespace dw
