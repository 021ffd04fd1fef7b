#pragma once
/* The data lines a symbol of a given width has, judged from a frame seen in perspective. */
#include "dotweave/reader.h"

#include <cstdint>

namespace dw {

/* A frame that departs from a parallelogram is a symbol seen by a camera, whose mean sides do
 * not keep the symbol's proportions: a camera tilted about the vertical shortens the top and
 * bottom edges by a quarter at 40 degrees where the left and right ones keep their length.
 * The proportions are recovered from the two vanishing points, the camera taken to be aimed at
 * the symbol's centre (its axis meeting the image where the frame's diagonals cross) and its
 * pixels square. Any other frame, one whose sides do not all converge (a tilt about an axis
 * along a side leaves the focal length open), or one the recovery fails on (a focal length a
 * phone in a width x height picture cannot have), gets EstimateLines'. */
int32_t SeenLines(const ReadFrame &frame, int32_t chars, int64_t width, int64_t height);

/* False when the frame's sides all converge but to vanishing points no phone's lens, aimed at
 * the symbol's centre, gives: four corners of a flat symbol, one of them misplaced (as a
 * scan's frame found on a damaged border has it). */
bool CameraCouldSee(const ReadFrame &frame, int64_t width, int64_t height);

} // namespace dw
