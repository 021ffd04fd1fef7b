/* geometry_sweep: every sampled geometry the writer makes, undamaged, through the channel at
 * clean, mild and medium, scanned at 300 and 600 dpi as grey and as 1-bit pages, read by
 * ReadDotweave with no hints and with the correct hints. One CSV row per case; summary.py groups
 * the failures (bench/sweep/run.sh runs both). */
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "bench/paper/pool.h"
#include "bench/sweep/geometries.h"
#include "bench/sweep/sweep_case.h"

namespace {

struct Options {
    int seeds = 1;
    int workers = 12;
    std::string csv = "bench/results/geometry-sweep.csv";
    std::string cases; /* a file of case keys, one a line: run only those */
};

// Returns false for an unknown word or an option without its value. atoi turns text that is no
// number into 0, which the check at the end rejects for --seeds and --jobs.
bool Parse(int argc, char **argv, Options *o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool has = i + 1 < argc;
        if (a == "--seeds" && has)
            o->seeds = std::atoi(argv[++i]);
        else if (a == "--jobs" && has)
            o->workers = std::atoi(argv[++i]);
        else if (a == "--csv" && has)
            o->csv = argv[++i];
        else if (a == "--cases" && has)
            o->cases = argv[++i];
        else
            return false;
    }
    // Each combination of geometry, severity, scan and depth owns a block of 100 seed values, so n
    // up to 99 can't reach into the next block.
    return o->seeds > 0 && o->seeds < 100 && o->workers > 0;
}

const char *Depth(bool oneBit) { return oneBit ? "1bit" : "grey"; }

std::string Outcome(bool read, bool misread) { return read ? "read" : misread ? "MISREAD" : "failed"; }

} // namespace

int main(int argc, char **argv) {
    Options o;
    if (!Parse(argc, argv, &o)) {
        std::fprintf(stderr, "usage: geometry_sweep [--seeds N (1..99, default 1)] [--jobs N (default 12)]\n"
                             "                      [--csv FILE] [--cases FILE of case keys]\n");
        return 2;
    }
    std::set<std::string> only;
    // An empty set means no filter. Keys are compared whole, in the form of the CSV's first
    // column, and a key that matches no case is passed over.
    if (!o.cases.empty()) {
        std::ifstream in(o.cases);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) only.insert(line);
    }
    using dw::channel::Severity;
    // Each case points into this vector, so it must outlive the tasks and must not grow or be
    // reordered once cases exist.
    const std::vector<sweep::Geometry> geometries = sweep::SweepGeometries();
    std::vector<sweep::Case> cases;
    // Counts the cases of the full sweep, also those the filter drops. With --seeds 2, index 5 is
    // block 5 / 2 = 2 and n = 2, so its seed is 1000 + 200 + 2 = 1202. The block doesn't depend on
    // --seeds, but a change in the order of the geometries or loops moves the seeds.
    uint32_t index = 0;
    for (const sweep::Geometry &g : geometries)
        for (Severity s : {Severity::Clean, Severity::Mild, Severity::Medium})
            for (uint16_t scan : {300, 600})
                for (bool oneBit : {false, true})
                    for (int n = 1; n <= o.seeds; ++n, ++index) {
                        sweep::Case c;
                        c.geometry = &g;
                        c.severity = s;
                        c.scanDpi = scan;
                        c.oneBit = oneBit;
                        /* the seed follows the case's place in the full sweep, so a rerun of a
                         * few cases makes the same pages */
                        c.seed = 1000u + (index / uint32_t(o.seeds)) * 100u + uint32_t(n);
                        c.key = g.id + "-" + dw::channel::SeverityTable(s).name + "-scan" + std::to_string(scan) +
                                "-" + Depth(oneBit) + "-seed" + std::to_string(n);
                        if (only.empty() || only.count(c.key)) cases.push_back(c);
                    }
    // Opened before the run, so that a path that can't be written ends it with 3 before any page
    // is made. An earlier CSV is emptied here.
    std::FILE *csv = std::fopen(o.csv.c_str(), "w");
    if (!csv) {
        std::perror(o.csv.c_str());
        return 3;
    }
    std::fprintf(csv, "case,geometry,family,table,print_x,print_y,design_scan,dots_x,dots_y,chars,lines,payload,size,"
                      "ecc,width_px,height_px,severity,scan_dpi,depth,seed,channel_print,stretch_x,stretch_y,"
                      "margin_dots,rotation,plain_code,plain,hinted_code,hinted,ms\n");
    std::fprintf(stderr, "%zu geometries, %zu cases on %d workers\n", geometries.size(), cases.size(), o.workers);
    // Both vectors have their full size before the run: each task writes only its own slot, so the
    // workers need no lock for them.
    std::vector<sweep::CaseResult> results(cases.size());
    std::vector<std::string> errors(cases.size());
    std::vector<std::function<void()>> tasks;
    std::mutex progress;
    size_t done = 0;
    /* largest first, so that no long case is left for the end */
    std::vector<size_t> order(cases.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Only the indices are sorted: results[i] still belongs to cases[i], and the CSV rows keep the
    // order of the sweep.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const auto area = [&](size_t k) { return double(cases[k].geometry->widthPx) * cases[k].geometry->heightPx; };
        return area(a) > area(b);
    });
    for (size_t k : order)
        tasks.push_back([&, k] {
            // The loop after the run knows a fault only by its error text, so a false that came
            // without one gets a text here.
            if (!sweep::RunCase(cases[k], &results[k], &errors[k]) && errors[k].empty()) errors[k] = "failed";
            std::lock_guard<std::mutex> lock(progress);
            if (++done % 500 == 0) std::fprintf(stderr, "%zu of %zu\n", done, cases.size());
        });
    const auto start = std::chrono::steady_clock::now();
    paper::RunParallel(tasks, o.workers);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    int misreads = 0, faults = 0, plainFailed = 0, hintedFailed = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        const sweep::Case &c = cases[i];
        const sweep::Geometry &g = *c.geometry;
        const sweep::CaseResult &r = results[i];
        // A fault of the sweep says nothing about the reader, so it gets no CSV row and stays out
        // of the failed reads.
        if (!errors[i].empty()) {
            std::fprintf(stderr, "%s: %s\n", c.key.c_str(), errors[i].c_str());
            ++faults;
            continue;
        }
        // The two reads count apart, so one case can add 2. A misread also counts as failed below,
        // because its read flag is false.
        misreads += r.plainMisread + r.hintedMisread;
        plainFailed += !r.plainRead;
        hintedFailed += !r.hintedRead;
        std::fprintf(csv,
                     "%s,%s,%s,%s,%u,%u,%u,%d,%d,%u,%u,%u,%s,%u,%d,%d,%s,%u,%s,%u,%u,%d,%d,%d,%g,%d,%s,%d,%s,%.0f\n",
                     c.key.c_str(), g.id.c_str(), g.design.family.c_str(), g.design.table ? "compact" : "standard",
                     g.design.printX, g.design.printY, g.design.designScan, g.dX, g.dY, g.chars, g.lines, g.payload,
                     g.size.c_str(), g.ecc, g.widthPx, g.heightPx, dw::channel::SeverityTable(c.severity).name,
                     c.scanDpi, Depth(c.oneBit), c.seed, r.channel.printDpi, r.channel.stretchX, r.channel.stretchY,
                     r.channel.phaseDots, r.channel.rotationDegrees, r.plain,
                     Outcome(r.plainRead, r.plainMisread).c_str(), r.hinted,
                     Outcome(r.hintedRead, r.hintedMisread).c_str(), r.milliseconds);
    }
    std::fclose(csv);
    std::fprintf(stderr,
                 "%.0f s: %zu cases, %d failed with no hints, %d with hints, %d misreads, %d faults of the sweep\n",
                 seconds, cases.size(), plainFailed, hintedFailed, misreads, faults);
    // Failed reads alone still exit with 0.
    return misreads || faults ? 1 : 0;
}
