#pragma once
#include "dotweave/framing.h"
#include "reader/page_view.h"

#include <cstdint>

namespace dw {

/* The grey threshold of an 8-bit page taken from inside a frame: halfway between the 20th and
 * the 80th percentile of the grey levels at 64 x 64 points spread over the frame's inner 80 %.
 * A symbol's cells are about half dark, so a blot or a hole over a few percent of it moves
 * neither percentile far, where it can pull a threshold measured in one window of the page
 * by 50 levels. */
uint8_t InteriorThreshold(const PageView &page, const FrameCorners &frame);

} // namespace dw
