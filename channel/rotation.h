/* Turning the sheet on the scanner glass by a small angle about the page centre. */
#ifndef DW_CHANNEL_ROTATION_H
#define DW_CHANNEL_ROTATION_H

#include <cstdint>
#include <vector>

namespace dw::channel {

/* Counter-clockwise as seen on the page (y grows downward), about the centre
 * of a width x height page; points in pixel units, pixel (i, j) covering
 * [i, i+1) x [j, j+1). */
struct PageRotation {
    PageRotation(double degrees, int64_t width, int64_t height);
    void Forward(double x, double y, double *outX, double *outY) const;
    void Backward(double x, double y, double *outX, double *outY) const;

    double cx, cy, cosine, sine;
};

/* Resamples coverage (0 = bare paper) bilinearly; what comes in from beyond
 * the page edge is bare paper. */
std::vector<float> RotateCoverage(const std::vector<float> &coverage, int64_t width, int64_t height,
                                  const PageRotation &rotation);

} // namespace dw::channel

#endif
