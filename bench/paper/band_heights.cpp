/*
 * Builds a grid of points, one for each band height and place, and runs every seed of every point
 * as its own task on the worker pool. A task prints and scans a symbol, wipes a band out of the
 * scan, reads what is left and adds the outcome to its point's tally. The CSV rows are written
 * only after all tasks have run, in grid order, whatever order the tasks finished in.
 */
#include "bench/paper/band_heights.h"

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "bench/paper/cases.h"
#include "bench/paper/ours.h"
#include "bench/paper/pool.h"
#include "bench/paper/scan.h"
#include "bench/paper/tally.h"
#include "bench/paper/white_band.h"
#include "imaging/page_image.h"

namespace paper {

namespace {

constexpr uint32_t kEcc = 20;
constexpr double kShares[] = {4, 6, 8, 10}; /* percent of the symbol's height */
// 21 places make 20 steps, hence the division by kPlaces - 1: place 5 is 25 % and place 20 is 100
// %.
constexpr int kPlaces = 21;                 /* the band's top at 0, 5, ..., 100 % of the room it has */

struct Point {
    double share = 0;
    int place = 0;
    Tally tally;
};

// Called from several workers at once; the lock is shared by all calls and keeps the lines whole.
void Log(const std::string &s) {
    static std::mutex m;
    std::lock_guard<std::mutex> lock(m);
    std::fprintf(stderr, "%s\n", s.c_str());
}

/* One seed of one point: the symbol printed and scanned, the band lost, the page read. */
ReadResult Trial(const Options &o, const CellCase &cell, const OurGeometry &g, const Point &p, uint32_t s) {
    dw::test::Symbol symbol;
    Scan scan;
    std::string error;
    // The codes -1000 and -1001 mark trials that ended before any read, at the encoder or at the
    // channel.
    if (!MakeOurSymbol(cell, kEcc, g, s, &symbol)) return {Outcome::Failed, -1000};
    if (!PrintAndScan(symbol.bitmap->bitmap, {o.damageSeverity, cell.scanDpi, s}, &scan, &error))
        return {Outcome::Failed, -1001};
    // The room depends on where the symbol landed in this scan, so it is worked out for each
    // trial. Place 0 puts the band at room.top and the last place at room.top + room.span.
    const BandRoom room = RoomForBand(scan, p.share, g.heightDots, cell.scanDpi);
    LoseWhiteBand(scan, room, room.top + room.span * p.place / (kPlaces - 1));
    const ReadResult r = ReadOurs(scan.result.page, symbol, cell, cell.scanDpi, false);
    // Saves the damaged page for failures and misreads alike; a 4 % band at place 5 with seed
    // 700000 gives a name starting band4-at25-seed700000.
    if (r.outcome != Outcome::Read && !o.dump.empty()) {
        const std::string name = o.dump + "/band" + std::to_string(int(p.share)) + "-at" +
                                 std::to_string(p.place * 100 / (kPlaces - 1)) + "-seed" + std::to_string(s) +
                                 "-r" + std::to_string(r.code) + ".png";
        if (!dw::SavePageImage(name, scan.result.page, &error)) Log(error);
    }
    if (r.outcome == Outcome::Misread)
        Log("MISREAD: white band " + std::to_string(p.share) + " % at place " + std::to_string(p.place) + ", seed " +
            std::to_string(s));
    return r;
}

} // namespace

// The columns must stay in step with the row format in RunBandHeights.
void WriteBandHeightsHeader(std::FILE *csv) {
    std::fprintf(csv, "ecc,share_percent,at_percent,dots,scan_dpi,severity,trials,read,failed,misread,codes\n");
}

int RunBandHeights(const Options &o, std::FILE *csv) {
    CellCase cell{};
    // `cell` stays zeroed when no cell has the wanted size, which the check on dots below catches
    // before any geometry is asked for.
    for (const CellCase &c : OurCells())
        if (c.dots == o.damageCell) cell = c;
    OurGeometry g;
    if (cell.dots == 0 || !OurSymbolGeometry(cell, kEcc, kOurSideHundredths, &g)) {
        std::fprintf(stderr, "no symbol of %d dots a cell\n", o.damageCell);
        return 0;
    }
    // A deque adds elements at its end without moving the others, so Point need not be movable.
    std::deque<Point> points;
    for (double share : kShares)
        for (int place = 0; place < kPlaces; ++place) {
            Point &p = points.emplace_back();
            p.share = share;
            p.place = place;
        }
    std::vector<std::function<void()>> tasks;
    // i and seed are captured by value because they change as the loop goes on; the rest is by
    // reference and has to live until RunParallel returns.
    for (size_t i = 0; i < points.size(); ++i)
        for (int seed = 0; seed < o.damageSeeds; ++seed)
            tasks.push_back([&, i, seed] { /* the same pages at every point: only the band moves */
                Point &p = points[i];
                // The seed leaves out i: every point gets 700000, 701009, 702018 and so on, so
                // differences between points come from the band.
                p.tally.Add(Trial(o, cell, g, p, uint32_t(700000 + seed * 1009)));
            });
    // The tallies are read straight after this, so it must not return before the last task is
    // done.
    RunParallel(tasks, o.workers);
    int misreads = 0;
    for (const Point &p : points) {
        const Tally &t = p.tally;
        std::fprintf(csv, "%u,%.2f,%d,%d,%d,%s,%d,%d,%d,%d,%s\n", kEcc, p.share, p.place * 100 / (kPlaces - 1),
                     cell.dots, cell.scanDpi, SeverityName(o.damageSeverity), t.trials(), t.read(), t.failed(),
                     t.misread(), t.Codes().c_str());
        misreads += t.misread();
    }
    return misreads;
}

} // namespace paper
