/*
 * Makes a symbol, photographs its bitmap and loads the resulting JPEG back as a page, each step
 * running only if the one before it succeeded.
 */
#include "tests/reader/symbol_photo.h"

namespace dw::test {

bool MakeSymbolPhoto(const SymbolSpec &spec, channel::PhotoOptions options, SymbolPhoto *out, std::string *error) {
    if (!MakeSymbol(spec, &out->symbol)) {
        *error = "the writer refused the symbol";
        return false;
    }
    options.cellDots = out->symbol.dX;
    return channel::MakePhoto(out->symbol.bitmap->bitmap, options, &out->photo, error) &&
           LoadPageImageFromMemory(out->photo.jpeg.data(), out->photo.jpeg.size(), &out->page, error);
}

} // namespace dw::test
