/* The page benchmark: ReadDotweave and ZXing-C++ in one process on A4 pages built with the writer,
 * qrencode and the print-scan channel, beside one threshold pass over the page; then the dotweave
 * command on the same page in several file formats. Prints markdown tables of medians; asserts
 * nothing, but exits 1 when a read claims success with other bytes.
 *   page_bench [--runs N]   N runs per figure (default 5)
 *   page_bench --smoke      one run on small pages; exits 1 unless every read is exact
 *   page_bench --dump DIR   writes the pages as PNG files into DIR and measures nothing */

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "bench/page/command_run.h"
#include "bench/page/pages.h"
#include "bench/page/peak_rss.h"
#include "bench/page/readers.h"
#include "bench/page/temp_folder.h"
#include "bench/page/timing.h"

namespace {

using page::Pages;

// page and floorPage point into the Pages object and read captures it by reference, so that object
// must outlive the rows.
struct Row {
    const char *name;
    const dw::PageImage *page;
    size_t payloadBytes;
    std::function<page::ReadOutcome()> read;
    const dw::PageImage *floorPage; /* the grey page whose threshold pass is the floor; null for none */
};

struct Measured {
    page::ReadOutcome outcome;
    double seconds = 0;
    double floorSeconds = 0; /* 0 without a grey page */
    page::PeakRss peak;
};

// Counts one byte a pixel whatever the page's depth, so 1-bit and grey pages share a measure: 2480
// x 3508 gives 8.7.
double PageMb(const dw::PageImage &p) { return double(p.width) * double(p.height) / 1e6; }

// For QR pages the result is shown as a number of codes out of those expected, as in 8 of 8 exact.
// For the others it is the reader's result code, printed unless the bytes are exact.
std::string Describe(const page::ReadOutcome &o, bool qr, size_t expected) {
    if (qr) return std::to_string(o.result) + " of " + std::to_string(expected) + (o.exact ? " exact" : "");
    if (o.exact) return "exact";
    return (o.wrong ? "WRONG BYTES " : "fails ") + std::to_string(o.result);
}

// Returns 2 when a page cannot be built or saved, 1 when an in-process read gave wrong bytes, and
// 0 otherwise; a read that merely fails shows in the table and leaves the exit code alone.
int Full(int runs) {
    Pages p;
    std::string error;
    if (!page::BuildPages(&p, &error)) {
        std::fprintf(stderr, "page_bench: %s\n", error.c_str());
        return 2;
    }
    // ReadQr takes the expected payloads as one list. Their summed size is the byte count of the
    // QR row, so its time is spread over all the codes on the page.
    std::vector<std::vector<uint8_t>> qrPayloads;
    size_t qrBytes = 0;
    for (const auto &q : p.qr) qrPayloads.push_back(q.payload), qrBytes += q.payload.size();
    const auto &large = p.large.payload, &small = p.small.payload;

    const std::vector<Row> rows = {
        {"ours, A4 300 dpi grey", &p.large300, large.size(), [&] { return page::ReadOurs(p.large300, large); },
         &p.large300},
        {"ours, A4 300 dpi 1-bit", &p.large300OneBit, large.size(),
         [&] { return page::ReadOurs(p.large300OneBit, large); }, nullptr},
        {"ours, A4 600 dpi grey", &p.large600, large.size(), [&] { return page::ReadOurs(p.large600, large); },
         &p.large600},
        {"ours, 1 KB on A4 300 dpi", &p.small300, small.size(), [&] { return page::ReadOurs(p.small300, small); },
         &p.small300},
        {"ours, 1 KB cropped", &p.smallCropped, small.size(), [&] { return page::ReadOurs(p.smallCropped, small); },
         &p.smallCropped},
        {"ZXing-C++, 8 QR 40-L on A4 300 dpi", &p.qr300, qrBytes, [&] { return page::ReadQr(p.qr300, qrPayloads); },
         &p.qr300},
    };

    // Must keep the order of rows: these numbers index both rows and m, choose the QR wording in
    // the table and pick the terms of the ratios.
    enum { kLarge300, kLarge300OneBit, kLarge600, kSmallA4, kSmallCropped, kQr }; /* the rows above */
    std::vector<Measured> m(rows.size());
    bool wrong = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        m[i].outcome = rows[i].read(); /* also warms the caches and the allocator */
        m[i].seconds = page::MedianSeconds(runs, rows[i].read);
        // One more read, apart from the timed ones, in a process of its own, so that the peaks of
        // earlier rows do not hide this one's.
        m[i].peak = page::MeasureInChild(rows[i].read);
        /* a pass of a millisecond or two: more runs keep its median steady */
        if (rows[i].floorPage)
            m[i].floorSeconds = page::MedianSeconds(std::max(runs, 21),
                                                    [&] { page::ThresholdIntoFreshBuffer(*rows[i].floorPage); });
        // Comes from the first, untimed read of each row.
        wrong = wrong || m[i].outcome.wrong;
    }
    // The yardstick of the x ZXing column: the QR row shows 1.00 there, and a value below 1 means
    // less time per byte than ZXing.
    const double zxingPerByte = m[kQr].seconds / double(rows[kQr].payloadBytes);

    std::printf("Symbol: %u characters x %u lines, %zu bytes (writer at 600 dpi print, 300 dpi scan, level 20); "
                "1 KB symbol %u x %u; QR 40-L %d dots a module. Medium channel severity, seed 1.\n\n",
                p.large.params.charsPerLine, p.large.params.lines, large.size(), p.small.params.charsPerLine,
                p.small.params.lines, page::kQrModuleDots);
    std::printf("In process, median of %d runs on %u hardware threads:\n\n", runs,
                std::thread::hardware_concurrency());
    std::printf(
        "| case | page (px) | payload B | read | time ms | ns per payload B | x ZXing per B | floor ms | x floor | "
        "extra peak MB | x 8-bit page |\n|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row &r = rows[i];
        const double perByte = m[i].seconds / double(r.payloadBytes);
        std::string floorMs = "-", overFloor = "-";
        // 0 marks a row without a grey page, whose two floor columns keep their dashes.
        if (m[i].floorSeconds > 0) {
            char b[64];
            std::snprintf(b, sizeof b, "%.2f", m[i].floorSeconds * 1e3), floorMs = b;
            std::snprintf(b, sizeof b, "%.0f", m[i].seconds / m[i].floorSeconds), overFloor = b;
        }
        std::string peak = "n/a", overPage = "n/a";
        if (m[i].peak.measured) {
            char b[64];
            // The two figures use different units. The first is in units of 1024 KB, the second in
            // millions of bytes to match PageMb: 17,000 KB prints as 16.6, and as 17.4 / 8.7 = 2.0
            // pages for A4 at 300 dpi.
            std::snprintf(b, sizeof b, "%.1f", double(m[i].peak.extraKb) / 1024), peak = b;
            std::snprintf(b, sizeof b, "%.1f", double(m[i].peak.extraKb) * 1024 / 1e6 / PageMb(*r.page)),
                overPage = b;
        }
        std::printf("| %s | %d x %d | %zu | %s | %.1f | %.0f | %.2f | %s | %s | %s | %s |\n", r.name, r.page->width,
                    r.page->height, r.payloadBytes, Describe(m[i].outcome, i == kQr, qrPayloads.size()).c_str(),
                    m[i].seconds * 1e3, perByte * 1e9, perByte / zxingPerByte, floorMs.c_str(), overFloor.c_str(),
                    peak.c_str(), overPage.c_str());
    }
    std::vector<uint8_t> reused;
    // An untimed pass writes the buffer once, so that the timed ones find its memory already in
    // place and leave out the cost of first touching it.
    page::ThresholdInto(p.large300, &reused);
    const double preallocated = page::MedianSeconds(std::max(runs, 21),
                                                    [&] { page::ThresholdInto(p.large300, &reused); });
    std::printf(
        "\nThe floor is one pass comparing each grey pixel with 128 into a newly allocated buffer of the page's "
        "size (median of %d runs); into a buffer written before it takes %.2f ms on the 300 dpi page. Extra peak "
        "is the resident high-water mark of one read in a child process above what the child held after the "
        "fork, its free heap returned to the system (malloc_trim) and VmHWM reset through /proc/self/clear_refs; "
        "as a multiple of the page's pixel count (its bytes as an 8-bit image).\n\n",
        std::max(runs, 21), preallocated * 1e3);
    // The first ratio is above 1 when ours is faster: 200 ns a byte for ZXing against 100 for ours
    // gives 2.00. The other three divide the times of whole reads.
    std::printf(
        "Ratios of this run: ZXing's time per payload byte over ours %.2f; ours over the floor %.1f; the 600 dpi "
        "read over the 300 dpi one %.2f; 1 KB on A4 over the same symbol cropped %.2f.\n\n",
        zxingPerByte / (m[kLarge300].seconds / double(rows[kLarge300].payloadBytes)),
        m[kLarge300].seconds / m[kLarge300].floorSeconds, m[kLarge600].seconds / m[kLarge300].seconds,
        m[kSmallA4].seconds / m[kSmallCropped].seconds);

    // Holds the page files and also the command's output, which RunDecode names payload and
    // removes before each run, so no page file may have that name.
    const page::TempFolder folder;
    struct File {
        const char *name, *file;
        const dw::PageImage *page;
        // The row whose read of the same page divides the command's wall time; what exceeds 1 is
        // the cost of the process, the file loading and the output.
        size_t inProcessRow;
    };
    const std::vector<File> files = {
        {"PNG grey", "page.png", &p.large300, kLarge300},
        {"TIFF G4 (1-bit)", "page-g4.tif", &p.large300OneBit, kLarge300OneBit},
        {"TIFF grey (LZW)", "page-grey.tif", &p.large300, kLarge300},
        {"JPEG (quality 90)", "page.jpg", &p.large300, kLarge300},
        {"PNM (PGM)", "page.pgm", &p.large300, kLarge300},
        {"PNG grey, 600 dpi", "page-600.png", &p.large600, kLarge600},
    };
    std::printf("`dotweave decode FILE --raw -o OUT` on the large symbol's page, median of %d runs (wall time and "
                "peak RSS from wait4, the command forked by a small launcher so that its peak holds only its "
                "own pages):\n\n",
                runs);
    std::printf(
        "| file | bytes | read | wall ms | x in-process read | peak MB | x 8-bit page |\n|---|---|---|---|---|---|---|\n");
    for (const File &f : files) {
        const std::string path = folder.path() + "/" + f.file;
        if (!dw::SavePageImage(path, *f.page, &error)) {
            std::fprintf(stderr, "page_bench: %s\n", error.c_str());
            return 2;
        }
        // All the files show the large symbol, so one expected payload serves them all.
        const page::CommandFigures c = page::RunDecode(DOTWEAVE_TOOL, path, folder.path(), large, runs);
        // exact covers all the runs while the exit code is the last run's, so a command that ended
        // well but wrote other bytes shows as exit 0.
        const std::string read = c.exact ? "exact" : "exit " + std::to_string(c.exitCode);
        const long fileBytes = long(std::filesystem::file_size(path));
        const double pageMb = double(f.page->width) * double(f.page->height) / 1e6;
        std::printf("| %s | %ld | %s | %.0f | %.2f | %.0f | %.1f |\n", f.name, fileBytes, read.c_str(),
                    c.seconds * 1e3, c.seconds / m[f.inProcessRow].seconds, double(c.peakKb) / 1024,
                    double(c.peakKb) * 1024 / 1e6 / pageMb);
    }
    return wrong ? 1 : 0;
}

// Uses the same BuildPages as the full benchmark, so the files show the pages it measures. The
// first failed save ends it with 2 and leaves the files written before it.
int Dump(const std::string &folder) {
    Pages p;
    std::string error;
    if (!page::BuildPages(&p, &error)) {
        std::fprintf(stderr, "page_bench: %s\n", error.c_str());
        return 2;
    }
    const std::pair<const char *, const dw::PageImage *> pages[] = {
        {"large-300.png", &p.large300}, {"large-300-1bit.png", &p.large300OneBit}, {"large-600.png", &p.large600},
        {"small-300.png", &p.small300}, {"small-cropped.png", &p.smallCropped},    {"qr-300.png", &p.qr300}};
    for (const auto &[name, image] : pages)
        if (!dw::SavePageImage(folder + "/" + name, *image, &error)) {
            std::fprintf(stderr, "page_bench: %s\n", error.c_str());
            return 2;
        }
    return 0;
}

// Returns 0 when both readers, the save and the command all succeed with exact payloads, 1 when
// one of them does not, and 2 when the pages cannot be built.
int Smoke() {
    Pages p;
    std::string error;
    if (!page::BuildSmokePages(&p, &error)) {
        std::fprintf(stderr, "page_bench: %s\n", error.c_str());
        return 2;
    }
    const page::ReadOutcome ours = page::ReadOurs(p.small300, p.small.payload);
    // The page's expected codes are a list of one here, the first code's payload.
    const page::ReadOutcome qr = page::ReadQr(p.qr300, {p.qr[0].payload});
    const page::TempFolder folder;
    const std::string png = folder.path() + "/page.png";
    // A failed save does not return early: the summary line is still printed, with the command as
    // failing, and the exit code is 1.
    const bool saved = dw::SavePageImage(png, p.small300, &error);
    const page::CommandFigures c = page::RunDecode(DOTWEAVE_TOOL, png, folder.path(), p.small.payload, 1);
    std::printf("ours %s (%d), ZXing %s (%d), command %s (exit %d)\n", ours.exact ? "exact" : "fails", ours.result,
                qr.exact ? "exact" : "fails", qr.result, saved && c.exact ? "exact" : "fails", c.exitCode);
    return ours.exact && qr.exact && saved && c.exact ? 0 : 1;
}

} // namespace

// Arguments act in order. --smoke and --dump start at once and ignore what follows, and an earlier
// --runs has no effect on them. A --runs without a positive number, or a --dump without a folder,
// falls through to the usage line and exit code 2.
int main(int argc, char **argv) {
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--smoke") == 0) return Smoke();
        if (std::strcmp(argv[i], "--dump") == 0 && i + 1 < argc) return Dump(argv[i + 1]);
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc && std::atoi(argv[i + 1]) > 0) {
            runs = std::atoi(argv[++i]);
            continue;
        }
        std::fprintf(stderr, "usage: page_bench [--runs N] | --smoke | --dump DIR\n");
        return 2;
    }
    return Full(runs);
}
