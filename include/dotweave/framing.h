/* The frame locator library, libframing: finds up to ten candidate symbol frames
 * (four corners and a threshold each) in a 1-bit or 8-bit page image. */
#ifndef DOTWEAVE_FRAMING_H
#define DOTWEAVE_FRAMING_H

#include "dotweave/dotweave.h"

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define DW_MAX_FRAMES 10

#pragma pack(push, 1)
/* One candidate frame. Corners run clockwise from the top left, in pixels of the
 * caller's image, each already moved 2 pixels inside the fitted frame (corner 1's
 * x excepted). */
typedef struct FrameCorners {
    int32_t x0, y0;    /* top left */
    int32_t x1, y1;    /* top right */
    int32_t x2, y2;    /* bottom right */
    int32_t x3, y3;    /* bottom left */
    uint8_t threshold; /* 8-bit: grey threshold (0 when nothing was sampled); 1-bit: ink-fill percent */
    uint8_t reserved;  /* never written */
} FrameCorners;
#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(FrameCorners) == 34, "FrameCorners is 34 bytes");
static_assert(offsetof(FrameCorners, x1) == 8 && offsetof(FrameCorners, x2) == 16 &&
                  offsetof(FrameCorners, x3) == 24 && offsetof(FrameCorners, threshold) == 32,
              "FrameCorners layout");
#else
_Static_assert(sizeof(FrameCorners) == 34, "FrameCorners is 34 bytes");
#endif

/* Looks for symbol frames in the image. Only the low 16 bits of width, height,
 * bytesPerLine and pixelType count. pixelType 1: MSB first, 1 = light, only the
 * first width / 8 bytes of a row are read; pixelType 8: one grey byte per pixel;
 * any other type finds nothing. Writes up to 10 entries of candidates and their
 * number through count.
 * Returns 1 (also when nothing was found), -5 when candidates, count or (for types 1
 * and 8) the image is missing, or -703 when memory ran out; when the
 * working image itself cannot be obtained (also for a height of 0) count is left
 * untouched. */
DW_API int32_t AutoFrame(const uint8_t *image, int32_t width, int32_t height, int32_t bytesPerLine, int32_t pixelType,
                         FrameCorners *candidates, int16_t *count);

#ifdef __cplusplus
}
#endif

#endif
