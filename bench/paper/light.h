/* Pages as they come off real scanners and printers: turned, in coloured or grey ink, under
 * uneven light, with halftoned or thin toner, bent or scaled. Each distortion is applied to the
 * default symbol and to a QR code version 40-L on the same channel, ten seeds a point, and every
 * page is read by us and by both QR readers. */
#pragma once
#include <cstdio>

#include "bench/paper/options.h"

namespace paper {

void WriteLightHeader(std::FILE *csv);
/* Returns the number of misreads seen. */
int RunLight(const Options &options, std::FILE *csv);

} // namespace paper
