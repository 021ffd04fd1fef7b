/* The extreme ink points of the window around a blob, where a turned frame's edges meet. */
#include "framing/edge_profiles.h"

namespace dw {
namespace {

bool RowHasInk(const WorkingImage &img, int32_t y, int32_t l, int32_t r) {
    for (int32_t x = l; x < r; ++x)
        if (img.Ink(x, y)) return true;
    return false;
}

bool ColumnHasInk(const WorkingImage &img, int32_t x, int32_t t, int32_t b) {
    for (int32_t y = t; y < b; ++y)
        if (img.Ink(x, y)) return true;
    return false;
}

/* Middle of a row's ink span: first ink from the left edge, first from the right edge
 * (r itself first, stopping at l + 1). */
int32_t RowMiddle(const WorkingImage &img, int32_t y, int32_t l, int32_t r) {
    int32_t a = l;
    while (a < r && !img.Ink(a, y)) ++a;
    int32_t b = r;
    while (b > l + 1 && !img.Ink(b, y)) --b;
    return (a + b) / 2;
}

int32_t ColumnMiddle(const WorkingImage &img, int32_t x, int32_t t, int32_t b) {
    int32_t a = t;
    while (a < b && !img.Ink(x, a)) ++a;
    int32_t c = b;
    while (c > t + 1 && !img.Ink(x, c)) --c;
    return (a + c) / 2;
}

} // namespace

EdgeWindow ComputeEdgeWindow(const WorkingImage &img, const Region &r) {
    const PixelWindow w = WindowOf(r, img);
    const int32_t L = w.left, T = w.top, R = w.right, B = w.bottom;
    EdgeWindow e;
    int32_t y = T;
    while (y < B && !RowHasInk(img, y, L, R)) ++y;
    e.w[1] = uint16_t(y);
    e.w[0] = uint16_t(RowMiddle(img, y, L, R));

    int32_t x = R;
    while (x > L && !ColumnHasInk(img, x, T, B)) --x;
    e.w[2] = uint16_t(x);
    e.w[3] = uint16_t(ColumnMiddle(img, x, T, B));

    y = B - 1;
    while (y > T && !RowHasInk(img, y, L, R)) --y;
    e.w[5] = uint16_t(y);
    e.w[4] = uint16_t(RowMiddle(img, y, L, R));

    x = L;
    while (x < R && !ColumnHasInk(img, x, T, B)) ++x;
    e.w[6] = uint16_t(x);
    e.w[7] = uint16_t(ColumnMiddle(img, x, T, B));
    return e;
}

} // namespace dw
