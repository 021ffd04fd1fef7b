/*
 * Measures how much damage our symbols survive. RunSurvival sets up one Climb for each kind of
 * damage and level, then moves all of them up their ladders in step: a batch of trials runs in
 * parallel, its results become CSV rows, and ladders that read too badly stop. Each trial makes a
 * symbol, damages it before printing or after scanning, reads it without hints and adds the
 * outcome to the tally of its step. Climbs change only between batches; during one, the workers
 * share just the tallies, which lock themselves.
 */
#include "bench/paper/survival.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "bench/paper/cases.h"
#include "bench/paper/ours.h"
#include "bench/paper/pool.h"
#include "bench/paper/scan.h"
#include "bench/paper/tally.h"
#include "bench/paper/white_band.h"
#include "channel/damage.h"

namespace paper {

namespace {

// The discs and the scratch are drawn on the symbol bitmap by DamageSymbol; the white band is cut
// from the scanned page by DamagePage.
enum class Damage { BlackDisc, WhiteDisc, Scratch, WhiteBand };

const char *DamageName(Damage d) {
    switch (d) {
    case Damage::BlackDisc: return "black disc";
    case Damage::WhiteDisc: return "white disc";
    case Damage::Scratch: return "scratch";
    case Damage::WhiteBand: return "white band";
    }
    return "?";
}

/* Shares of the symbol's area (discs, scratch) or height (band), in percent. */
std::vector<double> Ladder(Damage d) {
    // Steps must rise, because a climb ends at its first poor step and the larger ones are then
    // not tried.
    if (d == Damage::Scratch) return {0.25, 0.5, 1, 1.5, 2, 3, 4, 5, 6, 8, 10, 12, 15};
    return {0.5, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 14, 16, 18, 20, 25, 30, 35, 40};
}

/* Damage to the symbol bitmap before printing: discs and the scratch. A disc lies inside the
 * bitmap where it can; the scratch is a black pen stroke from the left edge to the right edge. */
void DamageSymbol(Damage d, double share, std::mt19937 &draw, MonoBitmap &b) {
    std::uniform_real_distribution<double> u(0, 1);
    // The share becomes an area in square dots: 2 % of a 1200 x 1200 bitmap is 28800, which gives
    // a disc radius of about 96 dots.
    const double w = b.width, h = b.height, area = w * h * share / 100;
    if (d == Damage::BlackDisc || d == Damage::WhiteDisc) {
        const double r = std::sqrt(area / std::numbers::pi);
        // The centre keeps a distance r from both edges. A disc wider than the bitmap is centred
        // instead, and no random number is drawn for that axis.
        const double cx = 2 * r < w ? r + u(draw) * (w - 2 * r) : w / 2;
        const double cy = 2 * r < h ? r + u(draw) * (h - 2 * r) : h / 2;
        dw::channel::InkBlot(b, cx, cy, r,
                             d == Damage::BlackDisc ? dw::channel::Ink::Black : dw::channel::Ink::White);
    } else if (d == Damage::Scratch) {
        // Both ends lie between 10 % and 90 % of the height. The stroke's thickness is the area
        // over its length, so a slanted stroke is thinner than a level one: 28800 square dots
        // across 1200 dots is 24 dots thick.
        const double y0 = h * (0.1 + 0.8 * u(draw)), y1 = h * (0.1 + 0.8 * u(draw));
        const double length = std::hypot(w, y1 - y0);
        dw::channel::Scratch(b, 0, y0, w, y1, area / length, dw::channel::Ink::Black);
    }
}

/* Damage to the scanned page: a band of rows across the full width lost to white (a scanner
 * dropout), somewhere between the symbol's top and bottom edges. */
void DamagePage(Damage d, double share, std::mt19937 &draw, Scan &scan, int symbolHeightDots, uint16_t scanDpi) {
    if (d != Damage::WhiteBand) return;
    const BandRoom room = RoomForBand(scan, share, symbolHeightDots, scanDpi);
    LoseWhiteBand(scan, room, room.top + std::uniform_real_distribution<double>(0, room.span)(draw));
}

/* One ladder of one damage and level: its steps and what each read. */
struct Climb {
    Damage damage;
    uint32_t ecc;
    OurGeometry g;
    std::vector<double> steps;
    // One tally per step climbed. A Tally holds a mutex and cannot be moved; a deque grows at the
    // end without relocating its elements.
    std::deque<Tally> tallies;
    bool going = true;
};

void KeepFailingPage(const Options &o, const Climb &c, size_t step, uint32_t s, const Scan &scan, int code) {
    // Gives names such as black-disc-20-2.000000-seed510209-r-8.png. The seed keeps the pages of
    // one step apart, and a page that cannot be saved is only reported, so the trial still counts.
    std::string name = std::string(DamageName(c.damage)) + "-" + std::to_string(c.ecc) + "-" +
                       std::to_string(c.steps[step]) + "-seed" + std::to_string(s) + "-r" + std::to_string(code);
    std::replace(name.begin(), name.end(), ' ', '-');
    std::string error;
    if (!dw::SavePageImage(o.dump + "/" + name + ".png", scan.result.page, &error))
        std::fprintf(stderr, "%s\n", error.c_str());
}

/* One seed of one step: the symbol damaged, printed and scanned, the page damaged and read. */
void ClimbOneSeed(const Options &o, const CellCase &cell, Climb &c, size_t step, uint32_t s) {
    // The same seed also sets the payload and the channel's noise, so a trial can be repeated from
    // its seed alone.
    std::mt19937 draw(s);
    dw::test::Symbol symbol;
    Scan scan;
    std::string error;
    if (!MakeOurSymbol(cell, c.ecc, c.g, s, &symbol)) {
        // -1000 (no symbol) and -1001 (no scan) show up in the codes column, so these failures can
        // be told from the reader's own results. They count as failed trials and lower the share
        // read.
        c.tallies[step].Add({Outcome::Failed, -1000});
        return;
    }
    DamageSymbol(c.damage, c.steps[step], draw, symbol.bitmap->bitmap);
    if (!PrintAndScan(symbol.bitmap->bitmap, {o.damageSeverity, cell.scanDpi, s}, &scan, &error)) {
        c.tallies[step].Add({Outcome::Failed, -1001});
        return;
    }
    DamagePage(c.damage, c.steps[step], draw, scan, c.g.heightDots, cell.scanDpi);
    const ReadResult r = ReadOurs(scan.result.page, symbol, cell, cell.scanDpi, false);
    c.tallies[step].Add(r);
    if (r.outcome != Outcome::Read && !o.dump.empty()) KeepFailingPage(o, c, step, s, scan, r.code);
    if (r.outcome == Outcome::Misread)
        std::fprintf(stderr, "MISREAD: %s %.2f %% at %u %%, seed %u\n", DamageName(c.damage), c.steps[step], c.ecc, s);
}

} // namespace

// The column order must match the row printed in RunSurvival, 15 fields in both.
void WriteSurvivalHeader(std::FILE *csv) {
    std::fprintf(csv, "damage,ecc,share_percent,dots,scan_dpi,severity,trials,read,failed,misread,payload,"
                      "codeword_length,check_bytes,correctable,codes\n");
}

int RunSurvival(const Options &o, std::FILE *csv) {
    // Zero dots marks a cell that was not found; the run then ends without writing any rows.
    CellCase cell{};
    for (const CellCase &c : OurCells())
        if (c.dots == o.damageCell) cell = c;
    if (cell.dots == 0) {
        std::fprintf(stderr, "no cell of %d dots\n", o.damageCell);
        return 0;
    }
    std::deque<Climb> climbs;
    for (Damage d : {Damage::BlackDisc, Damage::WhiteDisc, Damage::Scratch, Damage::WhiteBand})
        for (uint32_t ecc : {10u, 20u, 50u}) {
            // The entry is filled in place and taken back if the writer refuses this level, so the
            // rest of the run sees only climbs with a valid geometry.
            Climb &c = climbs.emplace_back();
            c.damage = d;
            c.ecc = ecc;
            c.steps = Ladder(d);
            if (!OurSymbolGeometry(cell, ecc, kOurSideHundredths, &c.g)) climbs.pop_back();
        }
    int misreads = 0;
    for (size_t step = 0;; ++step) {
        /* one step of every ladder still climbing, all in one parallel batch */
        std::vector<std::function<void()>> tasks;
        for (size_t i = 0; i < climbs.size(); ++i) {
            Climb &c = climbs[i];
            if (!c.going || step >= c.steps.size()) continue;
            // A climb takes part in every step until it stops and does not resume, so the new
            // tally has index step.
            c.tallies.emplace_back();
            for (int seed = 0; seed < o.damageSeeds; ++seed)
                tasks.push_back([&, step, seed, i] {
                    Climb &c = climbs[i];
                    // Spreads the seeds by climb and step: climb 2, step 3, seed 4 gives 500000 +
                    // 20014 + 303 + 4 = 520321. Up to 101 seeds a step, neighbouring steps of a
                    // climb share none.
                    ClimbOneSeed(o, cell, c, step, uint32_t(500000 + i * 10007 + step * 101 + seed));
                });
        }
        // No tasks means that every climb has stopped or run out of steps. ParseOptions keeps
        // damageSeeds above 0, so a live climb always adds some.
        if (tasks.empty()) break;
        RunParallel(tasks, o.workers);
        for (Climb &c : climbs) {
            if (!c.going || step >= c.steps.size()) continue;
            const Tally &t = c.tallies[step];
            // The correctable column is half the check bytes over the codeword length: 50 check
            // bytes in a codeword of 200 give 0.1250.
            std::fprintf(csv, "%s,%u,%.2f,%d,%d,%s,%d,%d,%d,%d,%u,%u,%u,%.4f,%s\n", DamageName(c.damage), c.ecc,
                         c.steps[step], cell.dots, cell.scanDpi, SeverityName(o.damageSeverity), t.trials(), t.read(),
                         t.failed(), t.misread(), c.g.payload, c.g.codewordLength, c.g.checkBytes,
                         c.g.checkBytes / 2.0 / c.g.codewordLength, t.Codes().c_str());
            misreads += t.misread();
            // With 20 seeds, 19 reads (0.95) go on and 18 (0.90) stop the climb. The row is
            // already written, so the step that ended the ladder is in the CSV too.
            if (t.share() < 0.95) c.going = false;
        }
        std::fflush(csv);
        std::fprintf(stderr, "damage: step %zu done\n", step + 1);
    }
    return misreads;
}

} // namespace paper
