#pragma once
/* Where the frame locator should put a symbol's corners on a simulated phone photo: the
 * frame's middle line (bitmap dots 15 and width - 15, height - 15) carried through the
 * perspective that takes the bitmap's corners to where the photo shows them, then moved as
 * the locator's profiles and margins move its corners. */
#include "dotweave/framing.h"

#include <array>

namespace dw::test {

struct Corner {
    double x, y;
};

/* The four frame corners on the photo (top left, top right, bottom right, bottom left),
 * each moved as the locator moves its corners from the outline's middle. `picture` holds
 * where the bitmap's corners (0,0), (W,0), (W,H), (0,H) land, as PhotoResult gives them. */
std::array<Corner, 4> ExpectedCorners(const double picture[4][2], int bitmapWidth, int bitmapHeight);

/* Largest distance between a candidate's corners (compared at their pixel centres) and the
 * expected ones, corner for corner. */
double WorstCornerError(const ::FrameCorners &c, const std::array<Corner, 4> &expected);

/* The smallest WorstCornerError among `count` candidates; a large number for none. */
double BestCandidateError(const ::FrameCorners *candidates, int count, const std::array<Corner, 4> &expected);

} // namespace dw::test
