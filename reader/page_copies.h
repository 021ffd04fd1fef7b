#pragma once
#include "dotweave/framing.h"
#include "reader/normalise.h"

namespace dw {

/* Copies of the page for the reads that follow a failed one. */

/* The page at half its resolution in both directions, as an 8-bit grey image: each pixel
 * the rounded mean of a 2 x 2 block (a 1-bit page's light pixels count 255). An odd last
 * column or row is dropped. 1, or -2 when the copy cannot be obtained. */
int32_t HalvePage(const PageView &in, OwnedImage *out);

/* The page halved twice, pixel for pixel as HalvePage of HalvePage gives it, in one pass
 * without the halved page between: 1, or -2. */
int32_t QuarterPage(const PageView &in, OwnedImage *out);

/* The page with light and dark swapped, at its own depth: a negative page becomes the
 * positive one the frame locator and the polarity table expect. 1, or -2. */
int32_t InvertPage(const PageView &in, OwnedImage *out);

} // namespace dw

namespace dw {

/* One of the eight ways a page can lie on the scanner: turned by quarter turns
 * counter-clockwise, after a left-right mirror when `mirrored`. */
struct Orientation {
    int quarters = 0;
    bool mirrored = false;
};

/* The part of the page around the frame, with a margin of an eighth of the frame's longer
 * side (16 pixels at least), turned back from the given orientation, as an 8-bit grey
 * image (a 1-bit page's light pixels become 255): what a page lying that way needs to be
 * read upright. 1, or -2. */
int32_t TurnAround(const PageView &in, const FrameCorners &frame, Orientation lying, OwnedImage *out);

} // namespace dw
