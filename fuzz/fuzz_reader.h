#pragma once
/* The reader as the reading fuzz targets call it: ReadDotweave's own frame locator, with a
 * bound on the reads that the input chooses, so that a page that does not read costs a few
 * reads rather than the dozens a real page is allowed. */
#include "dotweave/reader.h"

#include <cstdint>

namespace dw::fuzz {

/* Reads bound after the read as asked; the input's choice picks one of 1 to 4 in all. */
inline constexpr int32_t kFuzzReadChoices = 4;

/* ReadDotweave on the request, giving up after `mostReads` reads (1 or more). */
int32_t ReadBounded(ReadParams *request, int32_t mostReads);

} // namespace dw::fuzz
