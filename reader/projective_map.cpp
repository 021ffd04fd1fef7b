/* The rectangle-to-quadrilateral map, computed exactly in 128 bits and kept in 64. */
#include "reader/projective_map.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>

namespace dw {
namespace {

__extension__ typedef __int128 Wide;

constexpr int64_t kFarOutside = int64_t{1} << 40;
/* Rectangle coordinates beyond this are outside any image; clamping them keeps the sums of
 * 40-bit coefficients times 20 bits in range. */
constexpr int64_t kReach = int64_t{1} << 19;

/* n / den as a whole part and 1/256ths, to the nearest 1/256, den > 0. The remainder and
 * den lose their low bits together where 256 times the remainder would not fit. */
void Split(int64_t n, int64_t den, int64_t *whole, int32_t *fraction) {
    int64_t q = n / den, r = n % den;
    if (r < 0) --q, r += den;
    const int shift = std::max(0, int(std::bit_width(uint64_t(den))) - 54);
    const int64_t part = den >> shift;
    int64_t f = ((r >> shift) * 256 + part / 2) / part;
    if (f == 256) ++q, f = 0;
    *whole = q, *fraction = int32_t(f);
}

int64_t Cross(int64_t ax, int64_t ay, int64_t bx, int64_t by) { return ax * by - ay * bx; }

/* The corners in order around the quadrilateral turn the same way at each. */
bool Convex(const ReadFrame &f) {
    const ReadPoint p[4] = {f.tl, f.tr, f.br, f.bl};
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        const ReadPoint &a = p[i], &b = p[(i + 1) % 4], &c = p[(i + 2) % 4];
        const int64_t turn = Cross(int64_t{b.x} - a.x, int64_t{b.y} - a.y, int64_t{c.x} - b.x, int64_t{c.y} - b.y);
        const int s = turn > 0 ? 1 : turn < 0 ? -1 : 0;
        if (s == 0 || (sign != 0 && s != sign)) return false;
        sign = s;
    }
    return true;
}

int64_t Length(int64_t dx, int64_t dy) {
    const int64_t v = dx * dx + dy * dy;
    int64_t r = int64_t(std::sqrt(double(v)));
    while (r > 0 && r * r > v) --r;
    while ((r + 1) * (r + 1) <= v) ++r;
    return r;
}

int Bits(Wide v) {
    if (v < 0) v = -v;
    int n = 0;
    while (v > 0) v >>= 1, ++n;
    return n;
}

/* Opposite sides within a factor of two: a camera tilted by 40 degrees shortens the far side
 * by less than half; anything beyond is not a symbol seen in perspective. */
bool Balanced(const ReadFrame &f) {
    const auto edge = [](const ReadPoint &p, const ReadPoint &q) {
        return Length(int64_t{q.x} - p.x, int64_t{q.y} - p.y);
    };
    const int64_t top = edge(f.tl, f.tr), bottom = edge(f.bl, f.br);
    const int64_t left = edge(f.tl, f.bl), right = edge(f.tr, f.br);
    return top <= 2 * bottom && bottom <= 2 * top && left <= 2 * right && right <= 2 * left;
}

} // namespace

void ProjectiveMap::Map(int64_t u, int64_t v, int64_t *x, int64_t *y, int32_t *fx, int32_t *fy) const {
    u = std::clamp(u, -kReach, kReach), v = std::clamp(v, -kReach, kReach);
    const int64_t den = g * u + h * v + k;
    if (den <= 0) {
        *x = *y = kFarOutside;
        *fx = *fy = 0;
        return;
    }
    Split(a * u + b * v, den, x, fx);
    Split(c * u + d * v, den, y, fy);
    *x += x0, *y += y0;
}

int64_t ParallelogramDeparture(const ReadFrame &f) {
    const int64_t dx = int64_t{f.br.x} - f.tr.x - f.bl.x + f.tl.x;
    const int64_t dy = int64_t{f.br.y} - f.tr.y - f.bl.y + f.tl.y;
    return std::max(std::llabs(dx), std::llabs(dy));
}

bool DepartsFromParallelogram(const ReadFrame &f) {
    const auto edge = [](const ReadPoint &p, const ReadPoint &q) {
        return Length(int64_t{q.x} - p.x, int64_t{q.y} - p.y);
    };
    const int64_t longest = std::max({edge(f.tl, f.tr), edge(f.bl, f.br), edge(f.tl, f.bl), edge(f.tr, f.br)});
    return ParallelogramDeparture(f) > std::max(kParallelogramSlack, longest / 50);
}

void LevelSize(const ReadFrame &f, int64_t *w, int64_t *h) {
    const auto edge = [](const ReadPoint &p, const ReadPoint &q) {
        return Length(int64_t{q.x} - p.x, int64_t{q.y} - p.y);
    };
    *w = kLevelScale * (edge(f.tl, f.tr) + edge(f.bl, f.br)) / 2;
    *h = kLevelScale * (edge(f.tl, f.bl) + edge(f.tr, f.br)) / 2;
}

bool FitProjectiveMap(const ReadFrame &f, int64_t w, int64_t h, int64_t width, int64_t height, ProjectiveMap *out) {
    if (w < 8 || h < 8 || w > kReach || h > kReach) return false;
    for (const ReadPoint &p : {f.tl, f.tr, f.bl, f.br})
        if (p.x < 0 || p.y < 0 || p.x > width || p.y > height || p.x > kReach || p.y > kReach) return false;
    if (!Convex(f) || !Balanced(f)) return false;
    /* The unit square onto the corners relative to TL (TR at s = 1, BL at t = 1):
     * x = (X1 (D + G) s + X3 (D + H) t) / (G s + H t + D), and y alike. */
    const int64_t x1 = int64_t{f.tr.x} - f.tl.x, y1 = int64_t{f.tr.y} - f.tl.y;
    const int64_t x2 = int64_t{f.br.x} - f.tl.x, y2 = int64_t{f.br.y} - f.tl.y;
    const int64_t x3 = int64_t{f.bl.x} - f.tl.x, y3 = int64_t{f.bl.y} - f.tl.y;
    const int64_t d1x = x1 - x2, d1y = y1 - y2, d2x = x3 - x2, d2y = y3 - y2;
    const int64_t sx = x2 - x1 - x3, sy = y2 - y1 - y3;
    Wide D = Cross(d1x, d1y, d2x, d2y), G = Cross(sx, sy, d2x, d2y), H = Cross(d1x, d1y, sx, sy);
    if (D < 0) D = -D, G = -G, H = -H;
    /* s = u / w, t = v / h, every term multiplied by w h */
    Wide c[7] = {x1 * (D + G) * h, x3 * (D + H) * w, y1 * (D + G) * h, y3 * (D + H) * w, G * h, H * w, D * w * h};
    int most = 0;
    for (const Wide &v : c) most = std::max(most, Bits(v));
    if (most > 40)
        for (Wide &v : c) v /= Wide{1} << (most - 40);
    ProjectiveMap m;
    m.x0 = f.tl.x, m.y0 = f.tl.y;
    m.a = int64_t(c[0]), m.b = int64_t(c[1]), m.c = int64_t(c[2]), m.d = int64_t(c[3]);
    m.g = int64_t(c[4]), m.h = int64_t(c[5]), m.k = int64_t(c[6]);
    /* positive over the whole rectangle: at its four corners */
    if (m.k <= 0 || m.g * w + m.k <= 0 || m.h * h + m.k <= 0 || m.g * w + m.h * h + m.k <= 0) return false;
    *out = m;
    return true;
}

} // namespace dw
