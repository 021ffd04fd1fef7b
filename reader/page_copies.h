#pragma once
#include "reader/normalise.h"

namespace dw {

/* Copies of the page for the reads that follow a failed one. */

/* The page at half its resolution in both directions, as an 8-bit grey image: each pixel
 * the rounded mean of a 2 x 2 block (a 1-bit page's light pixels count 255). An odd last
 * column or row is dropped. 1, or -2 when the copy cannot be obtained. */
int32_t HalvePage(const PageView &in, OwnedImage *out);

/* The page with light and dark swapped, at its own depth: a negative page becomes the
 * positive one the frame locator and the polarity table expect. 1, or -2. */
int32_t InvertPage(const PageView &in, OwnedImage *out);

} // namespace dw
