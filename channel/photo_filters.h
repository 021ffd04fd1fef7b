/* The blurs of a photo and the phone's sharpening, on one plane at a time. Edges repeat
 * their outermost pixels. */
#ifndef DW_CHANNEL_PHOTO_FILTERS_H
#define DW_CHANNEL_PHOTO_FILTERS_H

#include "channel/photo_planes.h"

namespace dw::channel {

/* Separable Gaussian blur, sigma in pixels; nothing for sigma <= 0. */
void GaussianBlur(Plane &plane, double sigma);

/* A uniform disc of the given radius in pixels, its rim weighted by the part of each
 * pixel it covers (an out-of-focus lens). */
void DiscBlur(Plane &plane, double radius);

/* A straight line of the given length in pixels and direction (degrees, counter-clockwise
 * from the x axis): the camera moving while the shutter is open. */
void MotionBlur(Plane &plane, double length, double degrees);

/* Unsharp mask: plane + amount * (plane - GaussianBlur(plane, sigma)). */
void Sharpen(Plane &plane, double amount, double sigma);

} // namespace dw::channel

#endif
