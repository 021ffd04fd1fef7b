#pragma once
#include "dotweave/framing.h"
#include "reader/page_view.h"

namespace dw {

/* A candidate frame moved, edge by edge, onto the outer edge of the symbol's texture: each
 * half of an edge slides along its normal to the outermost line along it that is at least
 * 15 % dark with at least 3 lines less dark outside it, within an eighth of the
 * frame's shorter side either way, and the edge passes through the two halves' places. A frame inside the symbol (its thin border lost in the scan) or
 * a little outside it becomes the frame the sampler expects. An edge with no such line
 * stays where it was. */
FrameCorners FitToTexture(const PageView &page, const FrameCorners &frame);

} // namespace dw
