#pragma once
/* The reader as the reading fuzz targets call it: ReadDotweave's own frame locator, with a
 * bound on the reads that the input chooses, so that a page that does not read costs a few
 * reads rather than the dozens a real page is allowed. */
#include "dotweave/reader.h"

#include <cstdint>

namespace dw::fuzz {

/* The bound on the reads an input chooses (any value; four choices): most inputs end
 * within a few reads, a quarter may reach the later steps of the strategy. */
inline int32_t MostReads(uint32_t choice) {
    constexpr int32_t kBounds[4] = {1, 2, 4, 16};
    return kBounds[choice % 4];
}

/* ReadDotweave on the request, giving up after `mostReads` reads (1 or more). */
int32_t ReadBounded(ReadParams *request, int32_t mostReads);

} // namespace dw::fuzz
