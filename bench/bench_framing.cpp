/* AutoFrame on A4 pages at 300 and 600 dpi with one symbol and some text: median time,
 * throughput and the work areas obtained beside the image's own size. Prints only. */
#include "framing/framer.h"
#include "test_page.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using namespace dw::test;

// Times the framer on one made-up page, as 1-bit data when bits is nonzero and as 8-bit grey
// otherwise. Both forms come from the same blurred page, so their figures can be compared. runs
// must be at least 1, since the median needs an entry.
void Measure(int dpi, int bits, int runs) {
    const Symbol s = MakeSymbol(uint16_t(dpi), uint16_t(dpi), 40, 6000, 1);
    // The size scales from 2480 x 3508 pixels at 300 dpi, so 600 dpi gives 4960 x 7016.
    GreyPage page(2480 * dpi / 300, 3508 * dpi / 300, 235);
    PlaceBitmap(page, s.bitmap->bitmap, Placement{{dpi * 1.0, dpi * 4.0}, 0.7}, 30, 235);
    DrawText(page, dpi, dpi, dpi * 6, 12, dpi / 10, 7);
    DrawText(page, dpi, dpi * 7, dpi * 6, 40, dpi / 10, 8);
    Blur(page);
    const BitPage b = ToBits(page);
    const uint8_t *image = bits ? b.bits.data() : page.pixels.data();
    const int stride = bits ? b.bytesPerLine : page.stride;
    const size_t imageBytes = size_t(stride) * size_t(page.height);

    std::vector<double> ms;
    size_t obtained = 0;
    int16_t count = 0;
    for (int i = 0; i < runs; ++i) {
        // A new budget and framer for each run keep work areas from being carried over. The budget
        // is made before the clock starts, while the framer's construction is timed.
        dw::MemoryBudget budget;
        FrameCorners frames[10];
        const auto t0 = std::chrono::steady_clock::now();
        dw::Framer framer(budget);
        framer.Run(image, uint16_t(page.width), uint16_t(page.height), uint16_t(stride), uint16_t(bits ? 1 : 8),
                   frames, &count);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        obtained = framer.Obtained();
    }
    std::sort(ms.begin(), ms.end());
    // After sorting, 15 runs give index 7, the eighth value, with seven on either side.
    const double median = ms[ms.size() / 2], mpix = double(page.width) * page.height / 1e6;
    std::printf("%4d dpi %d-bit %5d x %5d: median %7.1f ms (%d runs), %6.1f Mpixel/s, %d candidate(s); "
                "work areas %6.1f MB beside the image's %6.1f MB (%.2f bytes per pixel)\n",
                dpi, bits ? 1 : 8, page.width, page.height, median, runs, mpix / (median / 1000), count,
                obtained / 1e6, imageBytes / 1e6, double(obtained) / (mpix * 1e6));
}

} // namespace

int main() {
    Measure(300, 0, 15);
    Measure(300, 1, 15);
    Measure(600, 0, 7);
    Measure(600, 1, 7);
}
