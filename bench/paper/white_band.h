/* A white band across the scanned page: rows lost to white across the full width (a scanner
 * dropout), placed between the symbol's top and bottom edges. */
#pragma once
#include <algorithm>
#include <cmath>

#include "bench/paper/cases.h"
#include "bench/paper/scan.h"
#include "channel/damage.h"

namespace paper {

/* Where a band of `share` percent of the symbol's height can lie on the scan: its first row
 * from `top` to `top + span`, `rows` rows high. */
struct BandRoom {
    double top = 0, span = 0, rows = 0;
};

inline BandRoom RoomForBand(const Scan &scan, double share, int symbolHeightDots, uint16_t scanDpi) {
    const auto &c = scan.result.corners;
    const double top = std::min({c[0][1], c[1][1]}), bottom = std::max({c[2][1], c[3][1]});
    const double rows = symbolHeightDots * double(scanDpi) / kPrintDpi * share / 100;
    return {top, std::max(0.0, bottom - top - rows), rows};
}

inline void LoseWhiteBand(Scan &scan, const BandRoom &room, double first) {
    dw::channel::LoseBand(scan.result.page, int32_t(std::lround(first)), int32_t(std::lround(room.rows)));
}

} // namespace paper
