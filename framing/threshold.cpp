/* Candidate threshold and fill measure, sampled inside the frame inset by 10 pixels. */
#include "framing/threshold.h"

#include "framing/numeric.h"
#include "framing/split_rows.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

namespace dw {
namespace {

struct Inset {
    Point tl, tr, br, bl;
    int64_t xmax, ymax;
    bool left, right; /* whether the left and right edge lines exist */
    double mL = 0, bL = 0, mR = 0, bR = 0;
};

Inset MakeInset(const Quad &c) {
    Inset s;
    s.tl = {c.tl.x + 10, c.tl.y + 10};
    s.tr = {c.tr.x - 10, c.tr.y + 10};
    s.br = {c.br.x - 10, c.br.y - 10};
    s.bl = {c.bl.x + 10, c.bl.y - 10};
    s.xmax = std::max(s.tr.x, s.br.x);
    s.ymax = std::max(s.br.y, s.bl.y);
    s.left = s.tl.x != s.bl.x;
    if (s.left) {
        s.mL = double(s.bl.y - s.tl.y) / double(s.bl.x - s.tl.x);
        s.bL = s.bl.y - s.bl.x * s.mL;
    }
    s.right = s.tr.x != s.br.x;
    if (s.right) {
        s.mR = double(s.br.y - s.tr.y) / double(s.br.x - s.tr.x);
        s.bR = s.br.y - s.br.x * s.mR;
    }
    return s;
}

/* The line from (xl, y) to (xr, yc), as x = k y + q; it exists when y != yc. */
struct SamplingLine {
    bool exists = false;
    double k = 0, q = 0;
    SamplingLine(int64_t xl, int64_t y, int64_t xr, int64_t yc) {
        exists = y != yc;
        if (exists) {
            k = double(xr - xl) / double(yc - y);
            q = double(xr) - double(yc) * k;
        }
    }
};

/* First x on the grid x0, x0 + step, ... that is not negative: negative columns are
 * outside the image and would be skipped anyway. */
int64_t FirstInside(int64_t x0, int64_t step) { return x0 >= 0 ? x0 : x0 + ((-x0 + step - 1) / step) * step; }

/* Walks one sampled row from x0 while x < end, calling take(x, row) for every sample
 * inside [0, columns) x [0, height). A sample whose x is lowered to xmax ends the row: the
 * next x would be lowered to the same place again and again. */
template <typename Take>
void SampleRow(int64_t x0, int64_t end, int64_t step, int64_t y, const SamplingLine &line, const Inset &s,
               int64_t columns, int64_t height, Take take) {
    for (int64_t x = FirstInside(x0, step); x < end; x += step) {
        int64_t row = y;
        bool lowered = false;
        if (line.exists) {
            row = std::min<int64_t>(TruncToInt((double(x) - line.q) / line.k), s.ymax);
            if (x > s.xmax) {
                x = s.xmax;
                lowered = true;
            }
        }
        if (!lowered && x >= columns) return; /* every later sample lies beyond the row */
        if (x >= 0 && x < columns && row >= 0 && row < height) take(x, row);
        if (lowered) return;
    }
}

} // namespace

int32_t GreyThreshold(const Quad &corners, const SourceImage &img) {
    const Inset s = MakeInset(corners);
    /* the upper-left quarter of the inset frame on a three-pixel grid */
    const int64_t yEnd = s.tl.y + (int64_t(s.bl.y) - s.tl.y) / 2;
    const int64_t rows = yEnd > s.tl.y ? (yEnd - s.tl.y + 2) / 3 : 0;
    /* Row r of the grid: its sampling line runs from the left end of the row before to the
     * right end of the row before, at yc = tr.y + r; it is then sampled from its own left
     * end. The ends follow the frame's side lines, when they exist, row by row. */
    auto leftEnd = [&](int64_t y) { return s.left ? TruncToInt((double(y) - s.bL) / s.mL) : s.tl.x; };
    auto rightEnd = [&](int64_t yc) { return s.right ? TruncToInt((double(yc) - s.bR) / s.mR) : s.tr.x; };
    const int pieces = PiecesFor(int64_t(img.width) * img.height);
    std::vector<std::array<uint32_t, 256>> histograms(static_cast<size_t>(pieces));
    std::vector<uint64_t> counts(static_cast<size_t>(pieces), 0);
    InPieces(pieces, rows, [&](int piece, int64_t first, int64_t last) {
        std::array<uint32_t, 256> &histogram = histograms[size_t(piece)];
        histogram.fill(0);
        uint64_t samples = 0;
        for (int64_t r = first; r < last; ++r) {
            const int64_t y = s.tl.y + 3 * r, yc = s.tr.y + r;
            const int64_t xlBefore = r == 0 ? s.tl.x : leftEnd(y - 3), xrBefore = r == 0 ? s.tr.x : rightEnd(yc);
            const SamplingLine line(xlBefore, y, xrBefore, yc);
            const int64_t xl = s.left ? leftEnd(y) : xlBefore, xr = s.right ? rightEnd(yc + 1) : xrBefore;
            SampleRow(xl, xl + (xr - xl) / 2, 3, y, line, s, img.width, img.height, [&](int64_t x, int64_t row) {
                ++histogram[img.pixels[size_t(row) * img.bytesPerLine + size_t(x)]];
                ++samples;
            });
        }
        counts[size_t(piece)] = samples;
    });
    uint64_t histogram[256] = {}, samples = 0;
    for (int p = 0; p < pieces; ++p) {
        for (int t = 0; t < 256; ++t) histogram[t] += histograms[size_t(p)][size_t(t)];
        samples += counts[size_t(p)];
    }
    /* the first t with more samples below it than at or above it */
    uint64_t below = 0;
    for (int t = 0; t < 256; ++t) {
        if (below > samples - below) return t;
        below += histogram[t];
    }
    return 256;
}

namespace {

/* Set bits of every byte value: a look-up, where a portable build would call a library
 * routine for each std::popcount. */
constexpr std::array<uint8_t, 256> kSetBits = [] {
    std::array<uint8_t, 256> t{};
    for (unsigned v = 0; v < 256; ++v) t[v] = uint8_t(std::popcount(v));
    return t;
}();

} // namespace

int32_t FillPercentage(const Quad &corners, const SourceImage &img) {
    const Inset s = MakeInset(corners);
    int64_t total = 1, zeros = 0;
    int64_t yc = s.tr.y;
    int64_t xl = s.left ? 0 : s.tl.x / 8, xr = s.right ? 0 : s.tr.x / 8;
    const int64_t bytesWide = img.width / 8;
    for (int64_t y = s.tl.y; y < s.bl.y; ++y) {
        if (s.left) xl = TruncToInt((double(y) - s.bL) / s.mL) >> 3;
        if (s.right) xr = TruncToInt((double(yc) - s.bR) / s.mR) >> 3;
        const SamplingLine line(xl, y, xr, yc);
        ++yc;
        SampleRow(xl, xr, 1, y, line, s, bytesWide, img.height, [&](int64_t x, int64_t row) {
            total += 8;
            zeros += 8 - kSetBits[img.pixels[size_t(row) * img.bytesPerLine + size_t(x)]];
        });
    }
    return int32_t(((total - zeros) * 100) / total);
}

} // namespace dw
