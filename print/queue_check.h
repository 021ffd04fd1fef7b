#pragma once
/* Whether a CUPS queue can print a symbol page as it is: the paper among its media, the
 * resolution among its resolutions, the symbol inside the printable area of that paper.
 * Each answer comes from the queue's own IPP attributes (media-supported,
 * printer-resolution-supported, the media-col margins); an attribute that the queue does
 * not report is not held against it. */
#include "print/print_job.h"

#include <cups/cups.h>

#include <cstdint>
#include <string>
#include <vector>

namespace dw {

/* One sentence for each thing the queue cannot honour, naming what it can do. */
std::vector<std::string> QueueProblems(http_t *http, cups_dest_t *dest, cups_dinfo_t *info,
                                       const SymbolPlacement &placement);

} // namespace dw
