#pragma once
/* Straight frame edges fitted to the edge profiles, intersected into four corners. */
#include "framing/edge_profiles.h"
#include "framing/region.h"

#include <cstdint>

namespace dw {

/* Slope value that stands for a vertical line; the intercept then holds its x. */
constexpr double kVertical = 1e9;

struct SegmentFit {
    double slope = 0, intercept = 0, rms = 0;
};
/* Least squares through (s + k, v[k]), k = 0 .. n - 1; a fit that fails leaves what
 * it had not reached at 0. */
SegmentFit FitSegment(int32_t n, int32_t s, const uint16_t *v);

/* The best line of one slope class (0 negative, 1 zero or positive) of a profile. */
struct EdgeLine {
    double slope = 0, intercept = 0;
    int32_t seed = -1; /* -1: the class has no line */
    int32_t votes = 0;
};
struct ProfileLines {
    EdgeLine cls[2];
};
ProfileLines ChooseLines(const uint16_t *values, int32_t length, const SegmentFit fits[8]);

/* Whether a left or right line (m1) and a top or bottom line (m2) cross steeply enough. */
bool CrossingTest(double m1, double m2);
/* Integer crossing point; coordinates from -19 to -1 become 0. */
Point Intersect(double m1, double c1, double m2, double c2);

/* Corners of a fit: top left, top right, bottom right, bottom left when count is 4. */
struct FrameFit {
    Point corners[16];
    int32_t count = 0;
};
/* Fits the four profiles; true when exactly four corners came out. */
bool FitFrame(const EdgeProfiles &profiles, int32_t maxDimension, FrameFit &fit);

/* The end points of the lines, in image pixels, and the corners they give. */
struct LineRecord {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool valid = false;
};
void ImageLine(const LineRecord &r, double &slope, double &intercept);
/* Intersects, merges, filters to [0, maxDimension) and orders; count 4 or 0. */
void BuildCorners(const LineRecord records[8], int32_t maxDimension, FrameFit &fit);

} // namespace dw
