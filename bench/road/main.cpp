/* The read road benchmark: how long ReadDotweave takes, and how much memory it adds, on a
 * symbol scanned at 300, 600 and 1,200 dpi (through the project's channel and through
 * GraphicsMagick) and on pages without a symbol, with the ratios the read strategy is
 * judged by. Prints; asserts nothing. */
#include "bench/page/peak_rss.h"
#include "bench/road/pages.h"
#include "dotweave/reader.h"
#include "support/page_request.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using road::NamedPage;

/* The reads after the first, by their event 116 kind, in order. */
std::string g_road;
// Adds each kind to g_road with a space between: 2 and then 5 give "2 5". Other events are passed
// over. The text is a global, so only one listened read may run at a time.
int32_t Listen(int32_t event, int32_t value, intptr_t) {
    if (event == 116) g_road += (g_road.empty() ? "" : " ") + std::to_string(value);
    return 1;
}

// extraKb stays at -1 when the child's memory could not be measured.
struct Figures {
    double ms = 0;
    long extraKb = -1;
    int32_t result = 0;
    bool exact = false;
    std::string road;
};

// Times `runs` reads in this process, then does one more in a child for the memory. The result,
// `exact` and the road are those of the last timed read; the time is the median.
Figures Measure(const NamedPage &p, int runs) {
    std::vector<uint8_t> output(DW_MIN_OUTPUT, 0);
    Figures f;
    std::vector<double> times;
    for (int k = 0; k < runs; ++k) {
        ReadParams r = dw::RequestForPage(p.page, output.data(), uint32_t(output.size()));
        r.progress = Listen;
        // Cleared for each run, or the road would hold the events of all the runs in a row.
        g_road.clear();
        const auto start = std::chrono::steady_clock::now();
        f.result = ReadDotweave(&r);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        // The length is compared before the bytes, so memcmp runs only when both sides hold
        // payload.size() bytes.
        f.exact = f.result == DW_OK && r.outputLength == p.payload.size() &&
                  std::memcmp(output.data(), p.payload.data(), p.payload.size()) == 0;
        f.road = g_road;
    }
    std::sort(times.begin(), times.end());
    f.ms = times[times.size() / 2];
    // A process's peak memory never falls, so in this process an earlier, larger page would hide
    // what this one needs. The child's read has no listener and does not touch the times.
    const page::PeakRss peak = page::MeasureInChild([&] {
        ReadParams r = dw::RequestForPage(p.page, output.data(), uint32_t(output.size()));
        ReadDotweave(&r);
    });
    if (peak.measured) f.extraKb = peak.extraKb;
    return f;
}

// An empty payload marks a page without a symbol, which shows its result code alone. A symbol page
// whose read reports success but gives other bytes is still marked NOT READ.
void Row(const NamedPage &p, const Figures &f) {
    std::printf("| %s | %u x %u | %d%s | %.1f | %.1f | %s |\n", p.name.c_str(), p.page.width, p.page.height, f.result,
                p.payload.empty() ? ""
                : f.exact         ? ", exact"
                                  : ", NOT READ",
                f.ms, f.extraKb / 1024.0, f.road.empty() ? "-" : f.road.c_str());
}

} // namespace

int main(int argc, char **argv) {
    int runs = 5;
    if (argc == 3 && std::strcmp(argv[1], "--runs") == 0) runs = std::max(1, std::atoi(argv[2]));
    /* two groups, each of its 300 dpi page first: the channel's (its 1,200 dpi page is more
     * than it makes) and GraphicsMagick's */
    std::vector<NamedPage> symbols;
    // For each symbol page, the index of the page it is compared with. With all five built it
    // holds 0, 0, 2, 2, 2.
    std::vector<size_t> group;
    for (const uint32_t dpi : {300u, 600u}) {
        NamedPage p;
        // A page that cannot be made is left out of both vectors, which keeps their indexes in
        // step.
        if (road::ChannelPage(dpi, &p)) symbols.push_back(std::move(p)), group.push_back(0);
    }
    const size_t magick = symbols.size();
    for (const uint32_t dpi : {300u, 600u, 1200u}) {
        NamedPage p;
        // The second argument grows in step with the resolution: 0.75 at 300 dpi, 1.5 at 600 and 3
        // at 1,200.
        if (road::MagickPage(dpi, 1.5 * dpi / 600, &p)) symbols.push_back(std::move(p)), group.push_back(magick);
    }
    std::vector<NamedPage> plain;
    const char *names[] = {"blank", "text", "photograph", "noise"};
    const dw::test::PlainKind kinds[] = {dw::test::PlainKind::Blank, dw::test::PlainKind::Text,
                                         dw::test::PlainKind::Photo, dw::test::PlainKind::Noise};
    for (int k = 0; k < 4; ++k)
        plain.push_back({std::string(names[k]) + ", A4 300 dpi", dw::test::MakePlainPage(kinds[k], 2480, 3508), {}});

    std::printf("Median of %d runs; extra peak: resident high-water mark of one read in a child process.\n\n", runs);
    std::printf("| page | size (px) | result | ms | extra peak MB | reads after the first (event 116 kinds) |\n");
    std::printf("|---|---|---|---|---|---|\n");
    std::vector<Figures> sf, pf;
    // The comma runs the measurement first, so each row is printed as soon as its page is done.
    for (const NamedPage &p : symbols) sf.push_back(Measure(p, runs)), Row(p, sf.back());
    for (const NamedPage &p : plain) pf.push_back(Measure(p, runs)), Row(p, pf.back());
    std::printf("\nRatios of this run:\n");
    // A page that is its own reference is the base of its group and gets no ratio; with all five
    // built, pages 1, 3 and 4 print one.
    for (size_t k = 0; k < sf.size(); ++k)
        if (group[k] != k)
            std::printf("- %s over %s: time %.2f, memory %.2f\n", symbols[k].name.c_str(),
                        symbols[group[k]].name.c_str(), sf[k].ms / sf[group[k]].ms,
                        double(sf[k].extraKb) / double(sf[group[k]].extraKb));
    for (size_t k = 0; k < plain.size(); ++k)
        std::printf("- %s over a full read of the A4 symbol page (channel, 300 dpi): %.2f\n", plain[k].name.c_str(),
                    pf[k].ms / sf[0].ms);
    return 0;
}
