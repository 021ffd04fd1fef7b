/*
 * Tests how our default symbol and a large QR code read after one distortion at a time, and writes
 * one CSV line per distortion and reader. Each trial draws a symbol, lets DistortSymbol change its
 * dots, sends it through the print-scan channel, lets DistortPage change the scanned pixels and
 * then reads the result. A given distortion acts at only some of these stages and passes the
 * others untouched. The tasks run in parallel and share one Row of tallies per distortion, which
 * is printed only after the pool has finished.
 */
#include "bench/paper/light.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "bench/paper/cases.h"
#include "bench/paper/ours.h"
#include "bench/paper/peers.h"
#include "bench/paper/pool.h"
#include "bench/paper/tally.h"
#include "bench/paper/tools.h"
#include "imaging/page_image.h"

namespace paper {

namespace {

// The kind decides the stage that acts. Dither, Thin and Spread change the dots before printing,
// Colour acts when the page file is written, and Rotate is split between the channel and whole
// quarter turns. The others, apart from None, change the scanned page. A new kind needs a branch
// in one of these places, or it passes through as if it were None.
enum class Kind {
    None,
    Turn,
    Mirror,
    Rotate,
    Colour,
    Levels,
    Gradient,
    Shadow,
    Dither,
    Thin,
    Spread,
    Keystone,
    Warp,
    Scale
};

struct Distortion {
    std::string name;
    Kind kind;
    // Turn counts quarter turns in a and Rotate takes degrees. Levels uses both, a for the new ink
    // level and b for the new paper level. Thin, Spread and Warp take dots or pixels, and the
    // remaining kinds that use a take a share.
    double a = 0, b = 0;                /* the distortion's figures: turns, degrees, levels, shares */
    uint8_t ink[3] = {}, paper[3] = {}; /* colour pages */
};

// The position in this list enters the seeds in RunLight, so an entry put in the middle gives the
// later ones other payloads and noise. The names go into the CSV unquoted and must not hold a
// comma.
std::vector<Distortion> Distortions() {
    std::vector<Distortion> all = {{"none", Kind::None}};
    for (int q : {1, 2, 3}) all.push_back({"turn " + std::to_string(90 * q), Kind::Turn, double(q)});
    all.push_back({"mirror", Kind::Mirror});
    for (double d : {30.0, 40.0, 45.0, 50.0, 60.0, 135.0, 225.0})
        all.push_back({"rotation " + std::to_string(int(d)), Kind::Rotate, d});
    all.push_back({"blue ink on yellowish paper", Kind::Colour, 0, 0, {30, 40, 140}, {250, 240, 200}});
    all.push_back({"light blue ink on yellow paper", Kind::Colour, 0, 0, {110, 150, 230}, {250, 235, 150}});
    all.push_back({"red ink on white paper", Kind::Colour, 0, 0, {200, 30, 30}, {245, 245, 245}});
    all.push_back({"yellow ink on white paper", Kind::Colour, 0, 0, {230, 190, 30}, {250, 250, 250}});
    for (int ink : {60, 80, 120, 160, 200})
        all.push_back({"grey ink " + std::to_string(ink) + " on paper 245", Kind::Levels, double(ink), 245});
    all.push_back({"levels 80-245", Kind::Levels, 80, 245});
    all.push_back({"dark scan 30-130", Kind::Levels, 30, 130});
    // to_string writes six decimals, so 0.5 becomes 0.500000 and the first four characters leave
    // 0.50.
    for (double f : {0.5, 0.4, 0.25, 0.15, 0.1})
        all.push_back({"gradient to " + std::to_string(f).substr(0, 4), Kind::Gradient, f});
    for (double d : {0.5, 0.6, 0.75, 0.85})
        all.push_back({"shadow band " + std::to_string(d).substr(0, 4), Kind::Shadow, d});
    for (double s : {0.8, 0.7, 0.5, 0.3})
        all.push_back({"dither " + std::to_string(int(s * 100)) + " %", Kind::Dither, s});
    all.push_back({"thin toner 1 dot", Kind::Thin, 1});
    all.push_back({"thin toner 2 dots", Kind::Thin, 2});
    all.push_back({"thin toner 3 dots", Kind::Thin, 3});
    for (double k : {0.05, 0.07, 0.1})
        all.push_back({"keystone " + std::to_string(int(k * 100)) + " %", Kind::Keystone, k});
    for (double w : {3.0, 4.0}) all.push_back({"warp " + std::to_string(int(w)) + " px", Kind::Warp, w});
    all.push_back({"scale 80 %", Kind::Scale, 0.8});
    all.push_back({"scale 70 %", Kind::Scale, 0.7});
    all.push_back({"ink spread 1 dot", Kind::Spread, 1});
    all.push_back({"ink spread 2 dots", Kind::Spread, 2});
    return all;
}

/* ---- the symbol before printing ---- */

bool Black(const MonoBitmap &b, int x, int y) {
    // One bit per dot, the leftmost in the top bit, and a clear bit is black. Dot 10 lies in byte
    // 1 and is shifted down by 7 - 2 = 5. There is no range check, so callers test the borders
    // first.
    return !((b.bits[size_t(y) * size_t(b.bytesPerLine) + size_t(x / 8)] >> (7 - x % 8)) & 1);
}

// Uses the same layout as Black: dot 10 has the mask 0x80 >> 2 = 0x20, which is cleared for black
// and set for white.
void Paint(std::vector<uint8_t> &bits, int32_t bytesPerLine, int x, int y, bool black) {
    uint8_t &byte = bits[size_t(y) * size_t(bytesPerLine) + size_t(x / 8)];
    const uint8_t mask = uint8_t(0x80u >> (x % 8));
    byte = black ? uint8_t(byte & ~mask) : uint8_t(byte | mask);
}

/* Halftoned toner: a black dot prints where the 8 x 8 Bayer matrix lies below the share; thin
 * toner: black loses `a` dots at its right and bottom edges; spread: black gains them. */
void DistortSymbol(const Distortion &d, MonoBitmap &b) {
    if (d.kind != Kind::Dither && d.kind != Kind::Thin && d.kind != Kind::Spread) return;
    static const int bayer[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
                                    {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
                                    {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
                                    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};
    // Changes go into a copy while the tests read the original. Changed in place, a dot just
    // whitened or blackened would count as an edge for the next one, and the change would creep
    // across the symbol.
    std::vector<uint8_t> out(b.bits, b.bits + size_t(b.bytesPerLine) * size_t(b.height));
    const int n = int(d.a);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            const bool black = Black(b, x, y);
            if (d.kind == Kind::Dither) {
                // The matrix holds 0 to 63, so the share times 64 is the limit. At 0.5 the entries
                // from 32 up turn white and half the black dots stay; at 0.3 the limit is 19.2 and
                // 20 of 64 stay.
                if (black && bayer[y % 8][x % 8] >= d.a * 64) Paint(out, b.bytesPerLine, x, y, false);
                continue;
            }
            for (int k = 1; k <= n; ++k) {
                // Neighbours outside the bitmap count as not black. Thinning therefore also eats
                // black at the right and bottom borders, and spreading never starts from outside.
                const bool right = x + k < b.width && Black(b, x + k, y),
                           below = y + k < b.height && Black(b, x, y + k);
                const bool left = x - k >= 0 && Black(b, x - k, y), above = y - k >= 0 && Black(b, x, y - k);
                // One missing neighbour within n dots is enough. A black run 6 dots wide keeps 5
                // with n = 1 and 4 with n = 2, losing them at its right end.
                if (d.kind == Kind::Thin && black && (!right || !below)) Paint(out, b.bytesPerLine, x, y, false);
                // The mirror case: a white dot turns black if there is black within n dots to its
                // left or above it. Diagonal neighbours do not count, and the bitmap does not
                // grow, so the spread ends at its border.
                if (d.kind == Kind::Spread && !black && (left || above)) Paint(out, b.bytesPerLine, x, y, true);
            }
        }
    std::copy(out.begin(), out.end(), b.bits);
}

/* ---- the scanned page ---- */

/* A rotation beyond what the channel makes: whole quarter turns of the page and the rest. */
int QuarterTurns(double degrees) { return int(std::floor((degrees + 44.9) / 90)); }

// Takes one byte per pixel, so it fits 8-bit pages only, and x and y must lie inside the page.
uint8_t &At(dw::PageImage &p, int x, int y) { return p.pixels[size_t(y) * size_t(p.bytesPerLine) + size_t(x)]; }

// Either mirrors left to right or turns, not both: with mirror set, quarters is ignored. Zero
// quarters returns a plain copy.
dw::PageImage Turned(const dw::PageImage &in, int quarters, bool mirror) {
    dw::PageImage out = in;
    if (mirror) {
        for (int y = 0; y < in.height; ++y)
            for (int x = 0; x < in.width; ++x)
                At(out, x, y) = in.pixels[size_t(y) * size_t(in.bytesPerLine) + size_t(in.width - 1 - x)];
        return out;
    }
    for (int q = 0; q < quarters; ++q) {
        // Each turn reads the finished result of the one before, so it needs a copy of its own
        // while out is replaced by a page with width and height swapped.
        const dw::PageImage from = out;
        out = dw::BlankPage(from.height, from.width, 8);
        // The axes change places, so their resolutions must do so too.
        out.dpiX = from.dpiY;
        out.dpiY = from.dpiX;
        /* a quarter turn counter-clockwise: the right edge becomes the top */
        for (int y = 0; y < from.height; ++y)
            for (int x = 0; x < from.width; ++x)
                At(out, y, from.width - 1 - x) = from.pixels[size_t(y) * size_t(from.bytesPerLine) + size_t(x)];
    }
    return out;
}

/* The page resampled through a map from output to source coordinates; paper outside. */
dw::PageImage Remapped(const dw::PageImage &in, int width, int height, int paper,
                       const std::function<void(double, double, double *, double *)> &source) {
    // Going from output to source gives each output pixel exactly one value; the other direction
    // could leave holes where the page is stretched.
    dw::PageImage out = dw::BlankPage(width, height, 8);
    // The resolution is copied even if the size changes. At 80 % a 6-dot cell, 3 pixels wide in
    // the 300 dpi scan, shrinks to 2.4 pixels while the page still says 300 dpi.
    out.dpiX = in.dpiX;
    out.dpiY = in.dpiY;
    auto pixel = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= in.width || y >= in.height) return double(paper);
        return double(in.pixels[size_t(y) * size_t(in.bytesPerLine) + size_t(x)]);
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double sx, sy;
            // The map works on pixel centres, so half a pixel is added before it and taken off
            // after it. An identity map then lands exactly on x and y with zero fractions, and the
            // pixel comes through unchanged.
            source(x + 0.5, y + 0.5, &sx, &sy);
            sx -= 0.5;
            sy -= 0.5;
            const int x0 = int(std::floor(sx)), y0 = int(std::floor(sy));
            const double fx = sx - x0, fy = sy - y0;
            // Weighs the four nearest pixels by closeness. With fx = 0.25 and fy = 0 the result is
            // three quarters of the left pixel and one quarter of the right.
            const double v = (pixel(x0, y0) * (1 - fx) + pixel(x0 + 1, y0) * fx) * (1 - fy) +
                             (pixel(x0, y0 + 1) * (1 - fx) + pixel(x0 + 1, y0 + 1) * fx) * fy;
            At(out, x, y) = uint8_t(std::clamp(std::lround(v), 0L, 255L));
        }
    return out;
}

// Multiplies brightness and has nothing to do with Kind::Scale, which resizes. The product is not
// clamped, so the factor must stay between 0 and 1.
void Scale(dw::PageImage &p, const std::function<double(int, int)> &factor) {
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) At(p, x, y) = uint8_t(std::lround(At(p, x, y) * factor(x, y)));
}

// Works on the page after the scan, so the channel's noise and blur are distorted along with the
// symbol. The ink and paper levels in s must be those of the severity the page was made with.
void DistortPage(const Distortion &d, dw::PageImage &p, const dw::channel::SeverityParams &s) {
    const double w = p.width, h = p.height;
    switch (d.kind) {
    case Kind::Turn: p = Turned(p, int(d.a), false); break;
    case Kind::Mirror: p = Turned(p, 0, true); break;
    case Kind::Rotate: p = Turned(p, QuarterTurns(d.a), false); break; /* the rest made in the scan */
    // A straight line that sends the channel's ink level to a and its paper level to b. With 30
    // and 130, a pixel halfway between the two levels becomes 80. Noise can lie outside them,
    // hence the clamp.
    case Kind::Levels:
        for (uint8_t &v : p.pixels)
            v = uint8_t(
                std::clamp(std::lround(d.a + (double(v) - s.inkLevel) * (d.b - d.a) / (s.paperLevel - s.inkLevel)),
                           0L, 255L));
        break;
    // Full brightness in the left column, falling evenly to the share in the right one. For a
    // share of 0.25 the middle keeps 1 - 0.75 / 2 = 0.625.
    case Kind::Gradient: Scale(p, [&](int x, int) { return 1 - (1 - d.a) * x / (w - 1); }); break;
    case Kind::Shadow:
        /* a vertical band a quarter of the page wide over the middle, with soft edges */
        Scale(p, [&](int x, int) {
            // The distance beyond the flat part of the band, negative inside it. On a page 1000
            // pixels wide the full shadow reaches 125 pixels either side of the middle and fades
            // out over the next 25.
            const double from = std::fabs(x - w / 2) - w / 8, ramp = w / 40;
            // Half a cosine wave joins 1 to 0 without a step; halfway along the ramp the cosine is
            // 0 and the shadow has half its depth.
            const double in = from <= 0 ? 1 : from >= ramp ? 0 : 0.5 + 0.5 * std::cos(std::numbers::pi * from / ramp);
            return 1 - d.a * in;
        });
        break;
    case Kind::Keystone:
        /* the top edge narrowed by the share, the bottom as it was */
        p = Remapped(p, p.width, p.height, s.paperLevel, [&](double x, double y, double *sx, double *sy) {
            *sx = w / 2 + (x - w / 2) / (1 - d.a * (1 - y / h));
            *sy = y;
        });
        break;
    case Kind::Warp:
        // Each axis is shifted by a sine of the other, by at most a pixels, with one and a half
        // waves over the page. Straight cell rows and columns come out bent.
        p = Remapped(p, p.width, p.height, s.paperLevel, [&](double x, double y, double *sx, double *sy) {
            *sx = x + d.a * std::sin(2 * std::numbers::pi * y / (h / 1.5));
            *sy = y + d.a * std::sin(2 * std::numbers::pi * x / (w / 1.5));
        });
        break;
    case Kind::Scale:
        // The page itself shrinks, and dividing by the share finds the source point: at 0.8,
        // output x = 80 reads from x = 100.
        p = Remapped(p, int(w * d.a), int(h * d.a), s.paperLevel, [&](double x, double y, double *sx, double *sy) {
            *sx = x / d.a;
            *sy = y / d.a;
        });
        break;
    // None changes nothing, and the kinds that act on the dots or on the colour file have their
    // turn elsewhere.
    default: break;
    }
}

/* A colour page in ink and paper colours, as a binary PPM for every reader. */
bool WriteColour(const Distortion &d, const dw::PageImage &p, const dw::channel::SeverityParams &s,
                 const std::string &file) {
    std::ofstream out(file, std::ios::binary);
    out << "P6\n" << p.width << " " << p.height << "\n255\n";
    std::vector<uint8_t> row(size_t(p.width) * 3);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double v = p.pixels[size_t(y) * size_t(p.bytesPerLine) + size_t(x)];
            // The share of ink in the pixel: 0 at paper level, 1 at ink level, clamped because
            // noise goes past both. Half ink with blue 30, 40, 140 on 250, 240, 200 gives 140,
            // 140, 170.
            const double t = std::clamp((s.paperLevel - v) / (s.paperLevel - s.inkLevel), 0.0, 1.0);
            for (int c = 0; c < 3; ++c)
                row[size_t(x) * 3 + size_t(c)] = uint8_t(std::lround(d.paper[c] + t * (d.ink[c] - d.paper[c])));
        }
        out.write(reinterpret_cast<const char *>(row.data()), std::streamsize(row.size()));
    }
    return bool(out);
}

/* The page of one trial: printed, scanned and distorted; its file for the readers that take files. */
bool MakePage(const Distortion &d, const MonoBitmap &symbol, uint32_t seed, const TrialDir &dir, dw::PageImage *page,
              std::string *file, std::string *error) {
    dw::channel::ChannelOptions o;
    // The severity is fixed, so the points differ in their distortion alone.
    o.severity = dw::channel::Severity::Medium;
    o.printDpi = kPrintDpi;
    o.scanDpi = kCommonScanDpi;
    o.seed = seed;
    const double turn = dw::channel::SeverityTable(o.severity).rotationDegrees;
    // Pages without a rotation of their own get the usual tilt of the severity, its sign set by
    // the parity of the seed. For a rotation the channel makes what the quarter turns leave over:
    // 135 degrees is one quarter and 45, 60 degrees is one quarter and -30.
    o.rotationDegrees = d.kind == Kind::Rotate ? d.a - 90 * QuarterTurns(d.a) : (seed & 1 ? -turn : turn);
    if (d.kind == Kind::Rotate) o.marginInches = 1.5; /* room for the corners of a turned symbol */
    dw::channel::ChannelResult r;
    if (!dw::channel::PrintAndScan(symbol, o, &r, error)) return false;
    const auto &s = dw::channel::SeverityTable(o.severity);
    *page = std::move(r.page);
    DistortPage(d, *page, s);
    if (d.kind == Kind::Colour) {
        *file = dir.File("page.ppm");
        if (!WriteColour(d, *page, s, *file)) return false;
        return dw::LoadPageImage(*file, page, error); /* ours reads it through the imaging layer */
    }
    *file = dir.File("page.pgm");
    return dw::SavePageImage(*file, *page, error);
}

/* Counts of one distortion: ours and each QR reader. */
struct Row {
    // Filled by several tasks at once, one per seed, and peers follows the order of the QR reader
    // list.
    Tally ours;
    std::deque<Tally> peers;
};

} // namespace

void WriteLightHeader(std::FILE *csv) { std::fprintf(csv, "distortion,reader,trials,read,failed,misread,codes\n"); }

int RunLight(const Options &o, std::FILE *csv) {
    const CellCase cell{6, kCommonScanDpi, 0};
    OurGeometry g;
    // Worked out once and then only read by the tasks. If it fails, the run ends with no lines and
    // no misreads to report.
    if (!OurSymbolGeometry(cell, 20, kOurSideHundredths, &g)) {
        std::fprintf(stderr, "light: the writer refused the default symbol\n");
        return 0;
    }
    /* QR at the module size where both its readers read the undistorted medium page */
    constexpr int kQrModuleDots = 10;
    const std::vector<Distortion> all = Distortions();
    const std::vector<std::string> readers = PeerReaders(Peer::Qr40L);
    std::deque<Row> rows(all.size());
    for (Row &r : rows) r.peers.resize(readers.size());
    std::vector<std::function<void()>> tasks;
    for (size_t i = 0; i < all.size(); ++i)
        for (int seed = 0; seed < o.lightSeeds; ++seed)
            tasks.push_back([&, i, seed] {
                const Distortion &d = all[i];
                // Our symbol and the QR code share the seed and so the direction of tilt.
                // Distortion 1 starts at 901009, and seeds of different distortions stay apart up
                // to 1009 seeds each.
                const uint32_t s = uint32_t(900000 + i * 1009 + seed);
                std::string error, file;
                dw::PageImage page;
                {
                    // Our half has its own scope and folder. A failure in it is only counted, so
                    // the QR half below still runs for that seed.
                    TrialDir dir;
                    dw::test::Symbol symbol;
                    if (!MakeOurSymbol(cell, 20, g, s, &symbol)) {
                        rows[i].ours.Add({Outcome::Failed, -1000});
                    } else {
                        DistortSymbol(d, symbol.bitmap->bitmap);
                        if (!MakePage(d, symbol.bitmap->bitmap, s, dir, &page, &file, &error)) {
                            rows[i].ours.Add({Outcome::Failed, -1001});
                        } else {
                            // We read the page in memory without hints, while the QR readers get
                            // it as a file.
                            const ReadResult r = ReadOurs(page, symbol, cell, cell.scanDpi, false);
                            rows[i].ours.Add(r);
                            if (r.outcome == Outcome::Misread)
                                std::fprintf(stderr, "MISREAD: ours, %s, seed %u\n", d.name.c_str(), s);
                        }
                    }
                }
                TrialDir dir;
                PeerSymbol qr;
                // Without a symbol no reader can run, so each gets a failed trial and the totals
                // stay comparable.
                if (!MakePeerSymbol(Peer::Qr40L, kQrModuleDots, s, &qr, &error)) {
                    for (Tally &t : rows[i].peers) t.Add({Outcome::Failed, -1000});
                    return;
                }
                DistortSymbol(d, qr.bitmap->bitmap);
                // Reuses page and file, which is fine because our reading is over by now.
                if (!MakePage(d, qr.bitmap->bitmap, s, dir, &page, &file, &error)) {
                    for (Tally &t : rows[i].peers) t.Add({Outcome::Failed, -1001});
                    return;
                }
                for (size_t k = 0; k < readers.size(); ++k)
                    rows[i].peers[k].Add(ReadPeer(Peer::Qr40L, readers[k], file, qr.payload));
            });
    // The lines below read the tallies without a lock, so the tasks must have ended here.
    RunParallel(tasks, o.workers);
    int misreads = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        // Prints one tally and adds its misreads to the total, so a reader whose line is not
        // printed would not be counted in the return value either.
        auto line = [&](const char *reader, const Tally &t) {
            std::fprintf(csv, "%s,%s,%d,%d,%d,%d,%s\n", all[i].name.c_str(), reader, t.trials(), t.read(), t.failed(),
                         t.misread(), t.Codes().c_str());
            misreads += t.misread();
        };
        line("ours", rows[i].ours);
        for (size_t k = 0; k < readers.size(); ++k) line(("QR 40-L " + readers[k]).c_str(), rows[i].peers[k]);
    }
    return misreads;
}

} // namespace paper
