/* Damage a test inflicts on a symbol before printing or on a page after scanning. */
#ifndef DW_CHANNEL_DAMAGE_H
#define DW_CHANNEL_DAMAGE_H

#include <cstdint>

#include "dotweave/dotweave.h"
#include "imaging/page_image.h"

namespace dw::channel {

enum class Ink { Black, White };

/* Coordinates are in pixels of the image damaged, pixel (i, j) centred at
 * (i + 0.5, j + 0.5); a pixel is painted when its centre lies in the shape.
 * Damage beyond the image edge is cut off. */

/* A filled disc: an ink blot, or a hole in the print when white. */
void InkBlot(MonoBitmap &bitmap, double cx, double cy, double radius, Ink ink = Ink::Black);
void InkBlot(PageImage &page, double cx, double cy, double radius, Ink ink = Ink::Black);

/* A straight line of the given thickness from (x0, y0) to (x1, y1). */
void Scratch(MonoBitmap &bitmap, double x0, double y0, double x1, double y1, double thickness, Ink ink);
void Scratch(PageImage &page, double x0, double y0, double x1, double y1, double thickness, Ink ink);

/* Rows first .. first + count - 1 lost (set to one colour), as a scanner
 * dropout or a fold would do; rows outside the image are ignored. */
void LoseBand(MonoBitmap &bitmap, int32_t first, int32_t count, Ink ink = Ink::White);
void LoseBand(PageImage &page, int32_t first, int32_t count, Ink ink = Ink::White);

} // namespace dw::channel

#endif
