#pragma once
#include "dotweave/framing.h"

namespace dw {

/* The frame of one symbol that a band or a blot has cut into two candidates: a above b with
 * their left and right edges in line, or a left of b with their top and bottom edges in
 * line (within a twentieth of the side, at least 4 pixels). The outer corners of the two
 * make the frame; false when they do not line up so. */
bool JoinedFrame(const FrameCorners &a, const FrameCorners &b, FrameCorners *joined);

} // namespace dw
