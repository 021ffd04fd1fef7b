#pragma once
/* Corners at the ends of bent edges: a curled sheet or a lens bows a frame's edges, and the
 * straight line the vote fits to an edge then follows its middle and misses both of its
 * ends. Each corner is taken again from lines fitted to the two edges just beside it. */
#include "framing/edge_profiles.h"
#include "framing/line_fit.h"

namespace dw {

/* A line of a profile near one of its ends: value = at + slope * (along - origin), `along`
 * the profile's coordinate (rows for left and right, columns for top and bottom). */
struct EndLine {
    double origin = 0, at = 0, slope = 0;
    bool valid = false;
};

/* The robust line through the profile's entries from `from` to `to` (coordinates along it,
 * either order), with `origin` as its reference; `outward` is 1 when larger values lie
 * outside the frame (right, bottom), -1 when smaller ones do. Not valid when too few entries
 * are there, too few of them lie on one line, or too many lie beyond it. */
EndLine FitProfileEnd(const EdgeProfile &profile, int32_t from, int32_t to, double origin, int outward);

/* Moves each of the fit's four corners (count 4) to where the lines of its two edges near it
 * cross, for the edges whose ends bend away from the line through their corners by more than
 * 2 pixels at the corner, less further in; a corner whose edges are straight beside it keeps
 * its place exactly, and so does one that would leave [0, maxDimension). */
void FollowBentEdges(const EdgeProfiles &profiles, int32_t maxDimension, FrameFit &fit);

} // namespace dw
