#pragma once
/* A caption set into a 1-bit bitmap as black dots: for images, where there is no text. */
#include "dotweave/dotweave.h"

#include <cstdint>
#include <string>

namespace dw::sheets {

/* Draws the caption without anti-aliasing into the bitmap's box of `width` by `height`
 * dots whose top left is (x, y), text from its left edge, cut at its right. The box must
 * lie within the bitmap. */
void StampCaption(MonoBitmap *bitmap, const std::string &caption, int32_t x, int32_t y, int32_t width, int32_t height,
                  uint16_t dpiX, uint16_t dpiY);

} // namespace dw::sheets
