#pragma once
#include "reader/page_view.h"

#include <cstdint>

namespace dw {

/* One cheap look at a page before it is read, from a sample of its tiles. */
struct PageLook {
    int32_t pitchTenths = 0;      /* cell pitch in tenths of a pixel; 0 when no tile shows cells */
    int32_t cellTiles = 0;        /* tiles that begin a block of 2 x 2 that look like cells, up to 32 */
    uint8_t ink = 0, paper = 255; /* the darkest ink of the tiles and their paper (98th percentile) */
    int32_t paperSpread = 0; /* how far the paper of the tiles differs across the page (10th to 90th percentile) */
    bool mostlyDark = false; /* more than half of the pixels below grey 128 */

    /* Some area holds the texture of a symbol: text, pictures, noise and bare paper do not. */
    bool SymbolTexture() const { return cellTiles >= kFewestCellTiles; }
    /* Nothing but paper: its darkest and lightest levels close together. */
    bool Bare() const { return int32_t{paper} - int32_t{ink} < 40; }
    /* Cells of 6 pixels or more: a scan at twice (or more) the resolution the symbol was made for. */
    bool LargeCells() const { return pitchTenths >= 60; }
    /* Cells of 10 pixels or more: near four times the resolution, or more. A 1,200 dpi scan's
     * 12-pixel cells can measure an eighth short; quartered, 10 pixels are still 2.5, while
     * halved they are 5 or 6, which the frame locator often sees no texture in. */
    bool VeryLargeCells() const { return pitchTenths >= 100; }
    /* Light that varies across the page by more than a quarter of its contrast, or levels so
     * far from grey 128 that the frame locator's fixed threshold misses ink or paper. */
    bool UnevenLight() const;

    static constexpr int32_t kFewestCellTiles = 1;
};

/* Looks at tiles of the page (kTileSide pixels square) and at the cell pitch of a spread of 8
 * blocks of them that look like cells. */
PageLook LookAtPage(const PageView &page);

} // namespace dw
