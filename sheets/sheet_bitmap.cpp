/*
 * Composes one sheet in memory: a white bitmap of the paper's size in dots receives the symbols at
 * their placements, then their captions. A set without parts is treated as a single symbol, placed
 * here from the page margins; otherwise the placements already stored in the set are used.
 */
#include "sheets/sheet_bitmap.h"

#include "sheets/caption_stamp.h"
#include "sheets/part_caption.h"

#include <algorithm>
#include <cstring>

namespace dw::sheets {
namespace {

/* Copies the bitmap's black dots onto the sheet with its top left at (x, y), cut at the
 * sheet's edges. */
void Place(const MonoBitmap &from, int32_t x, int32_t y, MonoBitmap *sheet) {
    for (int32_t row = 0; row < from.height; ++row) {
        const int32_t sy = y + row;
        if (sy < 0 || sy >= sheet->height) continue;
        const uint8_t *in = from.bits + ptrdiff_t(row) * from.bytesPerLine;
        uint8_t *out = sheet->bits + ptrdiff_t(sy) * sheet->bytesPerLine;
        for (int32_t column = 0; column < from.width; ++column) {
            const int32_t sx = x + column;
            // A 0 bit is black, leftmost dot in the high bit. White dots are skipped, so one
            // symbol's margin does not erase ink already on the sheet. For sx = 10 the mask 0x20
            // is cleared in byte 1.
            if (sx >= 0 && sx < sheet->width && !((in[column / 8] >> (7 - column % 8)) & 1))
                out[sx / 8] &= uint8_t(~(0x80 >> (sx % 8)));
        }
    }
}

} // namespace

std::unique_ptr<OwnedBitmap> DrawSheetBitmap(const SheetSet &set, const SheetOptions &options, uint32_t index) {
    if (index >= set.pages) return nullptr;
    const bool single = set.parts.empty();
    // The first part's resolution sets the dots of the whole sheet, so the parts of a set are
    // expected to share it.
    const GridParams &params = single ? set.single.params : set.parts[0].symbol.params;
    const uint16_t dpiX = params.printResolutionX, dpiY = params.printResolutionY;
    int32_t width = 0, height = 0;
    SheetDots(SheetSizeOf(options.page.paper), dpiX, dpiY, &width, &height);
    auto sheet = std::make_unique<OwnedBitmap>(width, height);
    std::memset(sheet->pixels.data(), 0xFF, sheet->pixels.size());
    if (single) {
        const MonoBitmap &symbol = set.single.bitmap->bitmap;
        const Placement at = PlaceSingle(params, symbol.height, options.page.left, options.page.top);
        Place(symbol, at.x, at.y, &sheet->bitmap);
        // A single symbol's caption is left out when it does not fit, whereas captions of parts
        // are cut to the space left.
        if (!set.singleCaption.empty() && CaptionFits(at.captionY, height, dpiY))
            StampCaption(&sheet->bitmap, set.singleCaption, at.x + kBitmapWhiteMargin, at.captionY,
                         std::min(SingleCaptionWidth(at, symbol.width, width), width - at.x - kBitmapWhiteMargin),
                         CaptionDots(dpiY), dpiX, dpiY);
        return sheet;
    }
    for (size_t k = 0; k < set.parts.size(); ++k) {
        // Placements run parallel to parts, so index k must mean the same part in both.
        const Placement &at = set.placements[k];
        if (at.page != index) continue;
        const MonoBitmap &symbol = set.parts[k].symbol.bitmap->bitmap;
        Place(symbol, at.x, at.y, &sheet->bitmap);
        const int32_t captionX = at.x + kBitmapWhiteMargin;
        const int32_t captionWidth = std::min(symbol.width - 2 * kBitmapWhiteMargin, width - captionX);
        // With 7016 rows, captionY 6960 and a 75-dot caption, only the 56 rows left on the sheet
        // are stamped.
        const int32_t captionHeight = std::min(CaptionDots(dpiY), height - at.captionY);
        StampCaption(&sheet->bitmap, set.parts[k].caption, captionX, at.captionY, captionWidth, captionHeight, dpiX,
                     dpiY);
    }
    return sheet;
}

} // namespace dw::sheets
