#pragma once
#include "reader/normalise.h"

namespace dw {

/* The grey page with its light evened out: every pixel rescaled between the ink and the paper
 * levels of its own neighbourhood, so that the level `middlePercent` of the way from the local
 * ink to the local paper (50: their middle; more counts thinner toner as ink) becomes grey 128
 * and the page reads as a good scan does, whatever its absolute levels (grey or coloured ink,
 * tinted or dark paper, a dark scan, a light gradient or a shadow). Areas with no ink take the
 * levels of the nearest ink. 1, -1 for a 1-bit page or a page without ink (nothing to even
 * out), or -2 without memory. */
int32_t EvenOutLight(const PageView &in, OwnedImage *out, int middlePercent = 50);

} // namespace dw
