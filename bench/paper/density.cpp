/*
 * Counts how often printed and scanned symbols are read back at a range of sizes, scan resolutions
 * and severities, and writes the counts as CSV rows. Both runs go through the same stages: list
 * the points, queue one task per point and seed, let RunParallel work through the queue, then
 * write the rows from the filled tallies. The tasks hold references into the list of points, so it
 * must not change once they are queued. A point's place in the list also enters its seeds, so a
 * change of order changes the payloads. Rows carry no header of their own, so WriteDensityHeader
 * has to come first.
 */
#include "bench/paper/density.h"

#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "bench/paper/cases.h"
#include "bench/paper/ours.h"
#include "bench/paper/peers.h"
#include "bench/paper/pool.h"
#include "bench/paper/scan.h"
#include "bench/paper/tally.h"
#include "bench/paper/tools.h"
#include "imaging/page_image.h"

namespace paper {

namespace {

/* Seeds of one point are 1 .. N, offset per point so that no two points share a payload. */
uint32_t Seed(size_t point, int seed) { return uint32_t(point * 100003u + uint32_t(seed) + 1u); }

// The settings half of a CSV line; the counts come from the Tally passed beside it. The run
// functions reuse one Row for the readers of a point and change only the reader name. Peers leave
// table empty, which gives an empty column.
struct Row {
    std::string system, code, table, reader, severity;
    int dots = 0, scanDpi = 0, designScanDpi = 0; /* scanned at; made for (ours) or paired with (peers) */
    double checkPercent = 0, correctable = 0;     /* check bytes over data bytes; error share correctable */
    int eccRequested = 0;
    uint32_t payload = 0;
    int widthDots = 0, heightDots = 0;
    // For ours this is the payload of a single symbol as large as the sheet, for peers the payload
    // of one symbol times the number that tile the sheet.
    long long a4Bytes = 0;
    int a4Symbols = 0;
};

// The 22 values must stay in the order of the names in WriteDensityHeader, as nothing else ties
// them together. Text goes out unquoted, so a comma in a code or reader name would shift the
// columns after it.
void WriteRow(std::FILE *csv, const Row &r, const Tally &t) {
    std::fprintf(csv, "%s,%s,%s,%d,%d,%d,%d,%.1f,%.4f,%s,%s,%d,%d,%d,%d,%u,%d,%d,%.0f,%lld,%d,%s\n", r.system.c_str(),
                 r.code.c_str(), r.table.c_str(), r.dots, r.scanDpi, r.designScanDpi, r.eccRequested, r.checkPercent,
                 r.correctable, r.severity.c_str(), r.reader.c_str(), t.trials(), t.read(), t.failed(), t.misread(),
                 r.payload, r.widthDots, r.heightDots, BytesPerSquareInch(r.payload, r.widthDots, r.heightDots),
                 r.a4Bytes, r.a4Symbols, t.Codes().c_str());
    std::fflush(csv);
}

// Tasks log from several workers at once; the lock lets one line out at a time.
std::mutex logMutex;
void Log(const std::string &line) {
    std::lock_guard<std::mutex> lock(logMutex);
    std::fprintf(stderr, "%s\n", line.c_str());
}

} // namespace

// Both runs append to the same file, so this is called once, ahead of either.
void WriteDensityHeader(std::FILE *csv) {
    std::fprintf(csv, "system,code,table,dots,scan_dpi,design_scan_dpi,ecc,check_percent,correctable,severity,reader,"
                      "trials,read,failed,misread,payload,width_dots,height_dots,bytes_per_in2,a4_bytes,a4_symbols,"
                      "codes\n");
}

int RunOurDensity(const Options &o, std::FILE *csv) {
    struct Point {
        CellCase cell;
        uint16_t scanDpi;
        uint32_t ecc;
        dw::channel::Severity severity;
        // The trials print and read the symbol of g; a4 only feeds the A4 column and is never
        // printed here.
        OurGeometry g, a4;
        // Both tallies are fed from the same scans, so a difference between them comes from the
        // hints and not from the noise.
        Tally plain, hinted;
        bool dumped = false;
    };
    // A deque grows at its end without moving its elements, so a Point is filled in place and its
    // tallies never have to be moved.
    std::deque<Point> points;
    for (const auto &[cell, scanDpi] : DensityScans())
        for (uint32_t ecc : {10u, 20u})
            for (dw::channel::Severity s : AllSeverities()) {
                Point &p = points.emplace_back();
                p.cell = cell;
                p.scanDpi = scanDpi;
                p.ecc = ecc;
                p.severity = s;
                // Both geometries have to exist for the point to stay. A refused point is taken
                // off again, and the next one gets its index and therefore its seeds.
                if (!OurSymbolGeometry(cell, ecc, kOurSideHundredths, &p.g) || !OurA4Geometry(cell, ecc, &p.a4)) {
                    Log("the writer refused cell " + std::to_string(cell.dots) + " at " + std::to_string(ecc) + " %");
                    points.pop_back();
                }
            }
    std::vector<std::function<void()>> tasks;
    std::mutex dumpMutex;
    // i and seed are captured by value because the loops move on before a task runs; the rest is
    // captured by reference and has to live until RunParallel returns.
    for (size_t i = 0; i < points.size(); ++i)
        for (int seed = 0; seed < o.seeds; ++seed)
            tasks.push_back([&, i, seed] {
                Point &p = points[i];
                // The one number drives both the symbol and the channel noise, so a trial can be
                // repeated from the seed in the log. Point 2 with seed 0 gives 2 * 100003 + 0 + 1
                // = 200007.
                const uint32_t s = Seed(i, seed);
                dw::test::Symbol symbol;
                if (!MakeOurSymbol(p.cell, p.ecc, p.g, s, &symbol)) {
                    Log("the writer failed for seed " + std::to_string(s));
                    // A trial that never reaches the reader still counts as failed in both
                    // tallies, which keeps their numbers of trials equal. Code -1000 marks a
                    // symbol that was not made, -1001 a page that was not.
                    p.plain.Add({Outcome::Failed, -1000});
                    p.hinted.Add({Outcome::Failed, -1000});
                    return;
                }
                Scan scan;
                std::string error;
                if (!PrintAndScan(symbol.bitmap->bitmap, {p.severity, p.scanDpi, s}, &scan, &error)) {
                    Log("channel: " + error);
                    p.plain.Add({Outcome::Failed, -1001});
                    p.hinted.Add({Outcome::Failed, -1001});
                    return;
                }
                const ReadResult plain = ReadOurs(scan.result.page, symbol, p.cell, p.scanDpi, false);
                const ReadResult hinted = ReadOurs(scan.result.page, symbol, p.cell, p.scanDpi, true);
                p.plain.Add(plain);
                p.hinted.Add(hinted);
                for (const ReadResult *r : {&plain, &hinted})
                    if (r->outcome == Outcome::Misread)
                        Log("MISREAD: ours, cell " + std::to_string(p.cell.dots) + ", scan " +
                            std::to_string(p.scanDpi) + ", " + SeverityName(p.severity) + ", seed " +
                            std::to_string(s) + (r == &hinted ? ", with hints" : ", no hints"));
                // At most one page is saved per point, from the first trial to get here with a
                // reading that was not right. Which seed that is depends on the order of the
                // workers.
                if (!o.dump.empty() && (plain.outcome != Outcome::Read || hinted.outcome != Outcome::Read)) {
                    // Guards dumped, and is held while the page is saved, so dumps are written one
                    // after another.
                    std::lock_guard<std::mutex> lock(dumpMutex);
                    if (!p.dumped) {
                        p.dumped = true;
                        const std::string name = o.dump + "/ours-cell" + std::to_string(p.cell.dots) + "-scan" +
                                                 std::to_string(p.scanDpi) + "-ecc" + std::to_string(p.ecc) + "-" +
                                                 SeverityName(p.severity) + "-seed" + std::to_string(s) + "-r" +
                                                 std::to_string(plain.code) + "-h" + std::to_string(hinted.code) +
                                                 ".png";
                        std::string e;
                        if (!dw::SavePageImage(name, scan.result.page, &e)) Log(e);
                    }
                }
            });
    Log("ours: " + std::to_string(points.size()) + " points x " + std::to_string(o.seeds) + " seeds");
    // The rows below read the tallies without a lock, so every task must be done when this
    // returns.
    RunParallel(tasks, o.workers);
    int misreads = 0;
    for (Point &p : points) {
        Row r;
        r.system = "ours";
        r.code = p.cell.table ? "Dotweave compact" : "Dotweave standard";
        r.table = p.cell.table ? "compact" : "standard";
        r.dots = p.cell.dots;
        r.scanDpi = p.scanDpi;
        r.designScanDpi = p.cell.scanDpi;
        r.eccRequested = int(p.ecc);
        // Check bytes over data bytes, the data being what the codeword holds besides them. With
        // 40 check bytes in a codeword of 240 this is 100 * 40 / 200 = 20.0.
        r.checkPercent = 100.0 * p.g.checkBytes / (p.g.codewordLength - p.g.checkBytes);
        // Two check bytes are needed to correct one error at an unknown place, hence the half. The
        // same 40 in 240 give 20 / 240 = 0.0833.
        r.correctable = p.g.checkBytes / 2.0 / p.g.codewordLength;
        r.severity = SeverityName(p.severity);
        r.payload = p.g.payload;
        r.widthDots = p.g.widthDots;
        r.heightDots = p.g.heightDots;
        r.a4Bytes = p.a4.payload;
        r.a4Symbols = 1;
        r.reader = "no hints";
        WriteRow(csv, r, p.plain);
        r.reader = "hints";
        WriteRow(csv, r, p.hinted);
        misreads += p.plain.misread() + p.hinted.misread();
    }
    return misreads;
}

int RunPeerDensity(const Options &o, std::FILE *csv) {
    std::string missing;
    if (!PeerToolsPresent(&missing)) {
        Log("peers skipped, missing: " + missing + " (scripts/setup.sh installs them)");
        return 0;
    }
    struct Point {
        Peer peer;
        int dots;
        uint16_t scanDpi, pairedScanDpi;
        dw::channel::Severity severity;
        // One tally per reader, in the order of PeerReaders. The tasks and the rows ask for that
        // list again and match by index, so it must come out the same each time.
        std::deque<Tally> byReader;
    };
    std::deque<Point> points;
    /* the points at each table's own scan resolution first, so that their seeds stay those of the
     * runs before the 300 dpi axis was added */
    for (bool atCommon : {false, true})
        for (Peer peer : AllPeers())
            for (const auto &[cell, scanDpi] : DensityScans())
                for (dw::channel::Severity s : AllSeverities()) {
                    // The first pass keeps the points scanned at their cell's own resolution, the
                    // second the others. A 3-dot cell made for 600 dpi is taken at 600 in the
                    // first pass and at 300 in the second.
                    if ((scanDpi != cell.scanDpi) != atCommon) continue;
                    Point &p = points.emplace_back();
                    p.peer = peer;
                    // A peer's module gets as many dots as our cell, so the two are compared at
                    // equal print size.
                    p.dots = cell.dots;
                    p.scanDpi = scanDpi;
                    p.pairedScanDpi = cell.scanDpi;
                    p.severity = s;
                    p.byReader.resize(PeerReaders(peer).size());
                }
    std::vector<std::function<void()>> tasks;
    for (size_t i = 0; i < points.size(); ++i)
        for (int seed = 0; seed < o.seeds; ++seed)
            tasks.push_back([&, i, seed] {
                Point &p = points[i];
                // The offset keeps these seeds apart from those of RunOurDensity as long as that
                // has fewer than 7919 points.
                const uint32_t s = Seed(i + 7919, seed);
                const std::vector<std::string> readers = PeerReaders(p.peer);
                PeerSymbol symbol;
                Scan scan;
                std::string error;
                TrialDir dir;
                const std::string file = dir.File("scan.png");
                // The steps run in order and stop at the first that fails, which leaves its text
                // in error. Unlike in our own run, one code stands for a failure of any of them.
                if (!MakePeerSymbol(p.peer, p.dots, s, &symbol, &error) ||
                    !PrintAndScan(symbol.bitmap->bitmap, {p.severity, p.scanDpi, s}, &scan, &error) ||
                    !dw::SavePageImage(file, scan.result.page, &error)) {
                    Log(error);
                    for (Tally &t : p.byReader) t.Add({Outcome::Failed, -1000});
                    return;
                }
                for (size_t k = 0; k < readers.size(); ++k) {
                    const ReadResult r = ReadPeer(p.peer, readers[k], file, symbol.payload);
                    p.byReader[k].Add(r);
                    if (r.outcome == Outcome::Misread)
                        Log("MISREAD: " + std::string(PeerName(p.peer)) + " by " + readers[k] + ", module " +
                            std::to_string(p.dots) + ", scan " + std::to_string(p.scanDpi) + ", " +
                            SeverityName(p.severity) + ", seed " + std::to_string(s));
                }
            });
    Log("peers: " + std::to_string(points.size()) + " points x " + std::to_string(o.seeds) + " seeds");
    RunParallel(tasks, o.workers);
    int misreads = 0;
    for (Point &p : points) {
        const std::vector<std::string> readers = PeerReaders(p.peer);
        // The side without the quiet zone; BytesPerSquareInch and SymbolsPerA4 add that
        // themselves. A QR code of 177 modules at 6 dots is 1062 dots wide.
        const int side = PeerModules(p.peer) * p.dots;
        Row r;
        r.system = "peer";
        r.code = PeerName(p.peer);
        r.dots = p.dots;
        r.scanDpi = p.scanDpi;
        r.designScanDpi = p.pairedScanDpi;
        /* check codewords over data codewords (ISO/IEC 18004 and 16022 tables) */
        const double check[] = {750, 1372, 496, 620}, data[] = {2956, 2334, 1304, 1558};
        // The enum value is the index into both tables, so their entries must follow the order of
        // Peer. For Qr40L the figures are 100 * 750 / 2956 = 25.4 and 375 / 3706 = 0.1012.
        const int k = int(p.peer);
        r.checkPercent = 100 * check[k] / data[k];
        r.correctable = check[k] / 2 / (check[k] + data[k]);
        r.eccRequested = 0;
        r.severity = SeverityName(p.severity);
        r.payload = PeerCapacity(p.peer);
        r.widthDots = r.heightDots = side;
        r.a4Symbols = SymbolsPerA4(side, side);
        r.a4Bytes = (long long)r.a4Symbols * r.payload;
        for (size_t j = 0; j < readers.size(); ++j) {
            r.reader = readers[j];
            WriteRow(csv, r, p.byReader[j]);
            misreads += p.byReader[j].misread();
        }
    }
    return misreads;
}

} // namespace paper
