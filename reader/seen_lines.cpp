/* The proportions of a rectangle seen in perspective, from its four corners: the camera's
 * focal length from the two vanishing points, then the ratio of the rectangle's sides. It
 * sets only where the reader starts looking for the lines; IEEE doubles give every platform
 * the same figures. */
#include "reader/seen_lines.h"

#include "reader/projective_map.h"
#include "reader/resolution_tables.h"

#include <algorithm>
#include <cmath>

namespace dw {
namespace {

struct Vec {
    double x, y, z;
};

Vec Cross(const Vec &a, const Vec &b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(const Vec &a, const Vec &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

/* How much nearer the camera one end of a side must be than the other, as a share of the
 * distance, for the side to have a vanishing point that can be used. */
constexpr double kConverging = 0.03;

/* What a camera aimed at (cx, cy) makes of the corners: Open when a pair of sides is near
 * parallel, Impossible when no phone's lens gives them, else the symbol's width over its height. */
struct View {
    enum { Open, Impossible, Seen } kind = Open;
    double aspect = 0;
};

View See(const ReadFrame &f, double cx, double cy, double diagonal) {
    const auto at = [&](const ReadPoint &p) { return Vec{p.x - cx, p.y - cy, 1}; };
    const Vec m1 = at(f.tl), m2 = at(f.tr), m3 = at(f.bl), m4 = at(f.br);
    const double d2 = Dot(Cross(m2, m4), m3), d3 = Dot(Cross(m3, m4), m2);
    if (d2 == 0 || d3 == 0) return {View::Impossible};
    const double k2 = Dot(Cross(m1, m4), m3) / d2, k3 = Dot(Cross(m1, m4), m2) / d3;
    const Vec n2{k2 * m2.x - m1.x, k2 * m2.y - m1.y, k2 - 1}, n3{k3 * m3.x - m1.x, k3 * m3.y - m1.y, k3 - 1};
    /* Both pairs of sides must converge: with one pair near parallel (a tilt about an axis
     * along a side) the focal length, and so the proportions, are not determined. */
    if (std::fabs(n2.z) < kConverging || std::fabs(n3.z) < kConverging) return {View::Open};
    const double focal2 = -(n2.x * n3.x + n2.y * n3.y) / (n2.z * n3.z);
    /* a phone's lens sees between about 100 and 20 degrees across its diagonal */
    if (!(focal2 >= 0.16 * diagonal * diagonal && focal2 <= 9 * diagonal * diagonal)) return {View::Impossible};
    const double across = n2.x * n2.x + n2.y * n2.y + focal2 * n2.z * n2.z;
    const double down = n3.x * n3.x + n3.y * n3.y + focal2 * n3.z * n3.z;
    if (!(down > 0)) return {View::Impossible};
    return {View::Seen, std::sqrt(across / down)};
}

/* The frame as its camera saw it, aimed where the frame's diagonals cross. */
View SeeFrame(const ReadFrame &frame, int64_t width, int64_t height) {
    const double diagonal = std::sqrt(double(width) * double(width) + double(height) * double(height));
    const Vec a{double(frame.tl.x), double(frame.tl.y), 1}, b{double(frame.br.x), double(frame.br.y), 1};
    const Vec c{double(frame.tr.x), double(frame.tr.y), 1}, d{double(frame.bl.x), double(frame.bl.y), 1};
    const Vec centre = Cross(Cross(a, b), Cross(c, d));
    if (centre.z == 0) return {View::Impossible};
    return See(frame, centre.x / centre.z, centre.y / centre.z, diagonal);
}

} // namespace

bool CameraCouldSee(const ReadFrame &frame, int64_t width, int64_t height) {
    return SeeFrame(frame, width, height).kind != View::Impossible;
}

int32_t SeenLines(const ReadFrame &frame, int32_t chars, int64_t width, int64_t height) {
    if (!DepartsFromParallelogram(frame)) return EstimateLines(frame, chars);
    const View view = SeeFrame(frame, width, height);
    if (view.kind != View::Seen || !(view.aspect > 0.05 && view.aspect < 20)) return EstimateLines(frame, chars);
    /* 6 data lines to a character square: 8 cells across, 4 rows to 3 lines */
    const double r = 6.0 * chars / view.aspect;
    const int64_t lines = 24 * ((int64_t(r) + 12) / 24);
    return int32_t(std::clamp<int64_t>(lines, 24, INT32_MAX / 24 * 24));
}

} // namespace dw
