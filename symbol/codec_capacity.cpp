#include "symbol/codec.h"

namespace dw {
namespace {

struct Layout {
    uint32_t n, check, count;
};

uint32_t LevelOf(uint32_t n, uint32_t check) { return check * 100 / (n - check); }

/* The codeword layout of a T-byte symbol: codewords as long as the 255-byte limit allows
 * while sharing the room evenly, so that few bytes stay filler; then the largest even
 * number of check bytes (up to half the codeword) that leaves room for the payload. */
bool Fit(uint32_t chars, uint32_t lines, const EccParams &p, Layout *out) {
    uint64_t total = uint64_t{chars} * lines;
    if (total > kMaxSymbolBytes || total < p.headerLength + 48) return false;
    uint32_t avail = static_cast<uint32_t>(total) - p.headerLength;
    uint32_t n = avail / ((avail + 254) / 255);
    uint32_t count = avail / n; /* what the reader recomputes from n */
    uint32_t minData = (p.dataLength + count - 1) / count;
    if (minData >= n) return false;
    uint32_t check = n - minData;
    if (check > n / 2) check = n / 2;
    check &= ~1u;
    if (check < 2 || LevelOf(n, check) < p.eccLevel) return false;
    *out = {n, check, count};
    return true;
}

bool ValidChars(uint32_t c) { return c >= 4 && c <= 84 && c % 4 == 0; }

} // namespace

EccParams HeaderEccParams() {
    EccParams p{};
    p.codewordLength = 48;
    p.checkBytes = 32;
    p.dataBytes = 16;
    p.codewordCount = 1;
    return p;
}

int32_t EccCapacity(EccParams *p) {
    if (!p || p->headerLength != 48 || p->eccLevel > 100) return kEccBadParams;
    if (p->charsPerLine != 0 && !ValidChars(p->charsPerLine)) return kEccBadParams;
    if (p->lines % 24 != 0) return kEccBadParams;
    if (p->charsPerLine == 0 && p->lines == 0) return kEccBadParams;

    Layout layout{};
    bool found = false;
    if (p->charsPerLine != 0 && p->lines != 0) {
        found = Fit(p->charsPerLine, p->lines, *p, &layout);
    } else if (p->lines == 0) {
        for (uint32_t lines = 24; !found && p->charsPerLine * lines <= kMaxSymbolBytes; lines += 24)
            if (Fit(p->charsPerLine, lines, *p, &layout)) p->lines = lines, found = true;
    } else {
        for (uint32_t chars = 4; !found && chars <= 84; chars += 4)
            if (Fit(chars, p->lines, *p, &layout)) p->charsPerLine = chars, found = true;
    }
    if (!found) return kEccTooLong;

    p->codewordLength = layout.n;
    p->checkBytes = layout.check;
    p->dataBytes = layout.n - layout.check;
    p->codewordCount = layout.count;
    p->capacity = layout.count * p->dataBytes;
    return 1;
}

} // namespace dw
