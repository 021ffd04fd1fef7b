/* Polarity of the symbol: the frame's corners are ink and the symbol's middle is about half
 * ink, so a middle lighter than the corners means light and dark are swapped. */
#include "reader/polarity.h"

#include <algorithm>
#include <bit>

namespace dw {

uint32_t FillMeasure(const PageView &page, const RowTable &rows, int64_t x, int64_t y, uint8_t threshold) {
    const int64_t imageRight = int64_t{8} * page.bytesPerLine / page.bitsPerPixel;
    const int64_t left = std::max<int64_t>(x - 16, 0), right = std::min<int64_t>(x + 16, imageRight);
    const int64_t top = std::max<int64_t>(y - 16, 0), bottom = std::min<int64_t>(y + 16, page.height);
    if (right <= left || bottom <= top) return 0;
    uint64_t count = 0;
    for (int64_t r = top; r < bottom; ++r) {
        const uint8_t *row = rows[size_t(r)];
        for (int64_t px = left; px < right - 7; px += 8) {
            if (page.bitsPerPixel == 1) {
                count += uint64_t(std::popcount(row[px / 8]));
            } else {
                for (int k = 0; k < 8; ++k) count += row[px + k] > threshold;
            }
        }
    }
    const uint64_t divisor = uint64_t(bottom - top) * uint64_t((right - left) / 8);
    return divisor ? uint32_t(100 * count / divisor) : 0;
}

void BuildPolarityTable(const PageView &page, const RowTable &rows, const ReadFrame &f, uint8_t table[256]) {
    const ReadPoint corners[4] = {f.tl, f.tr, f.br, f.bl};
    uint32_t cornerSum = 0;
    int64_t l = corners[0].x, r = l, t = corners[0].y, b = t;
    for (const ReadPoint &c : corners) {
        cornerSum += FillMeasure(page, rows, c.x, c.y, f.threshold);
        l = std::min<int64_t>(l, c.x), r = std::max<int64_t>(r, c.x);
        t = std::min<int64_t>(t, c.y), b = std::max<int64_t>(b, c.y);
    }
    /* The middle of the symbol is measured at nine points (at a quarter, a half and three
     * quarters across and down) and their median taken: one square at the centre would let
     * a white blot or band there turn every byte of an undamaged symbol into its complement. */
    uint32_t inside[9];
    for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= 3; ++i)
            inside[(j - 1) * 3 + (i - 1)] = FillMeasure(page, rows, l + (r - l) * i / 4, t + (b - t) * j / 4,
                                                        f.threshold);
    std::nth_element(inside, inside + 4, inside + 9);
    const bool complement = inside[4] > cornerSum / 4;
    for (int v = 0; v < 256; ++v) table[v] = uint8_t(complement ? 255 - v : v);
}

} // namespace dw
