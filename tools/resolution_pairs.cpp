/*
 * Builds the sentence that explains a refused pair of resolutions by trying candidate pairs on
 * PrepareRequest, so no second list of cell sizes has to be kept in step. Standard cells are tried
 * with the print resolution asked for, compact ones with a range of square print resolutions.
 */
#include "tools/resolution_pairs.h"

#include <vector>

namespace dw::cli {
namespace {

constexpr uint16_t kScans[] = {200, 300, 400, 600};
constexpr uint16_t kHighestPrint = 2400;

// Works on its own copy of the options and replaces the size wishes, so that the answer turns on
// the resolutions. Any result other than DW_ERR_RESOLUTION counts as supported, other errors
// included.
bool Supported(SymbolOptions o, uint16_t printX, uint16_t printY, uint16_t scan) {
    o.printDpiX = printX;
    o.printDpiY = printY;
    o.scanDpi = scan;
    o.width = o.height = 0;
    o.charsPerLine = 4;
    GridParams params;
    return PrepareRequest(o, 0, &params) != DW_ERR_RESOLUTION;
}

/* "300, 400 or 600" */
std::string List(const std::vector<uint16_t> &values) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i)
        out += (i == 0 ? "" : i + 1 == values.size() ? " or " : ", ") + std::to_string(values[i]);
    return out;
}

} // namespace

std::string SupportedPairsText(const SymbolOptions &o) {
    const std::string asked = std::to_string(o.printDpiX) +
                              (o.printDpiX != o.printDpiY ? "x" + std::to_string(o.printDpiY) : "") +
                              " dpi print and " + std::to_string(o.scanDpi) + " dpi scan";
    if (!o.compact) {
        std::vector<uint16_t> scans;
        for (uint16_t scan : kScans)
            if (Supported(o, o.printDpiX, o.printDpiY, scan)) scans.push_back(scan);
        if (scans.empty())
            return "no cell size for " + asked + ": no scan resolution goes with this print resolution";
        return "no cell size for " + asked + "; this print resolution takes scans of " + List(scans) + " dpi";
    }
    std::string pairs;
    // LookupCompactCell does not round the print resolution, so steps of a hundred would miss
    // entries such as 454 and 681.
    for (uint16_t print = 1; print <= kHighestPrint; ++print) {
        std::vector<uint16_t> scans;
        for (uint16_t scan : kScans)
            if (Supported(o, print, print, scan)) scans.push_back(scan);
        if (!scans.empty()) pairs += (pairs.empty() ? "" : "; ") + std::to_string(print) + " with " + List(scans);
    }
    return "the compact cell table has no cell size for " + asked +
           "; it has print resolutions (dpi) with scans: " + pairs;
}

} // namespace dw::cli
