/* Growing the blob outward, cell by cell, while the cells it reaches hold ink. */
#include "framing/blob.h"

#include <algorithm>

namespace dw {

void BlobIsolator::Isolate(const Region &region) {
    int64_t x0 = region.x0, x1 = region.x1, y0 = region.y0, y1 = region.y1;
    // The low sides move only while they stay at 1 or above: 3 becomes 1, but 2 stays 2.
    if (x0 > 2) x0 -= 2;
    if (y0 > 2) y0 -= 2;
    if (x1 < map_.Across()) x1 += 2;
    if (y1 < map_.Down()) y1 += 2;
    // Reads the live map, so cells marked by one pass lengthen the runs that later passes start
    // from.
    auto set = [this](int64_t col, int64_t row) { return map_.Textured(col, row) != 0; };

    /* Each pass grows from the middle of the first run of set cells seen from its side. */
    for (int64_t r = y0; r < y1; ++r) {
        int64_t a = x0;
        while (a < x1 && !set(a, r)) ++a;
        int64_t b = a;
        while (b < x1 && set(b, r)) ++b;
        // With cells 10 to 14 set, a is 10, b is 15 and growth starts at 12. A row without set
        // cells leaves both at x1 and is skipped.
        const int64_t m = (a + b) / 2;
        if (m < x1) GrowLeft(m, r);
    }
    const int64_t rightLimit = std::min<int64_t>(x1 * kCell, img_.Width());
    for (int64_t r = y0; r < y1; ++r) {
        int64_t a = x1;
        while (a > x0 && !set(a, r)) --a;
        int64_t b = a;
        while (b > x0 && set(b, r)) --b;
        // Here b stops one cell before the run: 10 to 14 gives a = 14, b = 9 and a start at 11. An
        // m equal to x0 means no growth, which also happens for a single set cell at x0 + 1.
        const int64_t m = (a + b) / 2;
        if (m > x0) GrowRight(m, r, rightLimit);
    }
    for (int64_t c = x0; c < x1; ++c) {
        int64_t a = y0;
        while (a < y1 && !set(c, a)) ++a;
        int64_t b = a;
        while (b < y1 && set(c, b)) ++b;
        const int64_t m = (a + b) / 2;
        if (m < y1) GrowUp(c, m);
    }
    const int64_t downLimit = std::min<int64_t>(y1 * kCell, img_.Height());
    for (int64_t c = x0; c < x1; ++c) {
        int64_t a = y1;
        while (a > y0 && !set(c, a)) --a;
        int64_t b = a;
        while (b > y0 && set(c, b)) --b;
        const int64_t m = (a + b) / 2;
        if (m > y0) GrowDown(c, m, downLimit);
    }
    // Tracing waits for all four passes, so that parts joined by growth get one label and are
    // measured as one blob.
    KeepBlob(SelectLargest(TraceBlobs()));
}

/* Left and right growth set a flat neighbour before they stop. */
void BlobIsolator::GrowLeft(int64_t col, int64_t row) {
    // Pixel position and map column step together: from column 5 the block at 3 * kCell is tested
    // and cell 4 marked, and after cell 2 is marked x reaches 0 and growth ends.
    int64_t x = (col - 2) * kCell;
    const int64_t y = (row - 2) * kCell;
    for (;;) {
        if (!InkCell(x, y)) return;
        map_.SetTextured(col - 1, row, 1);
        if (map_.Flat(col - 1, row)) return;
        x -= kCell;
        --col;
        if (x <= 0) return;
    }
}

void BlobIsolator::GrowRight(int64_t col, int64_t row, int64_t limit) {
    int64_t x = (col - 2) * kCell;
    const int64_t y = (row - 2) * kCell;
    for (;;) {
        if (!InkCell(x, y)) return;
        map_.SetTextured(col + 1, row, 1);
        if (map_.Flat(col + 1, row)) return;
        x += kCell;
        ++col;
        if (x >= limit) return;
    }
}

/* Up and down growth test a flat neighbour first, and need the diagonal cell set. */
void BlobIsolator::GrowUp(int64_t col, int64_t row) {
    const int64_t x = (col - 2) * kCell;
    int64_t y = (row - 2) * kCell;
    for (;;) {
        if (!InkCell(x, y)) return;
        if (map_.Flat(col, row - 1)) return;
        // The diagonal is the upper right cell here and the lower left one in GrowDown, so growth
        // only follows texture already marked beside it.
        if (map_.Textured(col + 1, row - 1) == 0) return;
        map_.SetTextured(col, row - 1, 1);
        y -= kCell;
        --row;
        if (y <= 0) return;
    }
}

void BlobIsolator::GrowDown(int64_t col, int64_t row, int64_t limit) {
    const int64_t x = (col - 2) * kCell;
    int64_t y = (row - 2) * kCell;
    // A further cell must begin below the tested block before the limit: with a limit of 10 cells,
    // the last block tested starts at 8 * kCell.
    if (y + kCell >= limit) return;
    for (;;) {
        if (!InkCell(x, y)) return;
        if (map_.Flat(col, row + 1)) return;
        if (map_.Textured(col - 1, row + 1) == 0) return;
        map_.SetTextured(col, row + 1, 1);
        y += kCell;
        ++row;
        if (y >= limit || y + kCell >= limit) return;
    }
}

} // namespace dw
