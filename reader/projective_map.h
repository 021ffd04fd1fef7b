#pragma once
/* The projective map from a level rectangle onto a frame seen in perspective: a photo of a
 * sheet turns the symbol's rectangle into any convex quadrilateral. The sampler walks the
 * rectangle, where rows are level and cells equal, and reads each cell where the map puts it. */
#include "dotweave/reader.h"

#include <cstdint>

namespace dw {

/* A point (u, v) of the rectangle, relative to its top-left corner in whole units, lands at
 * x0 + (a u + b v) / den, y0 + (c u + d v) / den with den = g u + h v + k. The coefficients
 * are scaled down together to 40 bits, so that none of the sums can overflow. */
struct ProjectiveMap {
    int64_t x0 = 0, y0 = 0;
    int64_t a = 1, b = 0, c = 0, d = 1;
    int64_t g = 0, h = 0, k = 1;

    /* Where (u, v) lands: pixel (*x, *y) and the fractions *fx, *fy of a pixel beyond it in
     * 1/256, to the nearest. A point on or beyond the vanishing line lands far outside any image. */
    void Map(int64_t u, int64_t v, int64_t *x, int64_t *y, int32_t *fx, int32_t *fy) const;
};

/* The level rectangle has this many units to a pixel of the frame's mean sides: cells of 2
 * or 3 pixels get 4 or 6 units, which places them to a sixth of a cell or better where
 * whole pixels would be a third or a quarter off. */
inline constexpr int64_t kLevelScale = 2;

/* How far the frame's bottom-right corner lies from where a parallelogram through the other
 * three would put it: the larger of the two distances along the axes, in pixels. */
int64_t ParallelogramDeparture(const ReadFrame &f);

/* A departure of this many pixels or fewer is what rounding the four corners of a
 * parallelogram gives (half a pixel each); the corners of a scan's frame found on a rough
 * border are also a pixel or two off in every hundred of its sides. A frame within the larger
 * of the two is read as a parallelogram; a tilt of 7 degrees departs by 5 % of the sides. */
inline constexpr int64_t kParallelogramSlack = 3;
bool DepartsFromParallelogram(const ReadFrame &f);

/* The map from the w x h rectangle at the frame's top-left corner onto the frame. False when
 * the frame is not a convex quadrilateral with every corner inside the width x height image
 * and each side at least half as long as the opposite one, or w or h is below 8. */
bool FitProjectiveMap(const ReadFrame &f, int64_t w, int64_t h, int64_t width, int64_t height, ProjectiveMap *out);

/* The rectangle a frame is read on: its width kLevelScale times the mean of the top and
 * bottom edges, its height that of the left and right ones, in whole units. */
void LevelSize(const ReadFrame &f, int64_t *w, int64_t *h);

} // namespace dw
