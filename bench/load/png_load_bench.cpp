/* Loading page images in process: the median wall time of LoadPageImage over seven runs for
 * each file named on the command line (the files of `page_bench --dump`, say), after one
 * run that warms the page cache. Prints figures; asserts nothing. */
#include "imaging/page_image.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char **argv) {
    constexpr int kRuns = 7;
    if (argc < 2) return std::fprintf(stderr, "usage: png_load_bench IMAGE...\n"), 2;
    std::printf("%-28s %12s %8s %10s\n", "file", "pixels", "bits", "median ms");
    for (int f = 1; f < argc; ++f) {
        std::vector<double> ms;
        dw::PageImage page;
        std::string error;
        for (int run = 0; run <= kRuns; ++run) {
            const auto start = std::chrono::steady_clock::now();
            const bool loaded = dw::LoadPageImage(argv[f], &page, &error);
            const auto stop = std::chrono::steady_clock::now();
            if (!loaded) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
            if (run > 0) ms.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
        }
        std::sort(ms.begin(), ms.end());
        const std::string name = argv[f];
        std::printf("%-28s %5d x %-5d %8d %10.1f\n", name.substr(name.find_last_of('/') + 1).c_str(), page.width,
                    page.height, page.bitsPerPixel, ms[ms.size() / 2]);
    }
    return 0;
}
