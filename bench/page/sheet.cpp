/*
 * Works in two coordinate systems: printer dots on the area before the channel, and scan pixels
 * after it. Symbols are placed on a blank area, ScanArea turns the area into a grey page and the
 * landed positions of its corners, and Crop uses those corners to carry a rectangle in dots over
 * to pixels. OneBit works on a grey page alone and needs no geometry.
 */
#include "bench/page/sheet.h"

#include <algorithm>
#include <cmath>

namespace page {

std::unique_ptr<dw::OwnedBitmap> BlankArea(int widthDots, int heightDots) {
    auto area = std::make_unique<dw::OwnedBitmap>(widthDots, heightDots);
    // A set bit is white, so eight white dots are 0xFF.
    std::fill(area->pixels.begin(), area->pixels.end(), uint8_t(0xFF));
    return area;
}

std::unique_ptr<dw::OwnedBitmap> BlankA4Area() {
    return BlankArea(kA4Dots[0] - 2 * kMarginDots, kA4Dots[1] - 2 * kMarginDots);
}

// Clips at the right and bottom edges only, so x and y must not be negative.
void Place(const MonoBitmap &from, int x, int y, dw::OwnedBitmap *area) {
    MonoBitmap &to = area->bitmap;
    for (int r = 0; r < from.height && y + r < to.height; ++r) {
        const uint8_t *src = from.bits + size_t(r) * size_t(from.bytesPerLine);
        uint8_t *dst = area->pixels.data() + size_t(y + r) * size_t(to.bytesPerLine);
        // The highest bit is the leftmost dot. Only black dots are written, by clearing a bit, so
        // white ones leave what is already there. With x = 3, dot 10 is bit 5 of source byte 1 and
        // goes to dot 13, mask 0x04 of byte 1.
        for (int c = 0; c < from.width && x + c < to.width; ++c)
            if (!((src[c >> 3] >> (7 - (c & 7))) & 1)) dst[(x + c) >> 3] &= uint8_t(~(0x80u >> ((x + c) & 7)));
    }
}

void Centre(const dw::OwnedBitmap &area, int w, int h, int *x, int *y) {
    *x = (area.bitmap.width - w) / 2;
    *y = (area.bitmap.height - h) / 2;
}

bool ScanArea(const dw::OwnedBitmap &area, int marginDots, uint32_t scanDpi, uint32_t seed,
              dw::channel::ChannelResult *out, std::string *error) {
    dw::channel::ChannelOptions o;
    o.severity = dw::channel::Severity::Medium;
    o.printDpi = kPrintDpi;
    o.scanDpi = scanDpi;
    o.seed = seed;
    // 200 dots become a third of an inch, 450 become 0.75.
    o.marginInches = double(marginDots) / kPrintDpi;
    return dw::channel::PrintAndScan(area.bitmap, o, out, error);
}

dw::PageImage Crop(const dw::channel::ChannelResult &scan, const dw::OwnedBitmap &area, int x, int y, int w, int h,
                   int paddingPx) {
    /* The channel turns the page rigidly, so the area's landed corners map any point of it. */
    const double(*c)[2] = scan.corners;
    const double aw = area.bitmap.width, ah = area.bitmap.height;
    double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
    // On a turned page the leftmost, topmost, rightmost and lowest points come from different
    // corners, so all four are mapped to get the upright box around them.
    for (const auto &[u, v] : {std::pair{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}}) {
        // u runs from corner 0 to corner 1 and v from corner 0 to corner 3, each as a fraction of
        // the area's size; corner 2 is not needed.
        const double px = c[0][0] + (c[1][0] - c[0][0]) * u / aw + (c[3][0] - c[0][0]) * v / ah;
        const double py = c[0][1] + (c[1][1] - c[0][1]) * u / aw + (c[3][1] - c[0][1]) * v / ah;
        x0 = std::min(x0, px), y0 = std::min(y0, py), x1 = std::max(x1, px), y1 = std::max(y1, py);
    }
    const dw::PageImage &from = scan.page;
    // Rounded outwards so no part of the symbol is cut, then held within the scan, so the padding
    // is narrower near an edge.
    const int left = std::max(0, int(std::floor(x0)) - paddingPx), top = std::max(0, int(std::floor(y0)) - paddingPx);
    const int right = std::min(from.width, int(std::ceil(x1)) + paddingPx);
    const int bottom = std::min(from.height, int(std::ceil(y1)) + paddingPx);
    dw::PageImage cut = dw::BlankPage(right - left, bottom - top, 8);
    // `left` and the width count as bytes here, which holds only for a page of 8 bits a pixel.
    for (int r = top; r < bottom; ++r)
        std::copy_n(from.pixels.data() + size_t(r) * size_t(from.bytesPerLine) + size_t(left), cut.width,
                    cut.pixels.data() + size_t(r - top) * size_t(cut.bytesPerLine));
    cut.dpiX = from.dpiX, cut.dpiY = from.dpiY;
    return cut;
}

dw::PageImage OneBit(const dw::PageImage &grey) {
    const dw::channel::SeverityParams &s = dw::channel::SeverityTable(dw::channel::Severity::Medium);
    // Comparing doubled values avoids rounding the middle. Levels of 200 and 51 would give 251: a
    // pixel of 125 (250) is ink and one of 126 (252) is paper.
    const int twiceMiddle = s.paperLevel + s.inkLevel;
    // The loop only clears bits for ink; paper keeps what BlankPage filled in.
    dw::PageImage bilevel = dw::BlankPage(grey.width, grey.height, 1);
    for (int32_t y = 0; y < grey.height; ++y) {
        const uint8_t *from = grey.pixels.data() + size_t(y) * size_t(grey.bytesPerLine);
        uint8_t *to = bilevel.pixels.data() + size_t(y) * size_t(bilevel.bytesPerLine);
        for (int32_t x = 0; x < grey.width; ++x)
            if (2 * from[x] < twiceMiddle) to[x >> 3] &= uint8_t(~(0x80u >> (x & 7)));
    }
    bilevel.dpiX = grey.dpiX, bilevel.dpiY = grey.dpiY;
    return bilevel;
}

} // namespace page
