#include "sheets/sheet_layout.h"

#include "sheets/part_caption.h"

#include <algorithm>

namespace dw::sheets {

Placement PlaceSingle(const GridParams &params, int32_t bitmapHeight, uint16_t left, uint16_t top) {
    Placement at;
    at.x = uint16_t(left * params.printResolutionX / 100);
    at.y = uint16_t(top * params.printResolutionY / 100);
    at.captionY = at.y + bitmapHeight - kBitmapWhiteMargin +
                  QuietDots(params.printResolutionY, params.scanResolution);
    return at;
}

int32_t SingleCaptionWidth(const Placement &at, int32_t bitmapWidth, int32_t sheetWidth) {
    return std::max(bitmapWidth - 2 * kBitmapWhiteMargin, sheetWidth - 2 * at.x - kBitmapWhiteMargin);
}

bool CaptionFits(int32_t captionY, int32_t height, uint16_t dpiY) { return captionY + CaptionDots(dpiY) <= height; }

std::vector<Placement> LayOutSymbols(const std::vector<SymbolBox> &symbols, const SheetGeometry &sheet) {
    std::vector<Placement> out;
    const int32_t m = kBitmapWhiteMargin;
    /* A slot reaches from a frame's top left to its caption's bottom right. The first
     * bitmap's top left lies at the area's, as a single symbol's does, so frames start
     * inside it by the white margin. */
    const int32_t left = sheet.left + m, top = sheet.top + m;
    const int32_t right = left + sheet.width, bottom = top + sheet.height;
    uint32_t page = 0;
    int32_t x = left, y = top, rowBottom = top; /* frame coordinates */
    for (const SymbolBox &s : symbols) {
        const int32_t frameW = s.width - 2 * m, slotH = s.height - 2 * m + sheet.quietY + sheet.caption;
        if (frameW > sheet.width || slotH > sheet.height) return {};
        if (x != left && x + frameW > right) { /* the next row */
            x = left;
            y = rowBottom + sheet.quietY;
        }
        if (y != top && y + slotH > bottom) { /* the next sheet */
            ++page;
            x = left;
            y = top;
            rowBottom = top;
        }
        out.push_back({page, x - m, y - m, y + s.height - 2 * m + sheet.quietY});
        rowBottom = std::max(rowBottom, y + slotH);
        x += frameW + sheet.quietX;
    }
    return out;
}

} // namespace dw::sheets
