/*
 * Builds benchmark pages from one fixed symbol in two ways. One hands the bitmap to PrintAndScan
 * and takes over the resulting pixels. The other paints the bitmap on a white page, passes it
 * through gm as PGM files in a temporary folder, then narrows the grey range and adds noise in
 * memory. Both return the symbol's payload beside the page, so that a reader's output can be
 * compared with it.
 */
#include "bench/road/pages.h"

#include "channel/channel.h"
#include "tests/support/test_symbol.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

namespace road {
namespace {

bool MakeA4Symbol(dw::test::Symbol *symbol) {
    dw::test::SymbolSpec spec;
    spec.chars = 84;
    spec.length = 56490;
    spec.level = 20;
    spec.seed = 1;
    return dw::test::MakeSymbol(spec, symbol);
}

// The pixels go out as one block, so the rows must be stored without padding, bytesPerLine equal
// to width, as MagickPage lays them out.
bool WritePgm(const std::string &path, const Page &p) {
    std::ofstream out(path, std::ios::binary);
    out << "P5\n" << p.width << " " << p.height << "\n255\n";
    out.write(reinterpret_cast<const char *>(p.pixels.data()), std::streamsize(p.pixels.size()));
    return bool(out);
}

// A header that cannot be parsed leaves maxval at 0 and is turned down by the check; a pixel block
// that ends early fails the stream, so the result is false.
bool ReadPgm(const std::string &path, Page *p) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> p->width >> p->height >> maxval;
    // Exactly one whitespace byte separates the header from the pixels. Skipping whitespace in
    // general could swallow pixels with values such as 10 or 32.
    in.get();
    if (magic != "P5" || maxval != 255) return false;
    p->bytesPerLine = p->width;
    p->pixels.resize(size_t{p->width} * p->height);
    in.read(reinterpret_cast<char *>(p->pixels.data()), std::streamsize(p->pixels.size()));
    return bool(in);
}

} // namespace

bool ChannelPage(uint32_t scanDpi, NamedPage *out) {
    dw::test::Symbol symbol;
    if (!MakeA4Symbol(&symbol)) return false;
    dw::channel::ChannelOptions o;
    o.severity = dw::channel::Severity::Medium;
    o.scanDpi = scanDpi;
    o.marginInches = 0.33;
    dw::channel::ChannelResult scan;
    std::string error;
    if (!dw::channel::PrintAndScan(symbol.bitmap->bitmap, o, &scan, &error)) return false;
    out->name = "channel, medium, " + std::to_string(scanDpi) + " dpi";
    out->page.width = uint32_t(scan.page.width);
    out->page.height = uint32_t(scan.page.height);
    out->page.bytesPerLine = uint32_t(scan.page.bytesPerLine);
    out->page.pixels = std::move(scan.page.pixels);
    out->payload = symbol.payload;
    return true;
}

bool MagickPage(uint32_t scanDpi, double blur, NamedPage *out) {
    dw::test::Symbol symbol;
    if (!MakeA4Symbol(&symbol)) return false;
    const MonoBitmap &b = symbol.bitmap->bitmap;
    const uint32_t margin = 200; /* a third of an inch at 600 dpi */
    Page printed;
    printed.width = printed.bytesPerLine = uint32_t(b.width) + 2 * margin;
    printed.height = uint32_t(b.height) + 2 * margin;
    printed.pixels.assign(size_t{printed.width} * printed.height, 255);
    for (int32_t y = 0; y < b.height; ++y)
        for (int32_t x = 0; x < b.width; ++x)
            if (!symbol.bitmap->White(x, y))
                printed.pixels[size_t(y + margin) * printed.width + uint32_t(x) + margin] = 0;
    // mkdtemp overwrites the X's in place, so this has to be a writable array.
    char folder[] = "/tmp/road-bench-XXXXXX";
    if (!mkdtemp(folder)) return false;
    const std::string in = std::string(folder) + "/printed.pgm", scanned = std::string(folder) + "/scan.pgm";
    if (!WritePgm(in, printed)) return false;
    // The bitmap counts as 600 dpi, so 300 dpi gives 50% and 1200 gives 200%. The division drops
    // fractions: 400 dpi would give 66%.
    const int percent = int(scanDpi * 100 / 600);
    char command[512];
    std::snprintf(command, sizeof command, "gm convert %s -filter Box -resize %d%% -blur 0x%.2f %s", in.c_str(),
                  percent, blur, scanned.c_str());
    const bool converted = std::system(command) == 0 && ReadPgm(scanned, &out->page);
    // Both files go whether or not gm succeeded, and before rmdir, which removes only an empty
    // folder.
    std::remove(in.c_str());
    std::remove(scanned.c_str());
    rmdir(folder);
    if (!converted) return false;
    // The fixed seed repeats the same noise on every call, so runs can be compared.
    std::mt19937 random(5);
    std::normal_distribution<double> noise(0, 6);
    for (uint8_t &v : out->page.pixels) {
        // Black 0 becomes 12 and white 255 becomes 241 before the noise, which can push a level
        // out of range; the clamp keeps the cast to a byte from wrapping.
        const double level = 12 + v * (241 - 12) / 255.0 + noise(random);
        v = uint8_t(level < 0 ? 0 : level > 255 ? 255 : level);
    }
    char name[96];
    std::snprintf(name, sizeof name, "gm convert, blur %.2f px, 12..241, noise 6, %u dpi", blur, scanDpi);
    out->name = name;
    out->payload = symbol.payload;
    return true;
}

} // namespace road
