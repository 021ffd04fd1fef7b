#pragma once
#include "reader/page_view.h"

#include <cstdint>

namespace dw {

/* The page is looked at in square tiles of this side. */
inline constexpr uint32_t kTileSide = 32;

/* What one tile shows: its two levels and how its pixels change from one to the next. */
struct TileStats {
    int32_t dark = 0, light = 0;    /* mean of the pixels at or below the tile's mean, and above it */
    int32_t lightPermille = 0;      /* share of the pixels above the middle of the two */
    int32_t crossX = 0, crossY = 0; /* per 1000 steps to a neighbour, the middle level crossed */
    int32_t corrX = 0, corrY = 0;   /* correlation of neighbouring pixels, per 1000 */
    int32_t darkPermille = 0;       /* share of the pixels below grey 128 */
};

/* The tile whose top left is (x, y), which lies wholly on the page, from every fourth of
 * its rows and of its columns. A 1-bit page's light pixels count 255. */
TileStats MeasureTile(const PageView &page, uint32_t x, uint32_t y);

/* Whether a tile looks like symbol cells: two levels well apart in about equal shares,
 * crossings of the middle level in both directions at about the same rate and of cells
 * between 1.5 and about 30 pixels, and neighbours alike (cells span several pixels; noise
 * does not). Text is mostly paper, a picture changes too slowly, noise too fast. Levels
 * closer than grey 40 (light ink, yellow on white) still count when they stand well above
 * the scan's noise (`noiseContrast`: what bare paper shows) and cross at least twice a line,
 * which the one crossing of a smooth shading does not. */
bool LooksLikeCells(const TileStats &t, int32_t noiseContrast);

/* LooksLikeCells of the tile at (x, y), measured only as far as the answer needs. */
bool TileLooksLikeCells(const PageView &page, uint32_t x, uint32_t y, int32_t noiseContrast);

/* Levels this far apart look like ink on paper whatever the noise; light ink needs at least
 * kLeastLightInk and three times the noise. */
inline constexpr int32_t kLeastContrast = 40;
inline constexpr int32_t kLeastLightInk = 12;

} // namespace dw
