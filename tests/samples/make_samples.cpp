/* Makes the black-box sample pages: symbols of seeded payloads passed through the
 * print-scan channel, each page beside the payload it must give back (.bin), and pages
 * without a symbol that must give nothing back. Run by the build: make_samples DIR. */
#include "channel/channel.h"
#include "channel/damage.h"
#include "dotweave/writer.h"
#include "imaging/page_image.h"
#include "support/owned_bitmap.h"
#include "tests/support/test_symbol.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

using dw::channel::Severity;

// Applied to the symbol's bitmap before printing, so the channel blurs and rotates the damage
// together with the symbol.
enum class Damage { None, Blot, Scratch, LostBand };

// One page to make. The set is the subdirectory and the name the file stem; printDpi serves both
// axes of the symbol as well as the channel, so the two cannot disagree.
struct Sample {
    const char *set, *name;
    uint16_t printDpi, scanDpi, chars;
    uint32_t length;
    Severity severity;
    double rotation;
    bool oneBit, negative, jpeg;
    Damage damage;
};

// The order matters: main gives each row its position, counted from 1, as seed, so ink-blot, the
// eleventh row, has seed 11. A row inserted in the middle changes the payload and the channel seed
// of those after it; append new rows to keep the older pages as they are. Each set must also be in
// main's directory list.
const Sample kSamples[] = {
    {"clean", "600-300-upright", 600, 300, 32, 2000, Severity::Clean, 0, false, false, false, Damage::None},
    {"clean", "1200-600-upright", 1200, 600, 24, 1500, Severity::Clean, 0, false, false, false, Damage::None},
    {"clean", "300-300-upright", 300, 300, 40, 3000, Severity::Clean, 0, false, false, false, Damage::None},
    {"clean", "600-300-one-bit", 600, 300, 32, 2000, Severity::Clean, 0, true, false, false, Damage::None},
    {"scanned", "mild-0.4deg", 600, 300, 40, 4000, Severity::Mild, 0.4, false, false, false, Damage::None},
    {"scanned", "medium-1deg", 600, 300, 40, 4000, Severity::Medium, 1.0, false, false, false, Damage::None},
    {"scanned", "medium-minus-3deg", 600, 300, 40, 4000, Severity::Medium, -3.0, false, false, false, Damage::None},
    {"scanned", "medium-jpeg", 600, 300, 48, 6000, Severity::Medium, 0.7, false, false, true, Damage::None},
    {"scanned", "medium-one-bit", 600, 300, 40, 3000, Severity::Medium, 0.5, true, false, false, Damage::None},
    {"negative", "mild-negative", 600, 300, 32, 2000, Severity::Mild, 0.3, false, true, false, Damage::None},
    {"damaged", "ink-blot", 600, 300, 40, 4000, Severity::Mild, 0.3, false, false, false, Damage::Blot},
    {"damaged", "scratch", 600, 300, 40, 4000, Severity::Mild, 0.3, false, false, false, Damage::Scratch},
    {"damaged", "lost-line-group", 600, 300, 40, 4000, Severity::Mild, 0.3, false, false, false, Damage::LostBand},
    {"harsh", "harsh-2.5deg", 600, 300, 32, 2000, Severity::Harsh, 2.5, false, false, false, Damage::None},
};

bool WriteBytes(const std::string &path, const std::vector<uint8_t> &bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    // False as well when the file could not be opened, since the stream is then already in a
    // failed state.
    return bool(out);
}

bool MakeSample(const std::string &dir, const Sample &s, uint32_t seed) {
    dw::test::SymbolSpec spec;
    spec.scan = s.scanDpi;
    spec.printX = spec.printY = s.printDpi;
    spec.chars = s.chars;
    spec.length = s.length;
    spec.level = 25;
    spec.seed = seed;
    dw::test::Symbol symbol;
    if (!dw::test::MakeSymbol(spec, &symbol)) return false;
    // A reference, so the damage below changes the symbol's own pixels. The payload is held apart
    // from them, and the .bin still has the bytes of the undamaged symbol.
    MonoBitmap &bitmap = symbol.bitmap->bitmap;
    const int32_t w = bitmap.width, h = bitmap.height;

    /* Damage well within the code's reach: a blot of 4 % of the width, a thin scratch
     * down the whole symbol, one line group (4 cell rows) gone. */
    const double cell = double(w - 32) / (s.chars * 8);
    if (s.damage == Damage::Blot) dw::channel::InkBlot(bitmap, w * 0.4, h * 0.45, w * 0.04);
    // The ends stay 16 pixels inside the bitmap, clear of its white margin. With w = 1952 and 40
    // chars a cell is (1952 - 32) / 320 = 6 dots, so the scratch is 4.8 dots wide and drifts from
    // x = 585.6 to 624.64.
    if (s.damage == Damage::Scratch)
        dw::channel::Scratch(bitmap, w * 0.3, 16, w * 0.32, h - 16, cell * 0.8, dw::channel::Ink::White);
    // The cell size measured across the width also serves for rows: at 6 dots a cell, 24 rows are
    // lost.
    if (s.damage == Damage::LostBand) dw::channel::LoseBand(bitmap, int32_t(h * 0.5), int32_t(cell * 4));

    dw::channel::ChannelOptions options;
    options.severity = s.severity;
    options.printDpi = s.printDpi;
    options.scanDpi = s.scanDpi;
    options.rotationDegrees = s.rotation;
    // The seed that made the payload also drives the channel, so a row and its position settle the
    // whole page.
    options.seed = seed;
    options.oneBit = s.oneBit;
    options.negative = s.negative;
    options.jpeg = s.jpeg;
    dw::channel::ChannelResult scan;
    std::string error;
    if (!dw::channel::PrintAndScan(bitmap, options, &scan, &error)) {
        std::fprintf(stderr, "make_samples: %s: %s\n", s.name, error.c_str());
        return false;
    }
    const std::string base = dir + "/" + s.set + "/" + s.name;
    if (!dw::SavePageImage(base + ".png", scan.page, &error)) {
        std::fprintf(stderr, "make_samples: %s\n", error.c_str());
        return false;
    }
    // Written last: a failure here leaves a PNG without its payload, and the false return stops
    // the run.
    return WriteBytes(base + ".bin", symbol.payload);
}

/* Pages that hold no symbol: text lines only, and a blank sheet with noise. */
bool MakeFalsePositives(const std::string &dir) {
    dw::OwnedBitmap nothing(800, 600);
    std::fill(nothing.pixels.begin(), nothing.pixels.end(), 0xFF);
    // The first pass adds text, the second does not. Neither writes a .bin: sample_test then finds
    // an empty payload and counts a successful read as a misread.
    for (int k = 0; k < 2; ++k) {
        dw::channel::ChannelOptions options;
        options.severity = Severity::Medium;
        options.seed = uint32_t(k + 1);
        options.text = k == 0;
        dw::channel::ChannelResult scan;
        std::string error;
        if (!dw::channel::PrintAndScan(nothing.bitmap, options, &scan, &error)) return false;
        if (!dw::SavePageImage(dir + "/false-positive/" + (k == 0 ? "text-only.png" : "blank.png"), scan.page,
                               &error))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_samples DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    // The result of mkdir is ignored so that a second run may find the directories there. DIR
    // itself must exist, as mkdir makes no parents; otherwise the first save fails.
    for (const char *set : {"clean", "scanned", "damaged", "harsh", "negative", "false-positive"})
        mkdir((dir + "/" + set).c_str(), 0755);
    uint32_t seed = 1;
    // Stops at the first failure; the comma expression prints the message and then returns 1.
    for (const Sample &s : kSamples)
        if (!MakeSample(dir, s, seed++)) return std::fprintf(stderr, "make_samples: %s failed\n", s.name), 1;
    return MakeFalsePositives(dir) ? 0 : 1;
}
