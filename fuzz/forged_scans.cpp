/*
 * Keeps up to most_ scans in a vector, searched by header and stamped from a call counter that
 * marks the least recently used.
 */
#include "fuzz/forged_scans.h"

#include "fuzz/forge_header.h"
#include "fuzz/scanned_symbol.h"

#include <algorithm>

namespace dw::fuzz {
namespace {

// headerCrc is left out, as ForgeHeader fills it in.
bool Same(const SymbolHeader &a, const SymbolHeader &b) {
    return a.dataCrc == b.dataCrc && a.dataLength == b.dataLength && a.checkBytes == b.checkBytes &&
           a.codewordLength == b.codewordLength;
}

} // namespace

const PageImage *ForgedScans::Scan(const test::Symbol &symbol, const SymbolHeader &header) {
    ++clock_;
    for (Kept &k : kept_)
        if (Same(k.header, header)) {
            k.used = clock_;
            return &k.scan;
        }
    PageImage scan;
    if (!ScanSymbol(ForgeHeader(symbol, header)->bitmap, false, &scan)) return nullptr;
    /* the least recently used makes room */
    if (kept_.size() >= most_) {
        const auto oldest =
            std::min_element(kept_.begin(), kept_.end(), [](const Kept &a, const Kept &b) { return a.used < b.used; });
        kept_.erase(oldest);
    }
    kept_.push_back({header, std::move(scan), clock_});
    // The pointer holds only until a later call adds a scan, since erase and push_back may move
    // the elements.
    return &kept_.back().scan;
}

} // namespace dw::fuzz
