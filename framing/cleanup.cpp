/* Clean-up walks: from the blob's outermost cell in every cell row and column, step out in
 * half cells while the strip holds ink, then paint what lies beyond. */
#include "framing/cleanup.h"

#include <algorithm>

namespace dw {
namespace {

// Walks outward from the blob in strips half a cell wide until one holds no ink, then paints the
// image beyond it, and last paints bands on all four sides. Map positions run two ahead of image
// cells, so position j starts at pixel (j - 2) * 18. The map is only read, but the walks share the
// image: each tests for ink in what the earlier ones have already painted, so their order matters.
constexpr int kHalf = 9;
constexpr int kReach = 72;   /* painting reaches this far beyond the walk's limit */
constexpr int kExtend = 144; /* first and last walks also paint this far along the blob */

// The last position is tested first, so a pass over a single row or column counts as kind 2 and
// extends one way only.
int KindOf(int64_t i, int64_t first, int64_t last) { return i == last ? 2 : i == first ? 1 : 0; }

} // namespace

void BlobCleaner::Clean(const Region &r) {
    const int64_t x0 = r.x0, x1 = r.x1, y0 = r.y0, y1 = r.y1;
    const int64_t across = map_.Across(), down = map_.Down();
    // The search for the outermost cell starts two positions outside the region where the map has
    // room, so cells just past its edge are found too.
    const int64_t a = x0 > 2 ? x0 - 2 : x0, stop = x1 < across ? x1 + 2 : x1;
    auto set = [this](int64_t col, int64_t row) { return map_.Textured(col, row) != 0; };
    for (int64_t row = y0 + 1; row <= y1 - 1; ++row) {
        int64_t j = a;
        while (j < stop && !set(j, row)) ++j;
        if (j < stop)
            EraseLeft((j - 2) * kCell, (row - 2) * kCell, std::max<int64_t>(0, (a - 2) * kCell),
                      KindOf(row, y0 + 1, y1 - 1));
    }
    for (int64_t row = y0 + 1; row <= y1 - 1; ++row) {
        int64_t j = stop;
        while (j > a && !set(j, row)) --j;
        if (j > a)
            EraseRight((j - 2) * kCell, (row - 2) * kCell, std::min<int64_t>(stop * kCell, img_.Width()),
                       KindOf(row, y0 + 1, y1 - 1));
    }
    const int64_t b = y0 > 2 ? y0 - 2 : y0, e = y1 < down ? y1 + 2 : y1;
    for (int64_t col = x0; col <= x1; ++col) {
        int64_t j = b;
        while (j < e && !set(col, j)) ++j;
        if (j < e)
            EraseUp((col - 2) * kCell, (j - 2) * kCell, std::max<int64_t>(0, (b - 2) * kCell), KindOf(col, x0, x1));
    }
    for (int64_t col = x0; col <= x1; ++col) {
        int64_t j = e;
        while (j > b && !set(col, j)) --j;
        if (j > b)
            EraseDown((col - 2) * kCell, (j - 2) * kCell, std::min<int64_t>(e * kCell, img_.Height()),
                      KindOf(col, x0, x1));
    }
    ClearBands(r);
}

void BlobCleaner::EraseLeft(int64_t x, int64_t y, int64_t limit, int kind) {
    const int64_t h = img_.Height();
    if (y + kCell > h) return;
    while (img_.BlockHasInk(x, y, kHalf, kCell)) {
        x -= kHalf;
        // Ink all the way to the image edge leaves no gap to paint from, so the row stays as it
        // is.
        if (x <= 0) return;
    }
    /* one strip beyond the inkless one stays unpainted */
    const int64_t c0 = std::max<int64_t>(0, limit - kReach), c1 = x - kHalf;
    // With the outermost cell at position 7 and a = 5, x starts at 90 and limit is 54. If the
    // strips at 90 and 81 hold ink and the one at 72 does not, columns 0 to 62 are painted.
    img_.Paint(c0, c1, y, y + kCell);
    if (kind == 1) img_.Paint(c0, c1, std::max<int64_t>(0, y - kExtend), y);
    if (kind == 2) img_.Paint(c0, c1, y, std::min(h, y + kExtend));
}

void BlobCleaner::EraseRight(int64_t x, int64_t y, int64_t limit, int kind) {
    const int64_t h = img_.Height();
    if (y + kCell > h) return;
    while (img_.BlockHasInk(x, y, kHalf, kCell)) {
        x += kHalf;
        if (x >= limit) return;
    }
    // Here x is the near side of the inkless strip, so painting starts right after it: an inkless
    // strip at 198 gives 207.
    const int64_t c0 = x + kHalf, c1 = std::min<int64_t>(img_.Width(), limit + kReach);
    img_.Paint(c0, c1, y, y + kCell);
    if (kind == 1) img_.Paint(c0, c1, std::max<int64_t>(0, y - kExtend), y);
    if (kind == 2) img_.Paint(c0, c1, y, std::min(h, y + kExtend));
}

void BlobCleaner::PaintColumnRow(int64_t x, int64_t i) {
    // Turns pixels back into a map position: x = 90, i = 40 is column 7, row 4, so columns 6 and 8
    // are checked. This keeps ink in a notch between two parts of the blob.
    const int64_t col = x / kCell + 2, row = i / kCell + 2;
    if (map_.Textured(col - 1, row) != 0 || map_.Textured(col + 1, row) != 0) return;
    img_.Paint(x, x + kCell, i, i + 1);
}

void BlobCleaner::EraseUp(int64_t x, int64_t y, int64_t limit, int kind) {
    const int64_t w = img_.Width(), h = img_.Height();
    if (x + kCell > w) return;
    for (;;) {
        if (y + kHalf > h) return;
        if (!img_.BlockHasInk(x, y, kCell, kHalf)) break;
        y -= kHalf;
        if (y <= 0) return;
    }
    const int64_t r0 = std::max<int64_t>(0, limit - kReach), r1 = y - kHalf;
    // Painted one pixel row at a time because the range can cross several cell rows, each with its
    // own neighbours.
    for (int64_t i = r0; i < r1; ++i) PaintColumnRow(x, i);
    if (kind == 1) img_.Paint(std::max<int64_t>(0, x - kExtend), x, r0, r1);
    if (kind == 2) img_.Paint(x, std::min(w, x + kExtend), r0, r1);
}

void BlobCleaner::EraseDown(int64_t x, int64_t y, int64_t limit, int kind) {
    const int64_t w = img_.Width(), h = img_.Height();
    if (x + kCell > w || y + kHalf > h) return;
    bool inkless = false;
    while (y < limit) {
        if (!img_.BlockHasInk(x, y, kCell, kHalf)) {
            inkless = true;
            break;
        }
        y += kHalf;
        if (y + kHalf > h) break;
    }
    // Reaching the limit or the image's bottom without an inkless strip paints nothing.
    if (!inkless) return;
    const int64_t r0 = y + kHalf, r1 = std::min<int64_t>(h, limit + kReach);
    for (int64_t i = r0; i < r1; ++i) PaintColumnRow(x, i);
    if (kind == 1) img_.Paint(std::max<int64_t>(0, x - kExtend), x, r0, r1);
    if (kind == 2) img_.Paint(x, std::min(w, x + kExtend), r0, r1);
}

void BlobCleaner::ClearBands(const Region &r) {
    const int64_t x0 = r.x0, x1 = r.x1, y0 = r.y0, y1 = r.y1;
    const int64_t w = img_.Width(), h = img_.Height();
    const int64_t outerTop = std::max<int64_t>(0, (y0 - 10) * kCell), outerBottom = std::min(h, (y1 + 6) * kCell);
    const int64_t outerLeft = std::max<int64_t>(0, (x0 - 10) * kCell), outerRight = std::min(w, (x1 + 6) * kCell);
    // Distances count from the start of the outermost cell. For x0 = 12, which starts at pixel
    // 180, the band is 36 to 152; for x1 = 20, which starts at 324, it is 351 to 467.
    img_.Paint(outerLeft, (x0 - 3) * kCell - kHalf, outerTop, outerBottom);
    img_.Paint((x1 - 1) * kCell + kHalf, outerRight, outerTop, outerBottom);
    img_.Paint(outerLeft, outerRight, outerTop, (y0 - 3) * kCell - kHalf);
    img_.Paint(outerLeft, outerRight, (y1 - 1) * kCell + kHalf, outerBottom);
}

} // namespace dw
