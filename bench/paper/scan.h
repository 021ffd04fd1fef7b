/* One pass through the print-scan channel with everything left to chance drawn from a seed: the
 * noise, the sign of the skew and the sampling phase (where the symbol's dots fall on the
 * scanner's pixels). */
#pragma once
#include <cstdint>
#include <string>

#include "channel/channel.h"
#include "dotweave/dotweave.h"

namespace paper {

struct ScanRequest {
    dw::channel::Severity severity = dw::channel::Severity::Mild;
    uint16_t scanDpi = 300;
    uint32_t seed = 1;
};

struct Scan {
    dw::channel::ChannelResult result; /* the page and where the padded symbol's corners landed */
    int phaseX = 0, phaseY = 0;        /* printer dots of white added before the symbol */
};

/* The phase moves the symbol by whole printer dots, which reaches every phase the dot grid
 * allows against the scan grid (none at 600 dpi, where a dot is a scan pixel; the skew then
 * does the rest). */
bool PrintAndScan(const MonoBitmap &symbol, const ScanRequest &request, Scan *out, std::string *error);

} // namespace paper
