#pragma once
#include "reader/normalise.h"

namespace dw {

/* The page at half its resolution in both directions, as an 8-bit grey image: each pixel
 * the rounded mean of a 2 x 2 block (a 1-bit page's light pixels count 255). An odd last
 * column or row is dropped. 1, or -2 when the copy cannot be obtained. */
int32_t HalvePage(const PageView &in, OwnedImage *out);

} // namespace dw
