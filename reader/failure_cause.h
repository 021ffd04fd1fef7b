#pragma once
#include "dotweave/reader.h"
#include "reader/page_look.h"
#include "reader/page_view.h"

#include <cstdint>

namespace dw {

/* How sharp the cells inside a frame are: the share of sampled pixels, in thousandths, whose
 * grey lies in the middle third between the interior's dark and light levels. Sharp cells
 * leave only their edges there; cells blurred over a cell's width leave most pixels there.
 * -1 for a 1-bit page or a frame too small to sample. */
int32_t MiddleGreyShare(const PageView &page, const ReadFrame &frame);

/* Opposite sides of the frame so unequal that the product of the two pairs' ratios (shorter
 * over longer) is under 0.8: a photo taken some 40 degrees or more off the page's normal. */
bool SteepView(const ReadFrame &frame);

/* The cell pitch in tenths of a pixel that a symbol of chars characters per line (8 cells
 * each) inside the frame has; 0 without a width. */
int32_t FramePitchTenths(const ReadFrame &frame, int32_t chars);

/* What a header or data failure on a located frame of chars characters per line (0: none
 * found) says about the page: DW_ERR_STEEP_VIEW for a frame seen steeply; for a header
 * failure, DW_ERR_BLURRED where the interior is mostly middle grey and the look measures
 * cells at least 5/4 of the frame's pitch (or no width was found); else the failure. */
int32_t FailureCause(const PageView &page, const ReadFrame &frame, const PageLook &look, int32_t chars,
                     int32_t failure);

} // namespace dw
