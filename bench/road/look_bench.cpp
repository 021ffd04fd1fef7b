/* The page look's cost beside a whole read: LookAtPage alone and ReadDotweave on the A4
 * symbol page, a 1 KB symbol on A4 and the same cut out, and pages without a symbol, with what
 * the look decided. The ratios the read road is judged by: the 1 KB page over its cut-out and
 * each page without a symbol over the A4 symbol page. Prints; asserts nothing. */
#include "bench/page/pages.h"
#include "dotweave/reader.h"
#include "reader/page_look.h"
#include "support/page_request.h"
#include "tests/reader/plain_pages.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// A page with the label it gets in the table and in the ratios.
struct Named {
    std::string name;
    dw::PageImage page;
};

// `runs` must be at least 1, or there is no time to pick; main sees to that. An even count takes
// the upper of the two middle times: of 28 looks, the 15th shortest.
double MedianMs(int runs, const std::function<void()> &work) {
    std::vector<double> times;
    for (int k = 0; k < runs; ++k) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Copies the pixels, so the result does not depend on the plain page, which is a temporary in
// main.
dw::PageImage FromPlain(const dw::test::PlainPage &p) {
    dw::PageImage out;
    out.width = int(p.width), out.height = int(p.height), out.bytesPerLine = int(p.bytesPerLine);
    out.bitsPerPixel = int(p.bitsPerPixel);
    out.pixels = p.pixels;
    return out;
}

// The times are medians, while `look` and `result` are whatever the last run left.
struct Row {
    double lookMs = 0, readMs = 0;
    dw::PageLook look;
    int32_t result = 0;
};

// The view only points into p's pixels, so it must not outlive the page.
Row Measure(const dw::PageImage &p, int runs) {
    const dw::PageView view{p.pixels.data(), uint32_t(p.bytesPerLine), uint32_t(p.width), uint32_t(p.height),
                            uint32_t(p.bitsPerPixel)};
    Row r;
    // Four looks are timed for each read, 28 against 7 by default.
    r.lookMs = MedianMs(4 * runs, [&] { r.look = dw::LookAtPage(view); });
    std::vector<uint8_t> output(64 * 1024);
    r.readMs = MedianMs(runs, [&] {
        // The request is built anew for each read, so nothing a read writes into it reaches the
        // next; building it counts in the time.
        ReadParams q = dw::RequestForPage(p, output.data(), uint32_t(output.size()));
        r.result = ReadDotweave(&q);
    });
    return r;
}

} // namespace

int main(int argc, char **argv) {
    int runs = 7;
    // A value that is not a number, or is below 1, becomes 1 run. Any other form of arguments is
    // passed over and the 7 runs stand.
    if (argc == 3 && std::strcmp(argv[1], "--runs") == 0) runs = std::max(1, std::atoi(argv[2]));
    page::Pages pages;
    std::string error;
    if (!page::BuildPages(&pages, &error)) {
        std::fprintf(stderr, "look_bench: %s\n", error.c_str());
        return 1;
    }
    // The order matters: the ratios at the end take these three pages by index, 0 to 2.
    std::vector<Named> all = {{"A4 symbol, 300 dpi", pages.large300},
                              {"1 KB on A4, 300 dpi", pages.small300},
                              {"1 KB cut out", pages.smallCropped}};
    const char *names[] = {"blank", "text", "photograph", "noise"};
    const dw::test::PlainKind kinds[] = {dw::test::PlainKind::Blank, dw::test::PlainKind::Text,
                                         dw::test::PlainKind::Photo, dw::test::PlainKind::Noise};
    // 2480 x 3508 pixels is A4 (210 x 297 mm) at 300 dpi.
    for (int k = 0; k < 4; ++k)
        all.push_back({std::string(names[k]) + ", A4 300 dpi", FromPlain(dw::test::MakePlainPage(kinds[k], 2480, 3508))});
    std::printf("Medians of %d looks and %d reads.\n\n", 4 * runs, runs);
    std::printf("| page | look ms | read ms | look share | result | texture tiles | pitch (tenths) |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    std::vector<Row> rows;
    for (const Named &n : all) {
        // Each page is measured and printed before the next, and `rows` keeps the order of `all`,
        // which the ratios rely on.
        rows.push_back(Measure(n.page, runs));
        const Row &r = rows.back();
        std::printf("| %s | %.2f | %.1f | %.0f %% | %d | %d | %d |\n", n.name.c_str(), r.lookMs, r.readMs,
                    100 * r.lookMs / r.readMs, r.result, r.look.cellTiles, r.look.pitchTenths);
    }
    std::printf("\n- 1 KB on A4 over the same cut out: %.2f\n", rows[1].readMs / rows[2].readMs);
    // Starts at 3 to skip the symbol pages, then sets each plain page's read time against the A4
    // symbol's.
    for (size_t k = 3; k < rows.size(); ++k)
        std::printf("- %s over the A4 symbol page: %.2f\n", all[k].name.c_str(), rows[k].readMs / rows[0].readMs);
    return 0;
}
