/* The density comparison: success over seeds for each cell or module size, severity and level,
 * ours and the peers', one CSV row per point and reader. */
#pragma once
#include <cstdio>

#include "bench/paper/options.h"

namespace paper {

/* The header line of density.csv. */
void WriteDensityHeader(std::FILE *csv);
/* Both return the number of misreads seen. */
int RunOurDensity(const Options &options, std::FILE *csv);
int RunPeerDensity(const Options &options, std::FILE *csv);

} // namespace paper
