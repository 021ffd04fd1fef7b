/* Corners from the ends of the edges beside them, where an edge bends away from the line
 * through its two corners. */
#include "framing/bent_corners.h"

#include <cmath>
#include <cstdlib>

namespace dw {
namespace {

/* How far an edge's end must leave the line through its corners to count as bent: more
 * than the pixel by which the outline's ink wavers on a straight edge. */
constexpr double kBendPixels = 2;
/* Edges shorter than this are not looked at for bends: the eighth beside a corner holds
 * fewer than 20 entries, too few for a line that the corner's rounding does not turn. */
constexpr int32_t kShortestEdge = 160;
/* How far the direction of a bent edge's end may turn from the line through its corners:
 * 45 degrees, beyond what the strongest curl gives when the vote took its line from one half
 * of the bowed edge (about 0.6). */
constexpr double kMostTurn = 1.0;
/* At the inner end of the stretch fitted, a bend is at most this share of its departure at
 * the corner. */
constexpr double kGradual = 0.9;

/* The line of one edge beside a corner: the edge's own near its end when it bends away from
 * the line through its corners, else that line. */
struct Side {
    EndLine line, chord, local; /* the line taken, the one through the corners, the end's own */
    bool bent = false;
    int32_t length = 0;
};

Side SideAt(const EdgeProfile &profile, int side, Point corner, Point other) {
    const bool vertical = side == kLeft || side == kRight;
    const int32_t along = vertical ? corner.y : corner.x, value = vertical ? corner.x : corner.y;
    const int32_t otherAlong = vertical ? other.y : other.x, otherValue = vertical ? other.x : other.y;
    Side s;
    s.length = int32_t(std::abs(int64_t(otherAlong) - along));
    s.line = EndLine{double(along), double(value), 0, s.length != 0};
    if (s.length == 0) return s;
    s.line.slope = double(int64_t(otherValue) - value) / double(int64_t(otherAlong) - along);
    s.chord = s.line;
    if (s.length < kShortestEdge) return s;
    /* from past the corner's rounding to an eighth of the edge */
    const int32_t direction = otherAlong > along ? 1 : -1;
    const EndLine local = FitProfileEnd(profile, along + direction * (s.length / 64 + 3),
                                        along + direction * (s.length / 8), double(along),
                                        side == kRight || side == kBottom ? 1 : -1);
    s.local = local;
    /* a bend leaves the line through the corners gradually, furthest at the corner; a line
     * as far from it all along is other ink, such as the symbol's cells beyond a lost outline */
    const double turn = local.slope - s.line.slope, atCorner = local.at - value;
    const double within = atCorner + turn * direction * (s.length / 8);
    s.bent = local.valid && std::fabs(turn) <= kMostTurn && std::fabs(atCorner) > kBendPixels &&
             std::fabs(within) <= kGradual * std::fabs(atCorner);
    if (s.bent) s.line = local;
    return s;
}

/* Whether an edge bows: the line of either end turns away from the straight line through
 * both ends' points at the corners by more than 2 pixels over the stretch it was fitted to.
 * On a flat page the two ends lie on one line, though the vote's line may lie a few pixels
 * off the edge (taken from ink further in) and an end's own line, fitted to an eighth of
 * the edge, may turn a little: what counts is near the corners, not extrapolated along the
 * edge. */
bool Bows(const Side &a, const Side &b) {
    if (!a.local.valid || !b.local.valid || a.local.origin == b.local.origin) return false;
    const double through = (b.local.at - a.local.at) / (b.local.origin - a.local.origin);
    const double stretch = a.length / 8.0;
    return std::fabs(a.local.slope - through) * stretch > kBendPixels ||
           std::fabs(b.local.slope - through) * stretch > kBendPixels;
}

/* The two ends of an edge keep the line through its corners unless the edge bows. */
void StraightUnlessBowed(Side &a, Side &b) {
    if (Bows(a, b)) return;
    for (Side *s : {&a, &b}) s->bent = false, s->line = s->chord;
}

/* Where the two sides' lines cross near the corner; false when they do not within a third
 * of the longer edge (a line the vote fitted to one half of an edge bowed by a curl of a
 * tenth of the sheet's width meets the next edge up to a quarter of its length away, and
 * the next edge then looks shorter than it is). */
bool Cross(Point corner, const Side &vertical, const Side &horizontal, Point &at) {
    /* x = a + b (y - y0) and y = c + d (x - x0), both about the corner (x0, y0) */
    const double b = vertical.line.slope, d = horizontal.line.slope;
    const double den = 1 - b * d;
    if (std::fabs(den) < 0.5) return false;
    const double px = vertical.line.at - corner.x, py = horizontal.line.at - corner.y;
    const double dx = (px + b * py) / den, dy = py + d * dx;
    const double reach = std::max(vertical.length, horizontal.length) / 3.0;
    if (!(std::fabs(dx) <= reach && std::fabs(dy) <= reach)) return false;
    at = Point{corner.x + int32_t(std::lround(dx)), corner.y + int32_t(std::lround(dy))};
    return true;
}

} // namespace

void FollowBentEdges(const EdgeProfiles &profiles, int32_t maxDimension, FrameFit &fit) {
    if (fit.count != 4) return;
    /* per corner (clockwise from the top left): its vertical edge's profile and far corner,
     * then its horizontal edge's */
    static constexpr int kEdges[4][4] = {{kLeft, 3, kTop, 1},
                                         {kRight, 2, kTop, 0},
                                         {kRight, 1, kBottom, 3},
                                         {kLeft, 0, kBottom, 2}};
    const Point old[4] = {fit.corners[0], fit.corners[1], fit.corners[2], fit.corners[3]};
    Side verticals[4], horizontals[4];
    for (int i = 0; i < 4; ++i) {
        verticals[i] = SideAt(profiles[kEdges[i][0]], kEdges[i][0], old[i], old[kEdges[i][1]]);
        horizontals[i] = SideAt(profiles[kEdges[i][2]], kEdges[i][2], old[i], old[kEdges[i][3]]);
    }
    StraightUnlessBowed(verticals[0], verticals[3]);     /* left */
    StraightUnlessBowed(verticals[1], verticals[2]);     /* right */
    StraightUnlessBowed(horizontals[0], horizontals[1]); /* top */
    StraightUnlessBowed(horizontals[3], horizontals[2]); /* bottom */
    for (int i = 0; i < 4; ++i) {
        const Side &vertical = verticals[i], &horizontal = horizontals[i];
        Point moved;
        /* a corner of a short edge has its place from the vote: too few entries beside it */
        const bool bothLong = vertical.length >= kShortestEdge && horizontal.length >= kShortestEdge;
        if (bothLong && (vertical.bent || horizontal.bent) && vertical.line.valid && horizontal.line.valid &&
            Cross(old[i], vertical, horizontal, moved) && moved.x >= 0 && moved.y >= 0 && moved.x < maxDimension &&
            moved.y < maxDimension)
            fit.corners[i] = moved;
    }
}

} // namespace dw
