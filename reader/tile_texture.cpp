/* One tile's levels and texture, from 512 of its pixels: every pixel of every fourth row
 * and of every fourth column. Neighbours are compared along whole rows and whole columns,
 * so that a grid of cells aligned with the pixels is crossed at its true rate. */
#include "reader/tile_texture.h"

#include <algorithm>

namespace dw {
namespace {

constexpr int kLines = 8; /* rows, and columns, of the tile sampled */
constexpr int kSide = int(kTileSide);
constexpr int kApart = kSide / kLines;
/* Two crossings a line of the tile, per 1000 steps. */
constexpr int32_t kTwiceALine = 2000 / (kSide - 1);

uint8_t Grey(const uint8_t *row, uint32_t x, uint32_t bitsPerPixel) {
    if (bitsPerPixel == 8) return row[x];
    return ((row[x / 8] >> (7 - x % 8)) & 1u) ? 255 : 0;
}

/* Neighbours along the lines of one direction: how often they lie on either side of the
 * middle level, and their correlation, both per 1000. */
struct Along {
    int32_t cross = 0, corr = 0;
};

Along Neighbours(const uint8_t (&s)[kLines][kSide], int32_t middle, int64_t mean, int64_t variance) {
    int64_t crossings = 0, products = 0;
    for (int l = 0; l < kLines; ++l)
        for (int i = 0; i + 1 < kSide; ++i) {
            crossings += (s[l][i] > middle) != (s[l][i + 1] > middle);
            products += int64_t{s[l][i]} * s[l][i + 1];
        }
    constexpr int64_t steps = int64_t{kLines} * (kSide - 1);
    Along a;
    a.cross = int32_t(crossings * 1000 / steps);
    if (variance > 0) a.corr = int32_t((products / steps - mean * mean) * 1000 / variance);
    return a;
}

} // namespace

TileStats MeasureTile(const PageView &page, uint32_t x, uint32_t y) {
    uint8_t rows[kLines][kSide], columns[kLines][kSide];
    for (int l = 0; l < kLines; ++l) {
        const uint8_t *row = page.pixels + size_t{y + uint32_t(l * kApart)} * page.bytesPerLine;
        if (page.bitsPerPixel == 8)
            std::copy(row + x, row + x + kSide, rows[l]);
        else
            for (int c = 0; c < kSide; ++c) rows[l][c] = Grey(row, x + uint32_t(c), 1);
    }
    int64_t sum = 0, squares = 0;
    int32_t belowGrey128 = 0;
    for (const auto &line : rows)
        for (const uint8_t v : line) sum += v, squares += int64_t{v} * v, belowGrey128 += v < 128;
    constexpr int64_t n = int64_t{kLines} * kSide;
    const int64_t mean = sum / n;
    int64_t lightSum = 0, lightCount = 0;
    for (const auto &line : rows)
        for (const uint8_t v : line)
            if (v > mean) lightSum += v, ++lightCount;
    TileStats t;
    t.light = lightCount ? int32_t(lightSum / lightCount) : int32_t(mean);
    t.dark = lightCount < n ? int32_t((sum - lightSum) / (n - lightCount)) : int32_t(mean);
    t.darkPermille = int32_t(int64_t{belowGrey128} * 1000 / n);
    const int32_t middle = (t.light + t.dark) / 2;
    int32_t aboveMiddle = 0;
    for (const auto &line : rows)
        for (const uint8_t v : line) aboveMiddle += v > middle;
    t.lightPermille = int32_t(int64_t{aboveMiddle} * 1000 / n);
    /* bare paper or solid ink, most of a page: its texture is not measured */
    if (t.light - t.dark < kLeastLightInk) return t;
    const int64_t variance = squares / n - mean * mean;
    const Along ax = Neighbours(rows, middle, mean, variance);
    t.crossX = ax.cross, t.corrX = ax.corr;
    /* nor, along the columns, the texture of a tile that the rows show is no cells */
    if (t.lightPermille < 300 || t.lightPermille > 700 || t.corrX < 150 || t.crossX < 15 || t.crossX > 450) return t;
    for (int r = 0; r < kSide; ++r) {
        const uint8_t *row = page.pixels + size_t{y + uint32_t(r)} * page.bytesPerLine;
        for (int l = 0; l < kLines; ++l) columns[l][r] = Grey(row, x + uint32_t(l * kApart), page.bitsPerPixel);
    }
    const Along ay = Neighbours(columns, middle, mean, variance);
    t.crossY = ay.cross, t.corrY = ay.corr;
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

} // namespace dw
