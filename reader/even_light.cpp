/* The levels are measured in small blocks, on the page's 2 x 2 means (which halve the
 * noise): a block whose levels vary by more than a smooth shading does, and by more than the
 * scan's noise makes bare paper vary, holds ink and paper; its second darkest and second
 * lightest means are its levels, averaged with those of its neighbours that hold ink too. A block without ink (bare paper, a shadow's edge, the
 * inside of a large run of ink) takes the levels of the nearest block with ink. The levels
 * are interpolated between block centres so that no block edge shows in the copy. */
#include "reader/even_light.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <new>

namespace dw {
namespace {

constexpr uint32_t kBlock = 8;      /* pixels along a side of a measured block */
constexpr int kLeastContrast = 24;  /* a block whose levels span less holds no ink */
constexpr float kLeastTexture = 8;  /* nor one whose means depart less from a plane (rms), */
constexpr float kNoiseTimes = 2.5f; /* or less than this many times bare paper's noise does, */
constexpr float kMostTexture = 12;  /* which is never asked beyond this (a page all symbol) */

struct BlockLevels {
    uint32_t columns = 0, rows = 0;
    std::vector<float> paper, ink;
    std::vector<uint8_t> inked;
};

/* The levels of one block from its 2 x 2 means and how far they depart from a plane (rms);
 * false for a block cut by the page edge, which takes its neighbours' levels. */
bool MeasureBlock(const PageView &in, uint32_t bx, uint32_t by, float *ink, float *paper, float *texture) {
    constexpr uint32_t kSide = kBlock / 2;
    float means[kSide * kSide];
    uint32_t n = 0;
    float sum = 0, sumX = 0, sumY = 0;
    for (uint32_t j = 0; j < kSide; ++j) {
        const uint32_t y = by * kBlock + 2 * j;
        if (y + 1 >= in.height) break;
        const uint8_t *upper = in.pixels + size_t{y} * in.bytesPerLine, *lower = upper + in.bytesPerLine;
        for (uint32_t i = 0; i < kSide; ++i) {
            const uint32_t x = bx * kBlock + 2 * i;
            if (x + 1 >= in.width) break;
            const float m = float(upper[x] + upper[x + 1] + lower[x] + lower[x + 1]) / 4;
            means[n++] = m;
            sum += m;
            sumX += m * (float(i) - 1.5f);
            sumY += m * (float(j) - 1.5f);
        }
    }
    if (n < kSide * kSide) return false;
    float sorted[kSide * kSide];
    std::copy(means, means + n, sorted);
    std::sort(sorted, sorted + n);
    *ink = sorted[1];
    *paper = sorted[n - 2];
    /* least squares plane over the 4 x 4 grid: the x and y offsets sum to 20 squared each */
    const float mean = sum / float(n), gx = sumX / 20, gy = sumY / 20;
    float residual = 0;
    for (uint32_t k = 0; k < n; ++k) {
        const float plane = mean + gx * (float(k % kSide) - 1.5f) + gy * (float(k / kSide) - 1.5f);
        residual += (means[k] - plane) * (means[k] - plane);
    }
    *texture = std::sqrt(residual / float(n));
    return true;
}

/* The texture that the scan's own noise gives bare paper: that of the block a fifth of the
 * way up from the smoothest (a page is rarely more than four fifths symbol). */
float NoiseTexture(std::vector<float> textures) {
    if (textures.empty()) return 0;
    const size_t rank = textures.size() / 5;
    std::nth_element(textures.begin(), textures.begin() + long(rank), textures.end());
    return textures[rank];
}

/* The levels of every block; false when no block of the page holds ink. */
bool Measure(const PageView &in, BlockLevels *levels) {
    const int columns = int(levels->columns), rows = int(levels->rows);
    std::vector<float> ink(levels->paper.size()), paper(levels->paper.size()), texture(levels->paper.size());
    std::vector<uint8_t> whole(levels->paper.size());
    std::vector<float> textures;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const size_t at = size_t(r) * size_t(columns) + size_t(c);
            whole[at] = MeasureBlock(in, uint32_t(c), uint32_t(r), &ink[at], &paper[at], &texture[at]);
            if (whole[at]) textures.push_back(texture[at]);
        }
    /* ink departs from a plane by more than the noise does */
    const float leastTexture = std::clamp(kNoiseTimes * NoiseTexture(std::move(textures)), kLeastTexture,
                                          kMostTexture);
    bool any = false;
    for (size_t at = 0; at < whole.size(); ++at) {
        levels->inked[at] = whole[at] && paper[at] - ink[at] >= float(kLeastContrast) && texture[at] >= leastTexture;
        any = any || levels->inked[at];
    }
    if (!any) return false;
    std::deque<int> reached;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const size_t at = size_t(r) * size_t(columns) + size_t(c);
            if (!levels->inked[at]) continue;
            float inkSum = 0, paperSum = 0;
            int count = 0;
            for (int nr = std::max(0, r - 1); nr <= std::min(rows - 1, r + 1); ++nr)
                for (int nc = std::max(0, c - 1); nc <= std::min(columns - 1, c + 1); ++nc) {
                    const size_t near = size_t(nr) * size_t(columns) + size_t(nc);
                    if (!levels->inked[near]) continue;
                    inkSum += ink[near];
                    paperSum += paper[near];
                    ++count;
                }
            levels->ink[at] = inkSum / float(count);
            levels->paper[at] = paperSum / float(count);
            reached.push_back(int(at));
        }
    /* breadth first from the blocks with ink: every other block takes its nearest one's */
    std::vector<uint8_t> known = levels->inked;
    while (!reached.empty()) {
        const int at = reached.front();
        reached.pop_front();
        const int r = at / columns, c = at % columns;
        for (int nr = std::max(0, r - 1); nr <= std::min(rows - 1, r + 1); ++nr)
            for (int nc = std::max(0, c - 1); nc <= std::min(columns - 1, c + 1); ++nc) {
                const int next = nr * columns + nc;
                if (known[size_t(next)]) continue;
                known[size_t(next)] = 1;
                levels->paper[size_t(next)] = levels->paper[size_t(at)];
                levels->ink[size_t(next)] = levels->ink[size_t(at)];
                reached.push_back(next);
            }
    }
    return true;
}

/* Where a pixel lies between two block centres: the lower block and the share of the upper. */
struct Between {
    uint32_t lower, upper;
    float share;
};

Between Locate(uint32_t pixel, uint32_t blocks) {
    const float at = (float(pixel) + 0.5f - float(kBlock) / 2) / float(kBlock);
    if (at <= 0) return {0, 0, 0};
    const uint32_t lower = std::min(uint32_t(at), blocks - 1);
    return {lower, std::min(lower + 1, blocks - 1), std::min(1.0f, at - float(lower))};
}

} // namespace

int32_t EvenOutLight(const PageView &in, OwnedImage *out, int middlePercent) {
    if (in.bitsPerPixel != 8) return -1;
    BlockLevels levels;
    levels.columns = (in.width + kBlock - 1) / kBlock;
    levels.rows = (in.height + kBlock - 1) / kBlock;
    std::vector<Between> across;
    try {
        const size_t blocks = size_t{levels.columns} * levels.rows;
        levels.paper.resize(blocks);
        levels.ink.resize(blocks);
        levels.inked.resize(blocks);
        if (!Measure(in, &levels)) return -1;
        out->pixels.assign(size_t{in.width} * in.height, 0);
        across.resize(in.width);
    } catch (const std::bad_alloc &) {
        return -2;
    }
    out->view = PageView{out->pixels.data(), in.width, in.width, in.height, 8};
    for (uint32_t x = 0; x < in.width; ++x) across[x] = Locate(x, levels.columns);
    std::vector<float> paperRow(levels.columns), inkRow(levels.columns);
    const float shift = 255.0f * float(middlePercent - 50) / 100.0f;
    for (uint32_t y = 0; y < in.height; ++y) {
        const Between down = Locate(y, levels.rows);
        for (uint32_t c = 0; c < levels.columns; ++c) {
            const size_t a = size_t{down.lower} * levels.columns + c, b = size_t{down.upper} * levels.columns + c;
            paperRow[c] = levels.paper[a] + (levels.paper[b] - levels.paper[a]) * down.share;
            inkRow[c] = levels.ink[a] + (levels.ink[b] - levels.ink[a]) * down.share;
        }
        const uint8_t *src = in.pixels + size_t{y} * in.bytesPerLine;
        uint8_t *dst = out->pixels.data() + size_t{y} * in.width;
        for (uint32_t x = 0; x < in.width; ++x) {
            const Between &h = across[x];
            const float paper = paperRow[h.lower] + (paperRow[h.upper] - paperRow[h.lower]) * h.share;
            const float ink = inkRow[h.lower] + (inkRow[h.upper] - inkRow[h.lower]) * h.share;
            const float v = 255.0f * (float(src[x]) - ink) / std::max(1.0f, paper - ink) - shift;
            dst[x] = uint8_t(std::clamp(std::lround(v), 0L, 255L));
        }
    }
    return 1;
}

} // namespace dw
