#pragma once
/* Whether a CUPS queue can print a symbol page as it is: the paper among its media, the
 * resolution among its resolutions, the symbol inside the printable area of that paper.
 * Each answer comes from the queue's own IPP attributes (media-supported,
 * printer-resolution-supported, the media-col margins); an attribute that the queue does
 * not report is not held against it. */
#include "print/paper.h"

#include <cups/cups.h>

#include <cstdint>
#include <string>
#include <vector>

namespace dw {

struct SymbolPlacement {
    Paper paper = Paper::A4;
    uint16_t dpiX = 0, dpiY = 0;
    /* the framed symbol's ink on the sheet, 1/100 mm from the top-left corner */
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

/* One sentence for each thing the queue cannot honour, naming what it can do. */
std::vector<std::string> QueueProblems(http_t *http, cups_dest_t *dest, cups_dinfo_t *info,
                                       const SymbolPlacement &placement);

} // namespace dw
