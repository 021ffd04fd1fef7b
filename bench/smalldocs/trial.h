/* One run of the benchmark: one document of one kind and seed, encoded, sent down the road and
 * read by us, and its QR code made, sent down the same road and read by ZXing-C++ and zbar. */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "bench/smalldocs/road.h"
#include "bench/smalldocs/row.h"

namespace smalldocs {

struct TrialOptions {
    std::vector<Renderer> ours = {Renderer::Poppler, Renderer::Ghostscript};
    std::string keep; /* when set, the first failing page of ours on each road, and of QR, is copied there */
};

void RunTrial(const TrialOptions &options, uint32_t seed, Row *row);

} // namespace smalldocs
