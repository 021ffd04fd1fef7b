/* A printed sheet for the page benchmark: symbols placed on a white area at the printer's
 * resolution, passed through the print-scan channel with paper around it, and cut out again. */
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "channel/channel.h"
#include "dotweave/dotweave.h"
#include "imaging/page_image.h"
#include "support/owned_bitmap.h"

namespace page {

inline constexpr uint32_t kPrintDpi = 600;
/* An A4 sheet in printer dots; scanned at 300 dpi it is 2480 x 3508 pixels. */
inline constexpr int kA4Dots[2] = {4960, 7016};
/* Paper on every side of the area the symbols are placed on, a third of an inch; the channel
 * prints lines of text in the top and bottom ones. */
inline constexpr int kMarginDots = 200;

/* The area inside the margins, white. */
std::unique_ptr<dw::OwnedBitmap> BlankArea(int widthDots, int heightDots);
std::unique_ptr<dw::OwnedBitmap> BlankA4Area();

/* Copies a 1-bit bitmap (0 = black) onto the area with its top left corner at (x, y). */
void Place(const MonoBitmap &from, int x, int y, dw::OwnedBitmap *area);
/* (x, y) that centre a w x h bitmap on the area. */
void Centre(const dw::OwnedBitmap &area, int w, int h, int *x, int *y);

/* The area printed with `marginDots` of paper around it and scanned at `scanDpi` at medium
 * severity (turned 1.2 degrees), grey. */
bool ScanArea(const dw::OwnedBitmap &area, int marginDots, uint32_t scanDpi, uint32_t seed,
              dw::channel::ChannelResult *out, std::string *error);

/* The part of the scan holding the w x h dots placed at (x, y) on the area, with `paddingPx`
 * scan pixels around it. */
dw::PageImage Crop(const dw::channel::ChannelResult &scan, const dw::OwnedBitmap &area, int x, int y, int w, int h,
                   int paddingPx);

/* A grey page thresholded half way between paper and ink of the medium severity, as a
 * black-and-white scanner would deliver it. */
dw::PageImage OneBit(const dw::PageImage &grey);

} // namespace page
