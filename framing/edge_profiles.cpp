/* Edge profiles: per row the first ink from the left and from the right, per column the
 * first ink from the top and from the bottom, inside the window around a blob. */
#include "framing/edge_profiles.h"

#include "framing/cell_map.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace dw {

// Turns a blob's region into a pixel window and records, for each side, where ink is first met
// going inward. Build takes the window from WindowOf, picks the row and column ranges, and runs
// the four scans; each scan empties its profile through Begin, then fills it. FitFrame later fits
// lines to the results. An entry of 0 means no ink, so the window starts at 1 or later; its right
// and bottom stop at the last pixel because two scans read that column and row themselves.
PixelWindow WindowOf(const Region &r, const WorkingImage &img) {
    PixelWindow w;
    w.left = (int32_t(r.x0) - 4) * kCell;
    if (w.left <= 0) w.left = 1;
    w.top = (int32_t(r.y0) - 4) * kCell;
    if (w.top <= 0) w.top = 1;
    w.right = int32_t(r.x1) * kCell;
    if (w.right >= img.Width()) w.right = int32_t(img.Width()) - 1;
    w.bottom = int32_t(r.y1) * kCell;
    if (w.bottom >= img.Height()) w.bottom = int32_t(img.Height()) - 1;
    return w;
}

// Stops at the first buffer that cannot be had, without giving back the earlier ones; Release goes
// over all four.
bool EdgeProfiles::Obtain(size_t maxDimension, MemoryBudget &budget) {
    for (EdgeProfile &p : p_)
        if (!p.values.Obtain(maxDimension, budget)) return false;
    return true;
}

void EdgeProfiles::Release() {
    for (EdgeProfile &p : p_) p.values.Release();
}

int32_t EdgeProfiles::Begin(EdgeProfile &p, int32_t start, int32_t end) {
    // The whole buffer is cleared, not just the new range, so nothing from a longer earlier scan
    // survives and columns or rows without ink stay 0.
    std::memset(p.values.Data(), 0, p.values.Size() * sizeof(uint16_t));
    p.start = start;
    // The length is stored unclamped, even when negative or larger than the buffer; only the
    // returned count is safe as a loop bound.
    p.length = end - start;
    return std::clamp<int32_t>(p.length, 0, int32_t(p.values.Size()));
}

namespace {

/* Which of the 8 bytes from p are ink, bit i for byte i. The working image holds 0 (ink)
 * and 1 (light) only, so the low bits say it; the product gathers them into the top byte. */
unsigned InkBits(const uint8_t *p) {
    uint64_t word = 0;
    for (int i = 0; i < 8; ++i) word |= uint64_t(p[i]) << (8 * i);
    return unsigned(((~word & 0x0101010101010101u) * 0x0102040810204080u) >> 56);
}

/* The first ink of 8 neighbouring columns, going `step` bytes a row from `at` (row y) for
 * `rows` rows, y counting by `dy`: eight columns a load, until each has its ink. */
void FirstInkOfEight(const uint8_t *at, int64_t step, int32_t y, int32_t dy, int32_t rows, uint16_t *values) {
    // A set bit is a column still without ink. If the first row hits 0x81, entries 0 and 7 get y
    // and 0x7E stays open, so later rows cannot overwrite them.
    unsigned open = 0xFF;
    for (int32_t r = 0; r < rows && open != 0; ++r, at += step, y += dy) {
        unsigned hit = InkBits(at) & open;
        open &= ~hit;
        for (; hit != 0; hit &= hit - 1) values[std::countr_zero(hit)] = uint16_t(y);
    }
}

} // namespace

void EdgeProfiles::ScanLeft(const WorkingImage &img, int32_t l, int32_t r, int32_t r0, int32_t r1) {
    EdgeProfile &p = p_[kLeft];
    const int32_t n = Begin(p, r0, r1);
    const int64_t stride = img.Stride();
    for (int32_t k = 0; k < n; ++k) {
        const int64_t row = int64_t(r0 + k) * stride;
        if (img.Holds(row + l, row + r - 1)) {
            const void *ink = std::memchr(img.Data() + row + l, 0, size_t(r - l));
            // The pointer difference from the row start is x; one is added, so ink at x = 5 is
            // stored as 6, as in the pixel loop below.
            if (ink) p.values[size_t(k)] = uint16_t(static_cast<const uint8_t *>(ink) - (img.Data() + row) + 1);
            continue;
        }
        for (int32_t x = l; x < r; ++x)
            if (img.Ink(x, r0 + k)) {
                p.values[size_t(k)] = uint16_t(x + 1);
                break;
            }
    }
}

void EdgeProfiles::ScanRight(const WorkingImage &img, int32_t l, int32_t r, int32_t r0, int32_t r1) {
    EdgeProfile &p = p_[kRight];
    const int32_t n = Begin(p, r0, r1);
    const int64_t stride = img.Stride();
    for (int32_t k = 0; k < n; ++k) {
        const int64_t row = int64_t(r0 + k) * stride;
        // The span is l + 1 to r inclusive, one pixel right of ScanLeft's. The last ink in it is
        // stored less one: x = 50 gives 49, and with l at least 1 the entry never becomes 0.
        if (img.Holds(row + l + 1, row + r)) {
            const void *ink = memrchr(img.Data() + row + l + 1, 0, size_t(r - l));
            if (ink) p.values[size_t(k)] = uint16_t(static_cast<const uint8_t *>(ink) - (img.Data() + row) - 1);
            continue;
        }
        for (int32_t x = r; x > l; --x)
            if (img.Ink(x, r0 + k)) {
                p.values[size_t(k)] = uint16_t(x - 1);
                break;
            }
    }
}

void EdgeProfiles::ScanTop(const WorkingImage &img, int32_t c0, int32_t c1, int32_t t, int32_t b) {
    EdgeProfile &p = p_[kTop];
    const int32_t n = Begin(p, c0, c1);
    const int64_t stride = img.Stride();
    int32_t k = 0;
    // With no rows to scan, the last row would lie before the first and the range check would be
    // meaningless.
    if (b > t)
        for (; k + 8 <= n && img.Holds(t * stride + c0 + k, (b - 1) * stride + c0 + k + 7); k += 8)
            FirstInkOfEight(img.Data() + t * stride + c0 + k, stride, t, 1, b - t, p.values.Data() + k);
    // Takes the columns left over from the blocks of eight, and those from the first block the
    // range check refused: with n = 20 and both blocks accepted, columns 16 to 19.
    for (; k < n; ++k) {
        const int64_t column = c0 + k;
        if (img.Holds(t * stride + column, (b - 1) * stride + column)) {
            const uint8_t *at = img.Data() + t * stride + column;
            for (int32_t y = t; y < b; ++y, at += stride)
                if (*at == 0) {
                    p.values[size_t(k)] = uint16_t(y);
                    break;
                }
            continue;
        }
        for (int32_t y = t; y < b; ++y)
            if (img.Ink(column, y)) {
                p.values[size_t(k)] = uint16_t(y);
                break;
            }
    }
}

// Walks upward from row b, which is read, to t + 1; t is not. Rows are stored as they are, without
// the shift by one of the left and right scans.
void EdgeProfiles::ScanBottom(const WorkingImage &img, int32_t c0, int32_t c1, int32_t t, int32_t b) {
    EdgeProfile &p = p_[kBottom];
    const int32_t n = Begin(p, c0, c1);
    const int64_t stride = img.Stride();
    int32_t k = 0;
    if (b > t)
        for (; k + 8 <= n && img.Holds((t + 1) * stride + c0 + k, b * stride + c0 + k + 7); k += 8)
            FirstInkOfEight(img.Data() + b * stride + c0 + k, -stride, b, -1, b - t, p.values.Data() + k);
    for (; k < n; ++k) {
        const int64_t column = c0 + k;
        if (img.Holds((t + 1) * stride + column, b * stride + column)) {
            const uint8_t *at = img.Data() + b * stride + column;
            for (int32_t y = b; y > t; --y, at -= stride)
                if (*at == 0) {
                    p.values[size_t(k)] = uint16_t(y);
                    break;
                }
            continue;
        }
        for (int32_t y = b; y > t; --y)
            if (img.Ink(column, y)) {
                p.values[size_t(k)] = uint16_t(y);
                break;
            }
    }
}

void EdgeProfiles::Build(const WorkingImage &img, const Region &r, const EdgeWindow &window, int mode) {
    const PixelWindow w = WindowOf(r, img);
    const int32_t L = w.left, T = w.top, R = w.right, B = w.bottom;
    // The full scan neither reads nor sets the split flags.
    if (mode == 1) {
        ScanLeft(img, L, R, T, B);
        ScanRight(img, L, R, T, B);
        ScanTop(img, L, R, T, B);
        ScanBottom(img, L, R, T, B);
        return;
    }
    const uint16_t *W = window.w;
    bool splitOne;
    // The first split build after ClearSplitFlags chooses by slope and sets one flag; the next one
    // takes the other split. The flags then stay as they are, so further builds repeat that second
    // split until they are cleared.
    if (firstSplit_ == 1) {
        splitOne = false;
    } else if (secondSplit_ == 1) {
        splitOne = true;
    } else {
        /* how steeply the lower-left edge, leftmost column to bottommost row, rises */
        const int dx = std::abs(int(W[4]) - int(W[6])), dy = std::abs(int(W[5]) - int(W[7]));
        // With dx = 40 and dy = 50, 60 > 50 picks the first split.
        splitOne = (3 * dx) / 2 > dy;
        (splitOne ? firstSplit_ : secondSplit_) = 1;
    }
    // Cutting at the extreme points leaves each profile one edge of a turned frame. Here left sees
    // the upper-left edge, top the upper-right, right the lower-right and bottom the lower-left;
    // the other split gives each edge to the neighbouring side's profile.
    if (splitOne) {
        ScanLeft(img, L, R, T, W[7]);
        ScanRight(img, L, R, W[3], B);
        ScanTop(img, W[0], R, T, B);
        ScanBottom(img, L, W[4], T, B);
    } else {
        ScanLeft(img, L, R, W[7], B);
        ScanRight(img, L, R, T, W[3]);
        ScanTop(img, L, W[0], T, B);
        ScanBottom(img, W[4], R, T, B);
    }
}

} // namespace dw
