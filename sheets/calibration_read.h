#pragma once
/* Reading a scanned calibration sheet: which of its symbols read. */
#include "imaging/page_image.h"

#include <string>
#include <vector>

namespace dw::sheets {

/* The labels of the calibration symbols read on the page. Each candidate frame is read on
 * its own, from a crop of the page around it, and its area is then blanked so that the
 * frame locator, which gives at most ten candidates a search, finds the others. A symbol
 * counts only when its data passed every check and it names itself. */
std::vector<std::string> ReadCalibrationLabels(const PageImage &page);

} // namespace dw::sheets
