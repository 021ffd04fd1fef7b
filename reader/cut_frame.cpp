#include "reader/cut_frame.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace dw {
namespace {

/* The sampler's status of a byte it never wrote, and the erasure mark. */
constexpr uint8_t kUnwritten = 0xAA, kErased = 0xFF;

/* The point `rise` pixels above `from` on the line through `from` and `to`. */
ReadPoint OnSide(ReadPoint from, ReadPoint to, int64_t rise) {
    const int64_t dy = int64_t{from.y} - to.y;
    return ReadPoint{int32_t(from.x + (int64_t{to.x} - from.x) * rise / dy), int32_t(from.y - rise)};
}

} // namespace

int CutPlacements(int64_t lines100, CutPlacement out[kMostPlacements]) {
    if (lines100 <= 0) return 0;
    const int64_t span100 = lines100 + kFrameInset100;
    /* at least a line lost: a shorter cut is within the sampler's search */
    const int64_t first = (span100 + 100 + 2399) / 2400 * 24;
    int count = 0;
    for (int64_t whole = first; whole <= first + 24 && whole <= INT32_MAX; whole += 24) {
        out[count++] = {int32_t(whole), 0};
        /* the sampler aligns on a group boundary within a line or so of the cut */
        const int64_t lost100 = whole * 100 - span100;
        const int64_t lo = std::max<int64_t>(3, (lost100 - 150) / 300 * 3), hi = (lost100 + 450) / 300 * 3;
        for (int64_t above = lo; above <= hi && above + 24 <= whole && count < kMostPlacements; above += 3)
            out[count++] = {int32_t(whole), int32_t(above)};
    }
    return count;
}

int32_t LinesNeeded(const CutPlacement *placements, int count) {
    int32_t most = 0;
    for (int i = 0; i < count; ++i) most = std::max(most, placements[i].whole - placements[i].above);
    return most;
}

void PlaceLines(const uint8_t *data, const uint8_t *status, uint32_t chars, int32_t sampled, const CutPlacement &p,
                uint8_t *placedData, uint8_t *placedStatus) {
    const size_t above = size_t(p.above) * chars, total = size_t(p.whole) * chars;
    const size_t kept = std::min(total - above, size_t(std::max(sampled, 0)) * chars);
    std::memset(placedData, 0, total);
    std::memset(placedStatus, kErased, total);
    std::memcpy(placedData + above, data, kept);
    for (size_t i = 0; i < kept; ++i)
        placedStatus[above + i] = status[i] == kUnwritten ? kErased : status[i];
}

/* The top edge moves along the side edges. Put on the line groups, it moves parallel to
 * itself; lengthened over the lines above a band, it is the band's edge, which lies across
 * the band and not along the symbol, so both sides are lengthened to the same height, which
 * makes the new top edge parallel to the bottom edge found whole. */
bool FrameFromLine(const ReadFrame &cut, int32_t above, LineAt a, LineAt b, int64_t num, int64_t den, int64_t width,
                   int64_t height, ReadFrame *out) {
    if (above < 0 || a.line < 0 || b.line - a.line < 24 || b.y <= a.y || num <= 0 || den <= 0) return false;
    const int64_t left = int64_t{cut.bl.y} - cut.tl.y, right = int64_t{cut.br.y} - cut.tr.y;
    if (left <= 0 || right <= 0) return false;
    const int64_t first = a.y - (int64_t{a.line} + above) * (b.y - a.y) / (b.line - a.line);
    const int64_t tall = cut.bl.y - first * den / num;
    if (tall <= 0) return false;
    ReadFrame f = cut;
    f.tl = OnSide(cut.bl, cut.tl, tall);
    f.tr = OnSide(cut.br, cut.tr, above == 0 ? right + tall - left : tall);
    for (const ReadPoint &q : {f.tl, f.tr})
        if (q.x < 0 || q.y < 0 || q.x >= width || q.y >= height) return false;
    *out = f;
    return true;
}

} // namespace dw
