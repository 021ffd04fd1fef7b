#pragma once
/* A part's symbol as an image file holds it: the symbol bitmap as the writer drew it, then
 * the quiet zone, the caption line and a white margin as wide as the symbol's own. */
#include "support/owned_bitmap.h"

#include <memory>
#include <string>

namespace dw::sheets {

/* The symbol's rows unchanged on top; the caption's top quietY dots below the frame. */
std::unique_ptr<OwnedBitmap> CaptionedImage(const MonoBitmap &symbol, const std::string &caption, int32_t quietY,
                                            int32_t captionHeight, uint16_t dpiX, uint16_t dpiY);

} // namespace dw::sheets
