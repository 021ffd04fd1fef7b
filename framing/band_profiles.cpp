/* Edge profiles at full resolution in bands around a frame found on a reduced copy of the
 * page: per row the first ink from the left and from the right, per column from the top and
 * from the bottom, looked for only near the frame's edges, so that the cost follows the
 * frame's perimeter and not the page's area. The values follow the conventions of the
 * profiles of the whole window, so the same line fit reads them. */
#include "framing/edge_profiles.h"

#include <algorithm>
#include <cmath>

namespace dw {
namespace {

/* Where the quad's outline crosses the line at `v` of one axis (y for rows, x for columns),
 * as the lowest and highest coordinate on the other axis; beyond the quad's extent the
 * crossing at its nearest end stands in. */
struct Span {
    double low, high;
};

Span SpanAt(const Point q[4], double v, bool rows) {
    auto along = [rows](Point p) { return double(rows ? p.y : p.x); };
    auto across = [rows](Point p) { return double(rows ? p.x : p.y); };
    double first = along(q[0]), last = first;
    for (int i = 1; i < 4; ++i) first = std::min(first, along(q[i])), last = std::max(last, along(q[i]));
    v = std::clamp(v, first, last);
    Span s{1e18, -1e18};
    for (int i = 0; i < 4; ++i) {
        const Point a = q[i], b = q[(i + 1) % 4];
        const double ua = along(a), ub = along(b);
        if (v < std::min(ua, ub) || v > std::max(ua, ub)) continue;
        const double w = ua == ub ? across(a) : across(a) + (across(b) - across(a)) * (v - ua) / (ub - ua);
        const double w2 = ua == ub ? across(b) : w;
        s.low = std::min({s.low, w, w2});
        s.high = std::max({s.high, w, w2});
    }
    return s;
}

} // namespace

void EdgeProfiles::BuildAround(const FullPage &page, const Point quad[4], int32_t outside, int32_t inside) {
    int32_t top = quad[0].y, bottom = top, left = quad[0].x, right = left;
    for (int i = 1; i < 4; ++i) {
        top = std::min(top, quad[i].y), bottom = std::max(bottom, quad[i].y);
        left = std::min(left, quad[i].x), right = std::max(right, quad[i].x);
    }
    const int32_t r0 = std::max(top - outside, 1), r1 = std::min(bottom + outside, int32_t(page.height) - 1);
    const int32_t c0 = std::max(left - outside, 1), c1 = std::min(right + outside, page.Width() - 1);
    const int32_t rows = Begin(p_[kLeft], r0, r1);
    Begin(p_[kRight], r0, r1);
    for (int32_t k = 0; k < rows; ++k) {
        const Span s = SpanAt(quad, r0 + k, true);
        if (!(s.low <= s.high)) continue; /* no crossing: a degenerate quad */
        const int32_t low = int32_t(std::floor(s.low)), high = int32_t(std::ceil(s.high));
        for (int32_t x = std::max(low - outside, 0); x < low + inside; ++x)
            if (page.Ink(x, r0 + k)) {
                p_[kLeft].values[size_t(k)] = uint16_t(x + 1);
                break;
            }
        for (int32_t x = std::min(high + outside, page.Width() - 1); x > high - inside; --x)
            if (page.Ink(x, r0 + k)) {
                p_[kRight].values[size_t(k)] = uint16_t(x - 1);
                break;
            }
    }
    const int32_t columns = Begin(p_[kTop], c0, c1);
    Begin(p_[kBottom], c0, c1);
    for (int32_t k = 0; k < columns; ++k) {
        const Span s = SpanAt(quad, c0 + k, false);
        if (!(s.low <= s.high)) continue;
        const int32_t low = int32_t(std::floor(s.low)), high = int32_t(std::ceil(s.high));
        for (int32_t y = std::max(low - outside, 0); y < low + inside; ++y)
            if (page.Ink(c0 + k, y)) {
                p_[kTop].values[size_t(k)] = uint16_t(y);
                break;
            }
        for (int32_t y = std::min(high + outside, int32_t(page.height) - 1); y > high - inside; --y)
            if (page.Ink(c0 + k, y)) {
                p_[kBottom].values[size_t(k)] = uint16_t(y);
                break;
            }
    }
}

} // namespace dw
