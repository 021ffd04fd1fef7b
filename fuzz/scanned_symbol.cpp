/*
 * Has a test symbol built from a length, line width and seed, then sends its bitmap through the
 * print-scan channel to get the page.
 */
#include "fuzz/scanned_symbol.h"

#include "channel/channel.h"

#include <string>

namespace dw::fuzz {

bool ScanSymbol(const MonoBitmap &bitmap, bool mild, PageImage *scan) {
    channel::ChannelOptions options;
    options.severity = mild ? channel::Severity::Mild : channel::Severity::Clean;
    options.rotationDegrees = 0;
    options.marginInches = 0.05; /* 15 scan pixels: the page stays within the fuzz targets' 256 */
    options.text = false;
    channel::ChannelResult result;
    std::string error;
    // The caller's scan is written only on success.
    if (!channel::PrintAndScan(bitmap, options, &result, &error)) return false;
    *scan = std::move(result.page);
    return true;
}

bool MakeScannedSymbol(uint32_t length, uint16_t chars, uint32_t seed, bool mild, ScannedSymbol *out) {
    test::SymbolSpec spec;
    spec.length = length;
    spec.chars = chars;
    spec.seed = seed;
    // The order matters: the bitmap is there to scan only once MakeSymbol has succeeded. If the
    // scan then fails, out->symbol is already filled.
    return test::MakeSymbol(spec, &out->symbol) && ScanSymbol(out->symbol.bitmap->bitmap, mild, &out->scan);
}

bool MakeReadSymbolTarget(ScannedSymbol *out) { return MakeScannedSymbol(120, 8, 7, false, out); }

} // namespace dw::fuzz
