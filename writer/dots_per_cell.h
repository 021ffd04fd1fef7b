#pragma once
#include "dotweave/writer.h"

namespace dw {

/* Printer dots per cell for the record's resolutions: fax mode (scan 204) makes a cell
 * about 0.02 inch, otherwise the cell table that cellTable selects decides. Returns 1, or
 * -21 for an unsupported pair. The fax-mode length limit is not checked here. */
int32_t DotsPerCell(const GridParams &params, int *dX, int *dY);

inline constexpr uint16_t kFaxScanResolution = 204;

} // namespace dw
