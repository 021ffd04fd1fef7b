/* The page look. The levels come from a sparse grid of tiles; the texture from 2 x 2 blocks
 * of overlapping tiles, sought first around every eighth tile's place and, only when none is
 * found there (a page without a symbol, or a symbol smaller than that spacing), around every
 * place; the search ends once enough blocks for the pitch are found. A symbol page costs
 * about a hundredth of its pixels, a page without one about a thirtieth. */
#include "reader/page_look.h"

#include "reader/cell_pitch.h"
#include "reader/tile_texture.h"

#include <algorithm>
#include <vector>

namespace dw {
namespace {

constexpr int kMostPitchTiles = 8;
constexpr size_t kMostBlocks = 4 * kMostPitchTiles; /* the pitch takes a spread of these */
/* Tiles lie every half tile; a block of four of them covers 48 pixels square, which the
 * smallest symbol holds. */
constexpr uint32_t kPlaceStep = kTileSide / 2;
constexpr uint32_t kSparse = 8;     /* the places around which blocks are sought first: every 128 pixels */
constexpr uint32_t kLevelGrid = 16; /* the places the levels come from: at most 256 pixels apart */

/* The level below which the given share (per 1000) of the values lie. */
int32_t Percentile(std::vector<int32_t> &values, int permille) {
    if (values.empty()) return 0;
    const size_t k = std::min(values.size() - 1, values.size() * size_t(permille) / 1000);
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(k), values.end());
    return values[k];
}

/* Whether each tile looks like cells, measured once when first asked. */
class CellTiles {
public:
    explicit CellTiles(const PageView &page)
        : page_(page), across_((page.width - kTileSide) / kPlaceStep + 1),
          down_((page.height - kTileSide) / kPlaceStep + 1), state_(size_t{across_} * down_, kUnknown) {}
    /* The two levels' distance that bare paper shows: noise alone. */
    void SetNoise(int32_t contrast) { noise_ = contrast; }
    uint32_t across() const { return across_; }
    uint32_t down() const { return down_; }

    bool Cells(uint32_t tx, uint32_t ty) {
        uint8_t &s = state_[size_t{ty} * across_ + tx];
        if (s == kUnknown)
            s = TileLooksLikeCells(page_, tx * kPlaceStep, ty * kPlaceStep, noise_) ? kYes : kNo;
        return s == kYes;
    }
    /* The tile begins a block of 2 x 2 tiles, each overlapping its neighbours by half, that
     * all look like cells: 48 pixels square. */
    bool Block(uint32_t tx, uint32_t ty) {
        return tx + 1 < across_ && ty + 1 < down_ && Cells(tx, ty) && Cells(tx + 1, ty) && Cells(tx, ty + 1) &&
               Cells(tx + 1, ty + 1);
    }

private:
    static constexpr uint8_t kUnknown = 2, kYes = 1, kNo = 0;
    const PageView &page_;
    uint32_t across_, down_;
    std::vector<uint8_t> state_;
    int32_t noise_ = kLeastContrast;
};

/* Blocks begun by the tiles every `step` tiles each way, added to `blocks` up to the most. */
void FindBlocks(CellTiles &tiles, uint32_t step, std::vector<TilePlace> *blocks) {
    for (uint32_t ty = 0; ty < tiles.down(); ty += step)
        for (uint32_t tx = 0; tx < tiles.across(); tx += step) {
            if (blocks->size() >= kMostBlocks) return;
            if (tiles.Block(tx, ty)) blocks->push_back({tx * kPlaceStep, ty * kPlaceStep});
        }
}

/* Every block: each holds exactly one place of even coordinates, so the tiles that do not
 * overlap are measured first and only around those that look like cells the blocks that
 * hold them. */
void FindEveryBlock(CellTiles &tiles, std::vector<TilePlace> *blocks) {
    for (uint32_t ty = 0; ty < tiles.down(); ty += 2)
        for (uint32_t tx = 0; tx < tiles.across(); tx += 2) {
            if (!tiles.Cells(tx, ty)) continue;
            for (uint32_t by = ty ? ty - 1 : 0; by <= ty; ++by)
                for (uint32_t bx = tx ? tx - 1 : 0; bx <= tx; ++bx) {
                    if (blocks->size() >= kMostBlocks) return;
                    if (tiles.Block(bx, by)) blocks->push_back({bx * kPlaceStep, by * kPlaceStep});
                }
        }
}

} // namespace

bool PageLook::UnevenLight() const {
    const int32_t contrast = int32_t{paper} - int32_t{ink};
    if (contrast < kLeastLightInk) return false; /* no ink seen */
    const int32_t middle = (int32_t{paper} + int32_t{ink}) / 2;
    return 4 * paperSpread > contrast || middle < 88 || middle > 168;
}

PageLook LookAtPage(const PageView &page) {
    PageLook look;
    if (page.width < kTileSide || page.height < kTileSide || !page.pixels) return look;
    CellTiles tiles(page);
    std::vector<int32_t> lights, darks, papers, contrasts;
    int64_t darkPermille = 0;
    /* at least 16 places each way on a small page */
    const uint32_t levelStep = std::clamp<uint32_t>(std::min(tiles.across(), tiles.down()) / 16, 1, kLevelGrid);
    for (uint32_t ty = 0; ty < tiles.down(); ty += levelStep)
        for (uint32_t tx = 0; tx < tiles.across(); tx += levelStep) {
            const TileStats t = MeasureTile(page, tx * kPlaceStep, ty * kPlaceStep);
            contrasts.push_back(t.light - t.dark);
            lights.push_back(t.light);
            darks.push_back(t.dark);
            darkPermille += t.darkPermille;
            /* the paper shows in bare tiles and in those mostly light, such as text */
            if (t.light - t.dark < kLeastContrast || t.lightPermille >= 700) papers.push_back(t.light);
        }
    look.ink = uint8_t(Percentile(darks, 0));
    look.paper = uint8_t(Percentile(lights, 980));
    if (!papers.empty()) {
        const int32_t low = Percentile(papers, 100);
        look.paperSpread = Percentile(papers, 900) - low;
    }
    look.mostlyDark = 2 * darkPermille > int64_t{1000} * int64_t(lights.size());
    /* the smoothest tiles are bare paper (or solid ink): their levels differ by the noise */
    tiles.SetNoise(Percentile(contrasts, 20));

    std::vector<TilePlace> blocks;
    FindBlocks(tiles, kSparse, &blocks);
    if (blocks.empty()) FindEveryBlock(tiles, &blocks);
    look.cellTiles = int32_t(blocks.size());
    std::vector<TilePlace> spread;
    const size_t step = (blocks.size() + kMostPitchTiles - 1) / kMostPitchTiles;
    for (size_t i = 0; i < blocks.size(); i += step) spread.push_back(blocks[i]);
    look.pitchTenths = CellPitchTenths(page, spread.data(), int(spread.size()));
    /* Heavy blur hides the repeat; cells of random data change colour at every other edge,
     * so the middle level is crossed about once in two cells. */
    if (look.pitchTenths == 0 && !blocks.empty()) {
        std::vector<int32_t> crossings;
        for (const TilePlace &b : spread) {
            const TileStats t = MeasureTile(page, b.x, b.y);
            crossings.push_back(t.crossX + t.crossY);
        }
        look.pitchTenths = 10000 / std::max(1, Percentile(crossings, 500));
    }
    /* Large cells are measured again on the page halved, where the window spans twice the
     * cells: a blurred 1,200 dpi scan's 12-pixel cells show no repeat in a window of five, and
     * their crossings count short. The larger measure stands. */
    if (look.LargeCells())
        look.pitchTenths = std::max(look.pitchTenths, CellPitchTenths(page, spread.data(), int(spread.size()), 2));
    return look;
}

} // namespace dw
