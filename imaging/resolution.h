/* Resolutions as files store them, turned into dots per inch the way GraphicsMagick's
 * readers and its page conversion did (magick_page.cpp), so both paths agree. */
#ifndef DW_IMAGING_RESOLUTION_H
#define DW_IMAGING_RESOLUTION_H

#include <cmath>
#include <cstdint>

namespace dw {

/* 0 for no resolution or a senseless one. */
inline uint32_t DpiFromInch(double perInch) {
    if (!(perInch > 0) || perInch > 1e6) return 0;
    return uint32_t(std::lround(perInch));
}

inline uint32_t DpiFromCentimetre(double perCentimetre) { return DpiFromInch(perCentimetre * 2.54); }

/* Both or neither: a page with one resolution has none. */
inline void SetPageDpi(uint32_t x, uint32_t y, PageImage *page) {
    page->dpiX = x && y ? x : 0;
    page->dpiY = x && y ? y : 0;
}

} // namespace dw

#endif
