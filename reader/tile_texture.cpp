/* One tile's levels and texture, from 512 of its pixels: every pixel of every fourth row
 * and of every fourth column. Neighbours are compared along whole rows and whole columns,
 * so that a grid of cells aligned with the pixels is crossed at its true rate. Most tiles of
 * a page are bare paper, text or picture: asked only whether a tile looks like cells, the
 * measure stops at the first figure that rules them out. */
#include "reader/tile_texture.h"

#include <algorithm>

namespace dw {
namespace {

constexpr int kLines = 8; /* rows, and columns, of the tile sampled */
constexpr int kSide = int(kTileSide);
constexpr int kApart = kSide / kLines;
constexpr int64_t kSamples = int64_t{kLines} * kSide;
constexpr int64_t kSteps = int64_t{kLines} * (kSide - 1);
/* Two crossings a line of the tile, per 1000 steps. */
constexpr int32_t kTwiceALine = 2000 / (kSide - 1);

using Lines = uint8_t[kLines][kSide];

uint8_t Grey(const uint8_t *row, uint32_t x, uint32_t bitsPerPixel) {
    if (bitsPerPixel == 8) return row[x];
    return ((row[x / 8] >> (7 - x % 8)) & 1u) ? 255 : 0;
}

/* How often neighbours along the lines lie on either side of the middle level, per 1000. */
int32_t Crossings(const Lines &s, int32_t middle) {
    int32_t crossings = 0;
    for (int l = 0; l < kLines; ++l)
        for (int i = 0; i + 1 < kSide; ++i) crossings += (s[l][i] > middle) != (s[l][i + 1] > middle);
    return int32_t(crossings * 1000 / kSteps);
}

/* The correlation of neighbours along the lines, per 1000. */
int32_t Correlation(const Lines &s, int64_t mean, int64_t variance) {
    if (variance <= 0) return 0;
    uint32_t products = 0; /* below 248 x 255 x 255 */
    for (int l = 0; l < kLines; ++l)
        for (int i = 0; i + 1 < kSide; ++i) products += uint32_t{s[l][i]} * s[l][i + 1];
    return int32_t((int64_t{products} / kSteps - mean * mean) * 1000 / variance);
}

/* Rows no cells cross at the rate of cells: the columns are not looked at. */
bool RowsRuleOutCells(const TileStats &t) {
    return t.lightPermille < 300 || t.lightPermille > 700 || t.corrX < 150 || t.crossX < 15 || t.crossX > 450;
}

/* The tile's texture measured into `t`; with `cellsNoise` (the noise LooksLikeCells is given)
 * the measure ends once the figures so far show no cells. False when it ended so. */
bool Measure(const PageView &page, uint32_t x, uint32_t y, const int32_t *cellsNoise, TileStats *out) {
    Lines rows;
    for (int l = 0; l < kLines; ++l) {
        const uint8_t *row = page.pixels + size_t{y + uint32_t(l * kApart)} * page.bytesPerLine;
        if (page.bitsPerPixel == 8)
            std::copy(row + x, row + x + kSide, rows[l]);
        else
            for (int c = 0; c < kSide; ++c) rows[l][c] = Grey(row, x + uint32_t(c), 1);
    }
    /* 256 samples of at most 255, their squares below 2^24: 32-bit sums without branches,
     * which vectorise (a branch on each pixel's side of the mean mispredicts on every tile) */
    uint32_t sum = 0, squares = 0, belowGrey128 = 0;
    uint8_t low = 255, high = 0;
    for (const auto &line : rows)
        for (const uint8_t v : line) {
            sum += v, squares += uint32_t{v} * v, belowGrey128 += v < 128;
            low = std::min(low, v), high = std::max(high, v);
        }
    /* the two levels lie within the extremes: too close for the contrast cells need */
    if (cellsNoise && high - low < std::min(kLeastContrast, std::max(kLeastLightInk, 3 * *cellsNoise))) return false;
    const uint32_t mean = sum / uint32_t(kSamples);
    uint32_t lightSum = 0, lightCount = 0;
    for (const auto &line : rows)
        for (const uint8_t v : line) {
            const uint32_t above = v > mean;
            lightSum += above * v, lightCount += above;
        }
    TileStats &t = *out;
    t.light = lightCount ? int32_t(lightSum / lightCount) : int32_t(mean);
    t.dark = lightCount < kSamples ? int32_t((sum - lightSum) / (kSamples - lightCount)) : int32_t(mean);
    t.darkPermille = int32_t(int64_t{belowGrey128} * 1000 / kSamples);
    const int32_t middle = (t.light + t.dark) / 2;
    uint32_t aboveMiddle = 0;
    for (const auto &line : rows)
        for (const uint8_t v : line) aboveMiddle += v > middle;
    t.lightPermille = int32_t(int64_t{aboveMiddle} * 1000 / kSamples);
    /* bare paper or solid ink, most of a page: its texture is not measured */
    if (t.light - t.dark < kLeastLightInk) return !cellsNoise;
    if (cellsNoise && (t.lightPermille < 300 || t.lightPermille > 700)) return false;
    t.crossX = Crossings(rows, middle);
    if (cellsNoise && (t.crossX < 15 || t.crossX > 450)) return false;
    const int64_t variance = int64_t{squares} / kSamples - int64_t{mean} * mean;
    t.corrX = Correlation(rows, mean, variance);
    if (RowsRuleOutCells(t)) return !cellsNoise;
    Lines columns;
    for (int r = 0; r < kSide; ++r) {
        const uint8_t *row = page.pixels + size_t{y + uint32_t(r)} * page.bytesPerLine;
        for (int l = 0; l < kLines; ++l) columns[l][r] = Grey(row, x + uint32_t(l * kApart), page.bitsPerPixel);
    }
    t.crossY = Crossings(columns, middle);
    t.corrY = Correlation(columns, mean, variance);
    return true;
}

} // namespace

TileStats MeasureTile(const PageView &page, uint32_t x, uint32_t y) {
    TileStats t;
    Measure(page, x, y, nullptr, &t);
    return t;
}

bool LooksLikeCells(const TileStats &t, int32_t noiseContrast) {
    const int32_t lowCross = std::min(t.crossX, t.crossY), highCross = std::max(t.crossX, t.crossY);
    const int32_t contrast = t.light - t.dark;
    const bool levels = contrast >= kLeastContrast ||
                        (contrast >= std::max(kLeastLightInk, 3 * noiseContrast) && lowCross >= kTwiceALine);
    return levels && t.lightPermille >= 300 && t.lightPermille <= 700 && lowCross >= 15 && highCross <= 450 &&
           highCross <= 4 * lowCross && std::min(t.corrX, t.corrY) >= 150;
}

bool TileLooksLikeCells(const PageView &page, uint32_t x, uint32_t y, int32_t noiseContrast) {
    TileStats t;
    return Measure(page, x, y, &noiseContrast, &t) && LooksLikeCells(t, noiseContrast);
}

} // namespace dw
