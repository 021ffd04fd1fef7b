/* The benchmark's table in Markdown. */
#pragma once
#include <deque>
#include <string>

#include "bench/smalldocs/row.h"
#include "bench/smalldocs/trial.h"

namespace smalldocs {

std::string Table(const std::deque<Row> &rows, const TrialOptions &options, int seeds);

} // namespace smalldocs
