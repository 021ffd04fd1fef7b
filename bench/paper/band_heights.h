/* White bands of a few fixed heights placed at every height of the symbol in even steps, from
 * over its top edge to over its bottom edge, each over a number of seeds. */
#pragma once
#include <cstdio>

#include "bench/paper/options.h"

namespace paper {

void WriteBandHeightsHeader(std::FILE *csv);
/* Returns the number of misreads seen. */
int RunBandHeights(const Options &options, std::FILE *csv);

} // namespace paper
