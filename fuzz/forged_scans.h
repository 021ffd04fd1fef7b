#pragma once
/* The scans of symbols with forged headers, kept for the headers met most recently: the
 * fuzzer tries many damages on one forged header, and printing and scanning the symbol
 * costs more than reading it. A scan depends on the header alone (the channel's choices
 * follow from its fixed seed), so a kept scan is the one a fresh print and scan would give. */
#include "imaging/page_image.h"
#include "symbol/symbol_header.h"
#include "tests/support/test_symbol.h"

#include <cstdint>
#include <vector>

namespace dw::fuzz {

class ForgedScans {
public:
    explicit ForgedScans(size_t most) : most_(most) {}
    /* The scan of `symbol` with its header forged to `header`; null when it cannot be made. */
    const PageImage *Scan(const test::Symbol &symbol, const SymbolHeader &header);

private:
    struct Kept {
        SymbolHeader header;
        PageImage scan;
        uint64_t used;
    };
    size_t most_;
    uint64_t clock_ = 0;
    std::vector<Kept> kept_;
};

} // namespace dw::fuzz
