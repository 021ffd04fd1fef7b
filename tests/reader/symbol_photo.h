#pragma once
/* A phone photo of a made symbol, loaded from its JPEG as `dotweave decode` loads it. */
#include "channel/photo.h"
#include "imaging/page_image.h"
#include "tests/support/test_symbol.h"

#include <string>

namespace dw::test {

struct SymbolPhoto {
    Symbol symbol;
    channel::PhotoResult photo;
    PageImage page;
};

/* Makes the symbol of `spec` and photographs it with `options` (their cell size in printer
 * dots taken from the symbol); false with the reason in *error. */
bool MakeSymbolPhoto(const SymbolSpec &spec, channel::PhotoOptions options, SymbolPhoto *out, std::string *error);

} // namespace dw::test
