/* The frame search on a reduced copy of the page beside the search of the page itself, on
 * made A4 pages (symbols of several sizes, turned, 300 and 600 dpi, grey and 1-bit, text
 * beside them): median times, the largest distance between the two searches' corners and
 * each one's distance from the true frame. Prints only.
 *   bench_reduced_search [--runs N]   N runs per figure (default 5) */
#include "framing/framer.h"
#include "test_page.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

using namespace dw::test;

// Time is the median over the runs; count, reduction and corners are those the last run left,
// since each run writes over them.
struct Search {
    double ms = 0;
    int16_t count = 0;
    int reduction = 0;
    FrameCorners frames[10] = {};
};

// Measure passes reduction 1 for the search of the page itself and 0 for the reduced one. A new
// Framer serves each run, so no state carries over, and it is built before the clock starts, so
// its construction is not timed.
Search Locate(const uint8_t *image, const GreyPage &page, int stride, bool bits, int reduction, int runs) {
    std::vector<double> ms;
    Search s;
    for (int i = 0; i < runs; ++i) {
        dw::Framer framer;
        framer.FirstReduction(reduction);
        const auto t0 = std::chrono::steady_clock::now();
        framer.Run(image, uint16_t(page.width), uint16_t(page.height), uint16_t(stride), uint16_t(bits ? 1 : 8),
                   s.frames, &s.count);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        s.reduction = framer.Reduction();
    }
    std::sort(ms.begin(), ms.end());
    // Five runs give the third smallest time; an even number gives the upper of the two middle
    // ones. runs must be at least 1, which main ensures.
    s.ms = ms[ms.size() / 2];
    return s;
}

double CornerDistance(const FrameCorners &a, const FrameCorners &b) {
    const int32_t pa[8] = {a.x0, a.y0, a.x1, a.y1, a.x2, a.y2, a.x3, a.y3};
    const int32_t pb[8] = {b.x0, b.y0, b.x1, b.y1, b.x2, b.y2, b.x3, b.y3};
    double worst = 0;
    // Corner i is compared with corner i, so the same frame with its corners listed from another
    // start would show as far apart. Offsets of 3 and 4 px give 5.
    for (int i = 0; i < 8; i += 2) worst = std::max(worst, std::hypot(pa[i] - pb[i], pa[i + 1] - pb[i + 1]));
    return worst;
}

struct Case {
    int dpi;
    uint16_t chars;
    uint32_t payload;
    double angle;
    bool bits;
};

void Measure(const Case &c, int runs) {
    const dw::test::Symbol s = MakeSymbol(uint16_t(c.dpi), uint16_t(c.dpi), c.chars, c.payload, 1);
    GreyPage page(2480 * c.dpi / 300, 3508 * c.dpi / 300, 235);
    // In pixels that grow with the resolution, so the symbol keeps its place on the paper: 300 and
    // 1200 at 300 dpi, 600 and 2400 at 600.
    const Placement where{{c.dpi * 1.0, c.dpi * 4.0}, c.angle};
    PlaceBitmap(page, s.bitmap->bitmap, where, 30, 235);
    DrawText(page, c.dpi, c.dpi, c.dpi * 6, 8, c.dpi / 10, 7);
    Blur(page);
    // Made from the page after the blur, so the grey and 1-bit cases differ in depth alone.
    const BitPage b = ToBits(page);
    const uint8_t *image = c.bits ? b.bits.data() : page.pixels.data();
    const int stride = c.bits ? b.bytesPerLine : page.stride;
    const Search full = Locate(image, page, stride, c.bits, 1, runs);
    const Search reduced = Locate(image, page, stride, c.bits, 0, runs);
    const auto truth = TrueCorners(s.bitmap->bitmap, where);
    std::printf("| %d | %d x %d | %.1f | %s | %d | %.2f | %.2f | %.2f | %d | %d | ", c.dpi, s.bitmap->bitmap.width,
                s.bitmap->bitmap.height, c.angle, c.bits ? "1-bit" : "grey", reduced.reduction, full.ms, reduced.ms,
                full.ms / reduced.ms, full.count, reduced.count);
    // Distances need a frame from both searches, and the first of each is taken; dashes keep the
    // row's columns otherwise.
    if (full.count > 0 && reduced.count > 0)
        std::printf("%.1f | %.1f | %.1f |\n", CornerDistance(full.frames[0], reduced.frames[0]),
                    CornerError(full.frames[0], truth), CornerError(reduced.frames[0], truth));
    else
        std::printf("- | - | - |\n");
}

} // namespace

int main(int argc, char **argv) {
    // Other arguments leave 5 runs; a number that atoi reads as 0 or less becomes 1.
    const int runs = argc == 3 && std::strcmp(argv[1], "--runs") == 0 ? std::max(1, std::atoi(argv[2])) : 5;
    std::printf("| dpi | symbol px | angle | depth | reduction used | page ms | reduced ms | x faster | page found | "
                "reduced found | corners apart px | page off truth px | reduced off truth px |\n"
                "|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    const Case cases[] = {
        {300, 16, 1024, 0, false},  {300, 16, 1024, 0.7, false}, {300, 16, 1024, 5, false},
        {300, 16, 1024, 0.7, true}, {300, 8, 100, 0.7, false},   {300, 40, 6000, 0.7, false},
        {300, 40, 6000, 30, false}, {300, 64, 20000, 1.5, false}, {300, 64, 20000, 1.5, true},
        {600, 16, 1024, 0.7, false}, {600, 40, 6000, 3, false},  {600, 40, 6000, 3, true},
    };
    // The try is inside the loop, so a case that throws prints its message and the next ones still
    // run.
    for (const Case &c : cases) try {
            Measure(c, runs);
        } catch (const std::exception &e) {
            std::printf("| %d | %u chars, %u B: %s |\n", c.dpi, c.chars, c.payload, e.what());
        }
}
