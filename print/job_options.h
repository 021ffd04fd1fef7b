#pragma once
/* The CUPS options every symbol job carries, and the ones nobody else may set: a saved
 * or passed option that scaled, turned, mirrored or tiled the page would move the
 * symbol's dots off the printer's dots, and the page would no longer read. */
#include "print/paper.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace dw {

using JobOption = std::pair<std::string, std::string>;

/* What the job says about itself: media (IPP and PPD names), resolution as x and y,
 * monochrome, copies, and every layout option at its identity. */
std::vector<JobOption> SymbolJobOptions(Paper paper, uint16_t dpiX, uint16_t dpiY, int copies);

/* Why an option may not be given or kept from the queue's saved options ("changes the
 * layout", "set by --paper", ...), or nullptr when it may. Names compare without case. */
const char *ReservedOptionReason(const std::string &name);

/* "600dpi", or "600x1200dpi" when the directions differ: IPP's resolution syntax. */
std::string ResolutionText(uint16_t dpiX, uint16_t dpiY);

} // namespace dw
