/*
 * Sizes a symbol from the request in the record. ComputeGeometry gets the dots per cell, derives
 * characters per line or lines from the request, and lets EccCapacity settle a dimension left at 0
 * along with the codeword structure. The results go back into the record before the bitmap limit
 * is tested, so they are already set when that test fails.
 */
#include "writer/geometry.h"

#include "writer/dots_per_cell.h"

namespace dw {
namespace {

constexpr uint32_t kFaxMaxPayload = 81920;

uint32_t LinesForHeight(uint32_t height, uint32_t lineHeight) {
    // Height is in 1/100 inch and lineHeight in 1/1000. A height of 200 with lineHeight 26 gives
    // 76 lines, cut to 72, as lines come in blocks of 24.
    const uint32_t lines = height * 10 / lineHeight / 24 * 24;
    return lines < 24 ? 24 : lines;
}

} // namespace

int32_t ComputeGeometry(GridParams *p, EccParams *ecc, uint16_t *bitmapWidth, uint16_t *bitmapHeight) {
    // Cleared even when the call fails, so a value FillGrid has read beforehand lasts for that
    // call only and does not affect the sizes here.
    p->dotsPerCell = 0;
    if (p->dataLength > DW_MAX_PAYLOAD) return DW_ERR_TOO_LONG;
    *ecc = EccParams{};

    if (p->scanResolution == kFaxScanResolution && p->dataLength > kFaxMaxPayload) return DW_ERR_TOO_LONG;
    int dX = 0, dY = 0;
    if (int32_t r = DotsPerCell(*p, &dX, &dY); r != DW_OK) return r;

    /* Thousandths of an inch: eight cells across, and one data line with its share of
     * the check line down (1333 rather than 4000 / 3, as printed symbols always had). */
    const uint32_t byteWidth = uint32_t(dX) * 8000 / p->printResolutionX;
    // Truncated: 6 dots at 300 dpi give a lineHeight of 26 and a byteWidth of 160.
    const uint32_t lineHeight = uint32_t(dY) * 1333 / p->printResolutionY;

    uint32_t chars = 0, lines = 0;
    // An explicit character count wins over a width, and a width over a height. With a count,
    // lines stays 0 and the requested height is not used.
    if (p->requestedCharsPerLine != 0) {
        chars = p->requestedCharsPerLine;
        if (chars < 4 || chars > 84 || chars % 4 != 0) return DW_ERR_CHARS_PER_LINE;
    } else if (p->requestedWidth != 0) {
        // A width of 250 with byteWidth 160 gives 15, rounded down to 12 because the count must be
        // a multiple of 4.
        chars = (uint32_t(p->requestedWidth) * 10 / byteWidth) & ~3u;
        if (chars < 4) chars = 4;
        if (chars > 84) chars = 84;
        if ((p->flags & DW_FLAG_HEIGHT_FIXED) && p->requestedHeight != 0)
            lines = LinesForHeight(p->requestedHeight, lineHeight);
    } else {
        if (p->requestedHeight == 0) return DW_ERR_BAD_REQUEST;
        lines = LinesForHeight(p->requestedHeight, lineHeight);
    }

    ecc->eccLevel = p->minEccLevel;
    ecc->dataLength = p->dataLength;
    ecc->headerLength = 48;
    ecc->charsPerLine = chars;
    ecc->lines = lines;
    int32_t query = EccCapacity(ecc);
    /* The frame locator does not find a 4 x 24 symbol on a scan (its texture covers too few
     * of the locator's cells): a dimension left free grows to the next size instead. */
    if (query == 1 && ecc->charsPerLine * ecc->lines < DW_SMALLEST_FOUND_SYMBOL && (chars == 0 || lines == 0)) {
        // The locals still hold the request, so a 0 there marks the dimension that may grow. The
        // codeword structure must then be computed again.
        if (lines == 0)
            ecc->lines = DW_SMALLEST_FOUND_SYMBOL / ecc->charsPerLine;
        else
            ecc->charsPerLine = DW_SMALLEST_FOUND_SYMBOL / ecc->lines;
        query = EccCapacity(ecc);
    }
    if (query == kEccTooLong) return DW_ERR_TOO_LONG;
    if (query == kEccBadParams) return DW_ERR_BAD_REQUEST;

    p->charsPerLine = static_cast<uint16_t>(ecc->charsPerLine);
    p->lines = static_cast<uint16_t>(ecc->lines);
    p->symbolWidth = static_cast<uint16_t>(byteWidth * ecc->charsPerLine / 10);
    p->symbolHeight = static_cast<uint16_t>(lineHeight * ecc->lines / 10);
    // Check bytes as a percentage of the data bytes in a codeword, capped at 100 but not reported
    // below the requested minimum.
    uint32_t level = ecc->checkBytes * 100 / (ecc->codewordLength - ecc->checkBytes);
    if (level > 100) level = 100;
    if (level < p->minEccLevel) level = p->minEccLevel;
    p->eccLevel = static_cast<uint16_t>(level);
    p->codewordLength = static_cast<uint16_t>(ecc->codewordLength);
    p->checkBytes = static_cast<uint16_t>(ecc->checkBytes);

    // Repeated here because the count may have come from EccCapacity or the growth step rather
    // than the request.
    if (ecc->charsPerLine < 4 || ecc->charsPerLine > 84) return DW_ERR_CHARS_PER_LINE;

    const uint64_t width = uint64_t{ecc->charsPerLine} * 8 * uint32_t(dX) + 32;
    // 72 data lines make 96 cell rows; at 6 dots each, plus a 16-pixel margin on both sides, that
    // is 608 pixels.
    const uint64_t height = uint64_t(dY) * (ecc->lines * 4 / 3) + 32;
    if (width > kMaxBitmapSide || height > kMaxBitmapSide) return DW_ERR_TOO_LONG;
    if (bitmapWidth) *bitmapWidth = static_cast<uint16_t>(width);
    if (bitmapHeight) *bitmapHeight = static_cast<uint16_t>(height);
    return DW_OK;
}

} // namespace dw
