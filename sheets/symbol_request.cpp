/*
 * Fills a GridParams record from the options and has GetGridParam size it, at once when a size is
 * asked for, otherwise after trying 4 to 84 characters per line in steps of 4.
 */
#include "sheets/symbol_request.h"

#include <cstdlib>

namespace dw::sheets {

int32_t PrepareRequest(const SymbolOptions &o, uint32_t payloadLength, GridParams *p) {
    *p = GridParams{};
    p->scanResolution = o.scanDpi;
    p->printResolutionX = o.printDpiX;
    p->printResolutionY = o.printDpiY;
    p->requestedWidth = o.width;
    p->requestedHeight = o.height;
    p->requestedCharsPerLine = o.charsPerLine;
    p->flags = (o.width && o.height) ? DW_FLAG_HEIGHT_FIXED : 0;
    p->minEccLevel = o.minEccLevel;
    p->cellTable = o.compact ? 1 : 0;
    p->dataLength = payloadLength;
    if (o.width || o.height || o.charsPerLine) return GetGridParam(p, nullptr, nullptr);

    /* No size asked for: the characters per line whose symbol is nearest to square. */
    int32_t best = 0, result = DW_ERR_TOO_LONG;
    long bestSkew = -1;
    for (uint16_t chars = 4; chars <= 84; chars += 4) {
        GridParams trial = *p;
        trial.requestedCharsPerLine = chars;
        const int32_t r = GetGridParam(&trial, nullptr, nullptr);
        if (r != DW_OK) {
            // Once one width has worked, later failures no longer count; if none works, the last
            // failure is returned.
            if (result != DW_OK) result = r;
            continue;
        }
        const long skew = std::labs(long(trial.symbolWidth) - long(trial.symbolHeight));
        // The strict comparison lets the narrower symbol win a tie: skews of 30, 10 and 10 at 4, 8
        // and 12 characters choose 8.
        if (bestSkew < 0 || skew < bestSkew) bestSkew = skew, best = chars;
        result = DW_OK;
    }
    if (result != DW_OK) return result;
    p->requestedCharsPerLine = uint16_t(best);
    // The trials sized copies, so the record itself still has to be sized.
    return GetGridParam(p, nullptr, nullptr);
}

} // namespace dw::sheets
