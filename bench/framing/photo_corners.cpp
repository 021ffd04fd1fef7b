/* The frame locator on simulated phone photos: per photo setting and seed, whether a
 * candidate's four corners lie within a cell and a half of where the symbol's frame is
 * (after the locator's margins), the worst corner's error in cells, and the search's
 * median time. Prints its table; asserts nothing.
 *   bench_photo_corners [--seeds N] [--jobs J] [--only TEXT] [--dump DIR] [--verbose]
 * --dump writes the grey photo of every setting and seed that misses, as DIR/ROW-SEED.pgm;
 * --verbose prints each photo's best candidate and expected corners. */
#include "bench/framing/photo_rows.h"
#include "bench/page/symbols.h"
#include "bench/paper/pool.h"
#include "channel/photo.h"
#include "dotweave/framing.h"
#include "imaging/page_image.h"
#include "photo_truth.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kPayload = 12000; /* the photo benchmark's symbol */
// Decides both what PrintRow counts as found and which photos Trial dumps, so the dumped files
// match the misses among the photos that were made.
constexpr double kToleranceCells = 1.5;
// Both the default and the upper limit: Parse refuses a larger --jobs instead of lowering it.
constexpr int kMostJobs = 4; /* the machine is shared */

struct Settings {
    int seeds = 10, jobs = kMostJobs;
    std::string only, dump;
    bool verbose = false;
};

bool Parse(int argc, char **argv, Settings *s) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but comes last matches no branch and ends in the usage
        // message, so argv is not read past its end.
        const bool value = i + 1 < argc;
        if (arg == "--seeds" && value)
            s->seeds = std::atoi(argv[++i]);
        else if (arg == "--jobs" && value)
            s->jobs = std::atoi(argv[++i]);
        else if (arg == "--only" && value)
            s->only = argv[++i];
        else if (arg == "--dump" && value)
            s->dump = argv[++i];
        else if (arg == "--verbose")
            s->verbose = true;
        else
            return false;
    }
    // atoi turns text that is no number into 0, which these bounds reject.
    return s->seeds >= 1 && s->jobs >= 1 && s->jobs <= kMostJobs;
}

// The defaults describe a failed trial: with made false and a huge error, an early return from
// Trial can never count as within tolerance.
struct Outcome {
    bool made = false;
    int count = 0;
    double errorCells = 1e18, ms = 0;
};

void Dump(const std::string &path, const dw::PageImage &page) {
    std::ofstream out(path, std::ios::binary);
    out << "P5\n" << page.width << " " << page.height << "\n255\n";
    // Written row by row with width bytes each, because a PGM has no room for the padding a stride
    // may add.
    for (int32_t y = 0; y < page.height; ++y)
        out.write(reinterpret_cast<const char *>(page.pixels.data()) + size_t(y) * size_t(page.bytesPerLine),
                  page.width);
}

void Describe(const std::string &row, uint32_t seed, const FrameCorners *found, int count,
              const std::array<dw::test::Corner, 4> &expected) {
    // The whole report is built first and written with one call, so lines from trials running in
    // parallel do not mix.
    std::string text = row + " seed " + std::to_string(seed) + ": expected";
    char buf[64];
    for (const dw::test::Corner &e : expected) std::snprintf(buf, sizeof buf, " (%.1f,%.1f)", e.x, e.y), text += buf;
    for (int i = 0; i < count; ++i) {
        const FrameCorners &c = found[i];
        std::snprintf(buf, sizeof buf, "\n  found (%d,%d) (%d,%d) (%d,%d) (%d,%d)", c.x0, c.y0, c.x1, c.y1, c.x2,
                      c.y2, c.x3, c.y3);
        text += buf;
    }
    std::fprintf(stderr, "%s\n", text.c_str());
}

Outcome Trial(const frames::PhotoRow &row, int rowIndex, uint32_t seed, const Settings &s) {
    Outcome o;
    dw::test::Symbol symbol;
    if (!page::MakeOurSymbol(kPayload, seed, &symbol)) return o;
    dw::channel::PhotoOptions options;
    options.cellDots = symbol.dX;
    options.seed = seed;
    // The row's setting is applied last, so it can override the values above. The error is later
    // divided by options.cellPixels, which also has to be read after this call.
    row.set(options);
    dw::channel::PhotoResult photo;
    std::string error;
    dw::PageImage page;
    // Other depths are turned away because AutoFrame is told 8 bits per pixel and Dump writes one
    // byte per pixel.
    if (!dw::channel::MakePhoto(symbol.bitmap->bitmap, options, &photo, &error) ||
        !dw::LoadPageImageFromMemory(photo.jpeg.data(), photo.jpeg.size(), &page, &error) || page.bitsPerPixel != 8)
        return o;
    // From here on a miss is the locator's doing. This flag lets the table tell "no photo" from
    // "none".
    o.made = true;
    FrameCorners found[DW_MAX_FRAMES];
    int16_t count = 0;
    // Making the symbol and the photo is finished by now, so the time covers the search alone.
    const auto t0 = std::chrono::steady_clock::now();
    // A failed search counts as no candidates, so nothing it may have left in found is looked at.
    if (AutoFrame(page.pixels.data(), page.width, page.height, page.bytesPerLine, 8, found, &count) != DW_OK)
        count = 0;
    o.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    o.count = count;
    const MonoBitmap &b = symbol.bitmap->bitmap;
    const auto expected = dw::test::ExpectedCorners(photo.corners, b.width, b.height);
    // The pixel error is divided by the cell size in the photo: 6 pixels off with 4-pixel cells is
    // 1.5 cells, which just passes.
    o.errorCells = dw::test::BestCandidateError(found, count, expected) / options.cellPixels;
    if (s.verbose) Describe(row.name, seed, found, count, expected);
    if (!s.dump.empty() && o.errorCells > kToleranceCells)
        Dump(s.dump + "/" + std::to_string(rowIndex) + "-" + std::to_string(seed) + ".pgm", page);
    return o;
}

std::string ErrorText(const Outcome &o) {
    // The order of the tests matters: a trial without a photo also has a count of 0 and would
    // otherwise read "none".
    if (!o.made) return "no photo";
    if (o.count == 0) return "none";
    char buf[32];
    std::snprintf(buf, sizeof buf, o.errorCells < 100 ? "%.1f" : ">99", o.errorCells);
    return buf;
}

void PrintRow(const std::string &name, const std::vector<Outcome> &outcomes) {
    int within = 0;
    std::vector<double> ms;
    std::string errors;
    for (const Outcome &o : outcomes) {
        within += o.made && o.errorCells <= kToleranceCells;
        ms.push_back(o.ms);
        errors += (errors.empty() ? "" : " ") + ErrorText(o);
    }
    std::sort(ms.begin(), ms.end());
    // With the default 10 seeds the median is the sixth smallest time. Parse guarantees at least
    // one seed, so the index is valid.
    std::printf("| %s | %d/%zu | %s | %.0f |\n", name.c_str(), within, outcomes.size(), errors.c_str(),
                ms[ms.size() / 2]);
}

} // namespace

int main(int argc, char **argv) {
    Settings s;
    if (!Parse(argc, argv, &s)) {
        std::fprintf(stderr, "usage: bench_photo_corners [--seeds N] [--jobs 1-%d] [--only TEXT] [--dump DIR]\n",
                     kMostJobs);
        return 2;
    }
    const std::vector<frames::PhotoRow> rows = frames::PhotoRows();
    // Every slot exists before the tasks start, so each task writes its own element without a lock
    // and nothing is reallocated under it.
    std::vector<std::vector<Outcome>> outcomes(rows.size(), std::vector<Outcome>(size_t(s.seeds)));
    std::vector<std::function<void()>> tasks;
    // Tasks take r and k by value, since the loops are over when they run, and the rest by
    // reference, which lives until main returns. Seeds count from 1.
    for (size_t r = 0; r < rows.size(); ++r)
        if (s.only.empty() || rows[r].name.find(s.only) != std::string::npos)
            for (int k = 0; k < s.seeds; ++k)
                tasks.push_back([&, r, k] { outcomes[r][size_t(k)] = Trial(rows[r], int(r), uint32_t(k + 1), s); });
    // The table below reads outcomes straight away, so this call must not return before all tasks
    // have finished. Rows then print in their own order, whichever trial ended first.
    paper::RunParallel(tasks, s.jobs);
    std::printf("| photo | corners within %.1f cells | worst corner error per seed (cells) | median search (ms) |\n"
                "|---|---|---|---|\n",
                kToleranceCells);
    // The same filter as above; without it, rows that were never run would show up as "no photo".
    for (size_t r = 0; r < rows.size(); ++r)
        if (s.only.empty() || rows[r].name.find(s.only) != std::string::npos) PrintRow(rows[r].name, outcomes[r]);
    return 0;
}
