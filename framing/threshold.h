#pragma once
/* The byte a candidate carries: a grey threshold (8-bit) or an ink-fill percentage (1-bit),
 * both sampled inside the frame along lines that follow its tilt. */
#include "framing/region.h"

#include <cstdint>

namespace dw {

/* The caller's image as the samplers read it; samples outside it are skipped. */
struct SourceImage {
    const uint8_t *pixels;
    uint16_t width, height, bytesPerLine;
};

/* Corners top left, top right, bottom right, bottom left, as recorded. */
struct Quad {
    Point tl, tr, br, bl;
};

/* Grey level just above the median of the samples, 0 .. 255; 256 with no samples. */
int32_t GreyThreshold(const Quad &corners, const SourceImage &img);
/* Percentage of 1-bits among the sampled bytes, 0 .. 100; 100 with no samples. */
int32_t FillPercentage(const Quad &corners, const SourceImage &img);

} // namespace dw
