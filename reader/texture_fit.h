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

/* A candidate frame that ends inside the symbol or at a white band across it, with each edge
 * moved out to the far end of the texture beyond it, across gaps of at most 12 % of the
 * frame's longer side, texture after a gap counting once it is 8 lines long. The
 * frame as it was when no edge has texture beyond it. */
FrameCorners ExtendAcrossGaps(const PageView &page, const FrameCorners &frame);

} // namespace dw
