/* The page look: every tile measured once, the levels taken from all of them, the pitch from
 * a spread of the tiles that look like cells. About a thirtieth of the pixels are read. */
#include "reader/page_look.h"

#include "reader/cell_pitch.h"
#include "reader/tile_texture.h"

#include <algorithm>
#include <vector>

namespace dw {
namespace {

constexpr int kMostPitchTiles = 32;

/* The level below which the given share (per 1000) of the values lie. */
int32_t Percentile(std::vector<int32_t> &values, int permille) {
    if (values.empty()) return 0;
    const size_t k = std::min(values.size() - 1, values.size() * size_t(permille) / 1000);
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(k), values.end());
    return values[k];
}

} // namespace

bool PageLook::UnevenLight() const {
    const int32_t contrast = int32_t{paper} - int32_t{ink};
    const int32_t middle = (int32_t{paper} + int32_t{ink}) / 2;
    return 4 * paperSpread > contrast || middle < 88 || middle > 168;
}

PageLook LookAtPage(const PageView &page) {
    PageLook look;
    if (page.width < kTileSide || page.height < kTileSide || !page.pixels) return look;
    const uint32_t across = page.width / kTileSide, down = page.height / kTileSide;
    std::vector<int32_t> lights, darks, papers, crossings;
    std::vector<uint8_t> cellLike(size_t{across} * down, 0);
    std::vector<TilePlace> cells;
    lights.reserve(size_t{across} * down);
    darks.reserve(size_t{across} * down);
    int64_t darkPermille = 0;
    for (uint32_t ty = 0; ty < down; ++ty)
        for (uint32_t tx = 0; tx < across; ++tx) {
            const TilePlace place{tx * kTileSide, ty * kTileSide};
            const TileStats t = MeasureTile(page, place.x, place.y);
            lights.push_back(t.light);
            darks.push_back(t.dark);
            darkPermille += t.darkPermille;
            /* the paper shows in bare tiles and in those mostly light, such as text */
            if (t.light - t.dark < 40 || t.lightPermille >= 700) papers.push_back(t.light);
            if (LooksLikeCells(t)) crossings.push_back(t.crossX + t.crossY);
            cellLike[size_t{ty} * across + tx] = LooksLikeCells(t);
        }
    /* A symbol's cells fill areas of tiles; text or a picture passes for cells in a tile
     * here and there. A tile counts when it begins a block of 2 x 2 that all look like cells. */
    for (uint32_t ty = 0; ty + 1 < down; ++ty)
        for (uint32_t tx = 0; tx + 1 < across; ++tx) {
            const uint8_t *upper = &cellLike[size_t{ty} * across + tx], *lower = upper + across;
            if (upper[0] && upper[1] && lower[0] && lower[1]) cells.push_back({tx * kTileSide, ty * kTileSide});
        }
    look.cellTiles = int32_t(cells.size());
    look.ink = uint8_t(Percentile(darks, 20));
    look.paper = uint8_t(Percentile(lights, 980));
    if (!papers.empty()) {
        const int32_t low = Percentile(papers, 100);
        look.paperSpread = Percentile(papers, 900) - low;
    }
    look.mostlyDark = 2 * darkPermille > int64_t{1000} * int64_t(lights.size());
    /* a spread of the cell tiles: every k-th of them */
    TilePlace chosen[kMostPitchTiles];
    const size_t step = std::max<size_t>(1, (cells.size() + kMostPitchTiles - 1) / kMostPitchTiles);
    int n = 0;
    for (size_t i = 0; i < cells.size() && n < kMostPitchTiles; i += step) chosen[n++] = cells[i];
    look.pitchTenths = CellPitchTenths(page, chosen, n);
    /* Heavy blur hides the repeat; cells of random data change colour at every other edge,
     * so the middle level is crossed about once in two cells. */
    if (look.pitchTenths == 0 && look.cellTiles > 0)
        look.pitchTenths = 10000 / std::max(1, Percentile(crossings, 500));
    return look;
}

} // namespace dw
