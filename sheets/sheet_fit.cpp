#include "sheets/sheet_fit.h"

namespace dw::sheets {
namespace {

/* The sheet in 1/100 inch, rounded down. */
PrintableArea SheetOf(Paper paper) {
    const PaperSize size = PaperSizeOf(paper);
    return {uint16_t(size.widthMm100 * 10 / 254), uint16_t(size.heightMm100 * 10 / 254)};
}

/* As wide and high as the area: the framed size adds the frame to the cells, so a request
 * of the whole area can come out a little larger; the request shrinks until it fits. */
int32_t LargestFreeSymbol(const SymbolOptions &options, const PrintableArea &area, uint16_t *charsPerLine,
                          uint32_t *capacity) {
    SymbolOptions sized = options;
    /* the smallest symbol that is found on scans must fit, or none does */
    sized.charsPerLine = 4;
    GridParams smallest;
    if (const int32_t r = PrepareRequest(sized, 0, &smallest); r != DW_OK) return r;
    uint16_t width = 0, height = 0;
    GetGridSize(&smallest, &width, &height);
    if (width > area.width) return DW_ERR_TOO_WIDE;
    if (height > area.height) return DW_ERR_TOO_HIGH;
    sized.charsPerLine = 0;
    sized.width = area.width;
    sized.height = area.height;
    for (int tries = 0; tries < 64; ++tries) {
        GridParams params;
        int32_t result = PrepareRequest(sized, 0, &params);
        if (result != DW_OK) return result;
        result = GetGridSize(&params, &width, &height);
        if (result != DW_OK) return result;
        if (width > area.width || height > area.height) {
            if (width > area.width) sized.width = uint16_t(sized.width - (width - area.width));
            if (height > area.height) sized.height = uint16_t(sized.height - (height - area.height));
            if (sized.width == 0) return DW_ERR_TOO_WIDE;
            if (sized.height == 0) return DW_ERR_TOO_HIGH;
            continue;
        }
        int32_t length = 0;
        GetDataLength(&params, &length);
        if (length <= 0) return DW_ERR_TOO_HIGH; /* not one line of data */
        *charsPerLine = params.charsPerLine;
        *capacity = uint32_t(length);
        return DW_OK;
    }
    return DW_ERR_TOO_HIGH;
}

/* The symbol the options ask for grows with its payload in its free dimension: the
 * largest payload whose symbol still fits, found by halving the range of lengths. */
int32_t LargestAskedSymbol(const SymbolOptions &options, const PrintableArea &area, uint16_t *charsPerLine,
                           uint32_t *capacity) {
    GridParams params;
    int32_t result = PrepareRequest(options, 1, &params);
    if (result != DW_OK) return result;
    uint16_t width = 0, height = 0;
    if ((result = GetGridSize(&params, &width, &height)) != DW_OK) return result;
    if (width > area.width) return DW_ERR_TOO_WIDE;
    if (height > area.height) return DW_ERR_TOO_HIGH;
    uint32_t low = 1, high = DW_MAX_PAYLOAD; /* low fits; find the last length that does */
    while (low < high) {
        const uint32_t mid = low + (high - low + 1) / 2;
        if (PrepareRequest(options, mid, &params) == DW_OK && FitsArea(params, area))
            low = mid;
        else
            high = mid - 1;
    }
    PrepareRequest(options, low, &params);
    *charsPerLine = params.charsPerLine;
    *capacity = low;
    return DW_OK;
}

} // namespace

PrintableArea PrintableAreaOf(const PageOptions &page) {
    const PrintableArea sheet = SheetOf(page.paper);
    const int width = sheet.width - 2 * page.left, height = sheet.height - 2 * page.top;
    return {uint16_t(width > 0 ? width : 0), uint16_t(height > 0 ? height : 0)};
}

bool FitsArea(GridParams params, const PrintableArea &area) {
    uint16_t width = 0, height = 0;
    return GetGridSize(&params, &width, &height) == DW_OK && width <= area.width && height <= area.height;
}

int32_t LargestSymbolOnSheet(const SymbolOptions &options, const PrintableArea &area, uint16_t *charsPerLine,
                             uint32_t *capacity) {
    if (options.width || options.height || options.charsPerLine)
        return LargestAskedSymbol(options, area, charsPerLine, capacity);
    /* The writer's largest payload for a size keeps a little in hand; the symbol of the
     * widest characters per line takes a few more bytes before it outgrows the area. */
    SymbolOptions widest = options;
    if (const int32_t r = LargestFreeSymbol(options, area, &widest.charsPerLine, capacity); r != DW_OK) return r;
    return LargestAskedSymbol(widest, area, charsPerLine, capacity);
}

} // namespace dw::sheets
