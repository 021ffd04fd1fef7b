#pragma once
/* The line of text printed under each part's symbol, so that a person can put a stack of
 * pages in order and see which part is missing: "NAME - part K of N - YYYY-MM-DD". */

#include <cstdint>
#include <ctime>
#include <string>

typedef struct _cairo cairo_t;

namespace dw::sheets {

/* The caption's text. A byte of the name that is not part of well-formed UTF-8 shows as '?'. */
std::string CaptionText(const std::string &name, uint32_t number, uint32_t count, std::time_t date);

/* The caption of a document of one symbol on a printed sheet: "NAME - 1234 bytes -
 * YYYY-MM-DD - read with: dotweave decode", the size the document's own. */
std::string SymbolCaptionText(const std::string &name, uint64_t bytes, std::time_t date);

/* Today, or SOURCE_DATE_EPOCH when that is set, so that a build of the same pages is the same. */
std::time_t CaptionDate();

/* White space kept between a symbol's frame and any other ink (a caption, another symbol),
 * in printer dots along an axis of printDpi. The frame locator's clean-up stops at the first strip of
 * its 18-pixel cells that holds no ink; three cells at the scan resolution keep the caption
 * outside the window it measures the frame in, with a cell to spare for the search grid. */
int32_t QuietDots(uint32_t printDpi, uint32_t scanDpi);

/* The height of the caption line in printer dots (9 points of text). */
int32_t CaptionDots(uint32_t printDpiY);

/* Frees the font caches that drawing captions filled (cairo's and fontconfig's), so that
 * nothing is left for a leak checker at exit. Call once no cairo object is alive. */
void ReleaseCaptionFonts();

/* Draws the caption in black with its top left at (x, y) in user units of one printer dot
 * (dpiX by dpiY dots an inch), cut to `width` dots. */
void DrawCaption(cairo_t *context, const std::string &text, double x, double y, double width, uint16_t dpiX,
                 uint16_t dpiY);

} // namespace dw::sheets
