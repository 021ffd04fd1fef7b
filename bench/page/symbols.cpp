/*
 * Makes both kinds of symbol from seeded random bytes and keeps the payload with the bitmap, so a
 * read can be checked later. Our symbols go through one request helper, used both to search for a
 * payload size and to make the symbol, so the layout made is the one the search measured. QR
 * symbols come from running qrencode on a file and loading the image it writes.
 */
#include "bench/page/symbols.h"

#include <cstdlib>
#include <fstream>

#include "bench/page/temp_folder.h"
#include "tests/support/random_bytes.h"
#include "sheets/symbol_request.h"

namespace page {

namespace {

/* The request `dotweave encode -p 600 -s 300` makes for `length` bytes: the characters per line
 * whose symbol is nearest to square. */
int32_t DefaultRequest(uint32_t length, GridParams *p) {
    const dw::sheets::SymbolOptions defaults; /* 600 dpi print, 300 dpi scan, level 20 */
    return dw::sheets::PrepareRequest(defaults, length, p);
}

} // namespace

uint32_t LargestPayloadWithin(uint16_t lines) {
    // `fits` starts at 1 without being tried, and `refused` just past the largest payload. The
    // search keeps `fits` below `refused` and relies on longer payloads not needing fewer lines.
    uint32_t fits = 1, refused = DW_MAX_PAYLOAD + 1;
    while (refused - fits > 1) {
        const uint32_t mid = fits + (refused - fits) / 2;
        // `mid` lies strictly between the bounds, so the gap shrinks each round: 1 and 10 try 5,
        // then 2 or 7.
        GridParams p;
        (DefaultRequest(mid, &p) == DW_OK && p.lines <= lines ? fits : refused) = mid;
    }
    return fits;
}

bool MakeOurSymbol(uint32_t length, uint32_t seed, dw::test::Symbol *out) {
    GridParams p;
    if (DefaultRequest(length, &p) != DW_OK) return false;
    dw::test::SymbolSpec spec;
    // Taken from the prepared request, not from the defaults, so the symbol gets the line width
    // chosen there.
    spec.scan = p.scanResolution;
    spec.printX = p.printResolutionX;
    spec.printY = p.printResolutionY;
    spec.level = p.minEccLevel;
    spec.chars = p.requestedCharsPerLine;
    spec.length = length;
    spec.seed = seed;
    return dw::test::MakeSymbol(spec, out);
}

bool MakeQrSymbol(uint32_t seed, QrSymbol *out, std::string *error) {
    out->payload = dw::test::RandomBytes(kQrCapacity, seed);
    // Removes the files on every return, so the image must be loaded before the function ends.
    const TempFolder folder;
    const std::string bytes = folder.path() + "/payload.bin", png = folder.path() + "/qr.png";
    // The unnamed stream is closed at the end of this statement, which puts the bytes on disk
    // before qrencode opens the file.
    std::ofstream(bytes, std::ios::binary)
        .write(reinterpret_cast<const char *>(out->payload.data()), std::streamsize(out->payload.size()));
    const std::string command = "qrencode -8 -v 40 -l L -m 0 -s " + std::to_string(kQrModuleDots) + " -t PNG -o '" +
                                png + "' < '" + bytes + "'";
    if (std::system(command.c_str()) != 0) {
        *error = "qrencode failed: " + command;
        return false;
    }
    if (!dw::LoadPageImage(png, &out->bitmap, error)) return false;
    // Version 40 has 177 modules a side, so 8 dots each make 1416 pixels; one image pixel is then
    // one printer dot.
    if (out->bitmap.bitsPerPixel != 1 || out->bitmap.width != 177 * kQrModuleDots) {
        *error = "qrencode made an unexpected image";
        return false;
    }
    return true;
}

// The page must be 1-bit and outlive the result, which owns nothing. The const_cast only fits the
// field's type; the pixels must not be written through it.
MonoBitmap AsMonoBitmap(const dw::PageImage &page) {
    MonoBitmap m{};
    m.width = page.width;
    m.height = page.height;
    m.bytesPerLine = page.bytesPerLine;
    m.planes = 1;
    m.bitsPerPixel = 1;
    m.bits = const_cast<uint8_t *>(page.pixels.data());
    return m;
}

} // namespace page
