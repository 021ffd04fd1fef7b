/* photo_bench: our symbol and QR code 40-M of the same printed size on simulated phone
 * photos, one row of the table per photo setting (bench/photo/run.sh writes
 * bench/results/photo.md). Prints its table; asserts nothing. */
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "bench/paper/pool.h"
#include "bench/paper/tools.h"
#include "bench/photo/trial.h"

namespace {

/* The benchmark's symbol: 12,000 random bytes in the writer's default symbol. */
constexpr uint32_t kPayload = 12000;
/* The machine is shared: at most this many photos or readers at once. */
constexpr int kMostJobs = 4;

// The command line's choices; an option that is not given keeps its default. `only` is matched as
// a plain substring, so "tilt 1" keeps both "tilt 10°" and the tele row at 10°.
struct Settings {
    int seeds = 10, jobs = kMostJobs;
    std::string only; /* rows whose name holds it; empty: all */
};

// Each option takes the next argument as its value, and a repeated option overwrites the earlier
// one. An unknown word, or an option at the end with no value after it, falls to the last branch
// and returns false, which main answers with the usage line and exit code 2.
bool Parse(int argc, char **argv, Settings *s) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char *v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--seeds" && v)
            s->seeds = std::atoi(argv[++i]);
        else if (arg == "--jobs" && v)
            s->jobs = std::atoi(argv[++i]);
        else if (arg == "--only" && v)
            s->only = argv[++i];
        else
            return false;
    }
    // atoi gives 0 for text that is not a number, so "--seeds x" is turned down here together with
    // 0 and negative counts. At least one seed is needed later: PrintSetting is given symbols[0],
    // and PrintTable reads the first trial of each row.
    return s->seeds >= 1 && s->jobs >= 1 && s->jobs <= kMostJobs;
}

/* "8/10", with the wrong payloads apart: "8/10 (1 wrong)". */
std::string Cell(const std::vector<photo::TrialResult> &trials, paper::ReadResult photo::TrialResult::*reader) {
    // `reader` is a pointer to a member of TrialResult, so this one loop serves all three reader
    // columns. A trial that was neither read nor misread shows only in the total: 8 read, 1
    // misread and 1 failed give "8/10 (1 wrong)".
    int read = 0, wrong = 0;
    for (const photo::TrialResult &t : trials) {
        read += (t.*reader).outcome == paper::Outcome::Read;
        wrong += (t.*reader).outcome == paper::Outcome::Misread;
    }
    std::string cell = std::to_string(read) + "/" + std::to_string(trials.size());
    if (wrong > 0) cell += " (" + std::to_string(wrong) + " wrong)";
    return cell;
}

/* Our failures by exit code: "11 ×3, 10 ×1". */
std::string Failures(const std::vector<photo::TrialResult> &trials) {
    // The map keeps its keys sorted, so the list runs from the lowest exit code up, whatever the
    // counts. Misread payloads are left out here, as Cell reports them.
    std::map<int, int> codes;
    for (const photo::TrialResult &t : trials)
        if (t.ours.outcome == paper::Outcome::Failed) ++codes[t.ours.code];
    std::string text;
    for (const auto &[code, count] : codes)
        text += (text.empty() ? "" : ", ") + std::to_string(code) + " ×" + std::to_string(count);
    return text.empty() ? "-" : text;
}

using Results = std::vector<std::vector<photo::TrialResult>>;

/* Every row at every seed on `jobs` workers; returns how many trials could not be made. */
int RunAll(const std::vector<photo::Row> &rows, const std::vector<photo::SeedSymbols> &symbols, int jobs,
           Results *results) {
    // All slots exist before a worker starts, so each task can write its own (*results)[r][s]
    // without the lock and no vector grows under another thread. A trial that cannot be made keeps
    // its slot and still counts in the row's total.
    results->assign(rows.size(), std::vector<photo::TrialResult>(symbols.size()));
    std::vector<std::function<void()>> tasks;
    std::mutex lock;
    int done = 0, failed = 0;
    // The tasks copy r and s, because the loops have moved on by the time they run. The rest is
    // captured by reference, which relies on RunParallel returning only when the tasks are done.
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t s = 0; s < symbols.size(); ++s)
            tasks.push_back([&, r, s] {
                std::string why;
                // Seed s + 1 is the one main gave MakeSeedSymbols for symbols[s]; the two must
                // stay in step.
                const bool ok = photo::RunTrial(rows[r], uint32_t(s + 1), symbols[s], &(*results)[r][s], &why);
                // Taken only after the trial, so photos and reads overlap and just the counters
                // and messages wait for each other.
                const std::lock_guard<std::mutex> guard(lock);
                failed += !ok;
                if (!ok)
                    std::fprintf(stderr, "photo_bench: %s, seed %zu: %s\n", rows[r].name.c_str(), s + 1, why.c_str());
                std::fprintf(stderr, "\r%d of %zu trials", ++done, tasks.size());
            });
    paper::RunParallel(tasks, jobs);
    std::fprintf(stderr, "\n");
    return failed;
}

// The sizes come from the first seed's symbol. A symbol 1,770 dots wide with cells of 4 dots would
// print 10.0 dots a module and 2.50 x our cell.
void PrintSetting(const photo::SeedSymbols &first, const Settings &settings, double minutes) {
    const dw::test::Symbol &ours = first.ours;
    const MonoBitmap &o = ours.bitmap->bitmap;
    std::printf(
        "Ours: %u random bytes in the writer's default symbol (600 dpi print, 300 dpi scan, level 20): "
        "%d x %d dots, cells of %d dots, %u characters x %u lines. QR 40-M: 2331 random bytes, 177 modules "
        "stretched to %d dots a side (%.1f dots a module, %.2f x our cell). Seeds 1 to %d in every row "
        "(the same seed gives ours and the QR code the same camera, desk and noise); %d jobs; %.1f minutes.\n\n",
        kPayload, o.width, o.height, ours.dX, ours.params.charsPerLine, ours.params.lines, o.width, o.width / 177.0,
        o.width / 177.0 / ours.dX, settings.seeds, settings.jobs, minutes);
    // This text is fixed and not built from PhotoOptions, so a changed default there has to be
    // carried over by hand.
    std::printf("Every photo is PhotoOptions' ordinary one unless its row says otherwise: the camera 1.5 times the "
                "symbol's longer side away, cells of 3 pixels, a rotation within 4 degrees and the tilt's axis from "
                "the seed, the lens's Gaussian blur of 0.7 pixels, noise of 2 levels on an RGGB mosaic, bilinear "
                "demosaic, an unsharp mask of 0.5 at 1 pixel, RGB JPEG 90 with 4:2:0 chroma and 72 dpi; the sheet "
                "with a 0.75-inch margin and lines of text, paper 235, ink 30, dot gain 8 microns, on a wooden desk. "
                "Defocus is a disc of that radius; motion a straight line of that length in a direction from the "
                "seed; curl the lift of the symbol's left and right edges as a share of its width; barrel the scale "
                "lost at the picture's corners; glare a soft spot whose half-brightness area is that share of the "
                "symbol's.\n\n");
    std::printf("Ours is read by `dotweave decode PHOTO --raw -o FILE` (no reading options: --raw because the "
                "symbol holds bare bytes), QR by `ZXingReader -bytes -format QRCode` and `zbarimg --raw "
                "-Sbinary`, each from the JPEG file; a read counts when the bytes are the payload.\n\n");
}

// Expects `results` in the order of `rows`, with at least one trial in each. The photo size is
// that of the row's first seed, and stays 0 x 0 if that photo could not be made.
void PrintTable(const std::vector<photo::Row> &rows, const Results &results) {
    std::printf("| photo | ours | ZXing-C++ | zbar | our failures (exit code ×count) | our photo (px) |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (size_t r = 0; r < rows.size(); ++r)
        std::printf("| %s | %s | %s | %s | %s | %d x %d |\n", rows[r].name.c_str(),
                    Cell(results[r], &photo::TrialResult::ours).c_str(),
                    Cell(results[r], &photo::TrialResult::zxing).c_str(),
                    Cell(results[r], &photo::TrialResult::zbar).c_str(), Failures(results[r]).c_str(),
                    results[r][0].width, results[r][0].height);
    // Misreads are summed over the whole table, one counter per reader. RunAll gives every row the
    // same number of seeds, so 3 rows at 10 seeds make 30 reads each.
    int wrong[3] = {0, 0, 0};
    for (const auto &row : results)
        for (const photo::TrialResult &t : row) {
            wrong[0] += t.ours.outcome == paper::Outcome::Misread;
            wrong[1] += t.zxing.outcome == paper::Outcome::Misread;
            wrong[2] += t.zbar.outcome == paper::Outcome::Misread;
        }
    std::printf("\nWrong payloads: ours %d, ZXing-C++ %d, zbar %d, of %zu reads each.\n", wrong[0], wrong[1],
                wrong[2], results.size() * results[0].size());
}

} // namespace

// The report goes to standard output, progress and errors to standard error, so the table can be
// redirected by itself. Exit code 2 means unusable arguments, 1 a missing tool, a symbol that
// could not be made or a failed trial.
int main(int argc, char **argv) {
    Settings settings;
    if (!Parse(argc, argv, &settings)) {
        std::fprintf(stderr, "usage: photo_bench [--seeds N] [--jobs 1..%d] [--only TEXT]\n", kMostJobs);
        return 2;
    }
    std::string missing, error;
    if (!paper::PeerToolsPresent(&missing)) {
        std::fprintf(stderr, "photo_bench: missing %s (scripts/setup.sh installs them)\n", missing.c_str());
        return 1;
    }
    // Symbols are made once per seed, before any worker runs, and all rows then share them
    // read-only.
    std::vector<photo::SeedSymbols> symbols(size_t(settings.seeds));
    for (int s = 0; s < settings.seeds; ++s)
        if (!photo::MakeSeedSymbols(kPayload, uint32_t(s + 1), &symbols[size_t(s)], &error)) {
            std::fprintf(stderr, "photo_bench: %s\n", error.c_str());
            return 1;
        }
    std::vector<photo::Row> rows;
    for (photo::Row &r : photo::Rows())
        if (settings.only.empty() || r.name.find(settings.only) != std::string::npos) rows.push_back(std::move(r));
    // Stops before the costly part, and keeps PrintTable from indexing an empty result.
    if (rows.empty()) {
        std::fprintf(stderr, "photo_bench: no row's name holds %s\n", settings.only.c_str());
        return 2;
    }

    Results results;
    // The clock starts after the symbols are made, so the printed minutes cover the trials alone.
    const auto start = std::chrono::steady_clock::now();
    const int failed = RunAll(rows, symbols, settings.jobs, &results);
    PrintSetting(symbols[0], settings,
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 60);
    PrintTable(rows, results);
    // The table is printed even when trials failed; the note and the exit code tell that it is
    // incomplete.
    if (failed > 0) std::printf("\n%d trials could not be made (see the run's messages).\n", failed);
    return failed > 0 ? 1 : 0;
}
