/* Damage survival of our symbols: for each kind of damage and level, a ladder of ever larger
 * damage, each step over a number of seeds, up to the first step read less than 95 % of the time. */
#pragma once
#include <cstdio>

#include "bench/paper/options.h"

namespace paper {

void WriteSurvivalHeader(std::FILE *csv);
/* Returns the number of misreads seen. */
int RunSurvival(const Options &options, std::FILE *csv);

} // namespace paper
