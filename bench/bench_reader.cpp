/* ReadDotweave on an A4 page carrying the largest symbol that fits, 8-bit through the medium
 * print-scan channel, at 300 and at 600 dpi (and at 400 dpi, whose characters need no
 * enlargement): median read time, payload bytes per second and
 * peak heap during the read, beside one plain pass over the page (threshold into a copy). */
#include "channel/channel.h"
#include "dotweave/framing.h"
#include "dotweave/reader.h"
#include "dotweave/writer.h"
#include "support/owned_bitmap.h"
#include "support/test_symbol.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

/* Heap accounting for the peak: every C++ allocation of the process (the libraries allocate
 * through operator new) counted by its usable size. */
namespace {
// Atomic because any thread may allocate. liveBytes is the current total, and Run resets peakBytes
// before each timed read.
std::atomic<size_t> liveBytes{0}, peakBytes{0};
void *Count(void *p) {
    if (!p) return p;
    // The sum includes this thread's own block, so each allocation tests a total that really
    // occurred.
    const size_t now = liveBytes += malloc_usable_size(p);
    size_t peak = peakBytes.load();
    // A failed exchange reloads peak with the value another thread stored. The loop ends once this
    // thread's total is recorded or a value at least as high is already there.
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {}
    return p;
}
// The size has to be asked for before free, since the block may not be touched afterwards. It is
// the same usable size that Count added, so the two cancel exactly.
void Uncount(void *p) {
    if (p) liveBytes -= malloc_usable_size(p);
    std::free(p);
}
} // namespace

void *operator new(size_t n) {
    // malloc(0) may return null, which would look like a failure here, while operator new must
    // return a real pointer for a size of zero.
    if (void *p = Count(std::malloc(n ? n : 1))) return p;
    throw std::bad_alloc();
}
void *operator new[](size_t n) { return operator new(n); }
void *operator new(size_t n, const std::nothrow_t &) noexcept { return Count(std::malloc(n ? n : 1)); }
void *operator new[](size_t n, const std::nothrow_t &) noexcept { return Count(std::malloc(n ? n : 1)); }
void operator delete(void *p) noexcept { Uncount(p); }
void operator delete[](void *p) noexcept { Uncount(p); }
// The size the compiler passes is ignored: it is the requested size, which can be smaller than the
// usable size that was counted.
void operator delete(void *p, size_t) noexcept { Uncount(p); }
void operator delete[](void *p, size_t) noexcept { Uncount(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { Uncount(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { Uncount(p); }

namespace {

using Clock = std::chrono::steady_clock;

// Averages the two middle values for an even number of runs, which the command line can ask for.
// The vector must not be empty.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

template <typename F>
double Seconds(F &&f) {
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The symbol is designed for scan, while the simulated scanner works at scanned. In the third
// configuration these are 300 and 400, so the cells come out 4 pixels wide instead of 3.
struct Config {
    const char *name;
    uint16_t print, scan; /* for the writer */
    uint16_t scanned;     /* the page's resolution */
    int runs;
};

/* The largest symbol of at most 6.7 x 10 inches (an A4 page with its margins). */
bool LargestSymbol(const Config &c, dw::test::Symbol *symbol) {
    dw::test::SymbolSpec spec;
    spec.scan = c.scan;
    spec.printX = spec.printY = c.print;
    spec.width = 670;
    spec.height = 1000;
    spec.flags = DW_FLAG_HEIGHT_FIXED;
    spec.level = 20;
    spec.seed = 7;
    // These fields repeat those of spec, because GetDataLength has to answer for the very symbol
    // that MakeSymbol then builds. Change both together.
    GridParams p{};
    p.scanResolution = spec.scan;
    p.printResolutionX = p.printResolutionY = spec.printX;
    p.requestedWidth = spec.width;
    p.requestedHeight = spec.height;
    p.minEccLevel = spec.level;
    int32_t maxLength = 0;
    GetDataLength(&p, &maxLength);
    spec.length = uint32_t(maxLength + 40);
    return dw::test::MakeSymbol(spec, symbol);
}

dw::PageImage OnA4(const dw::PageImage &scan, uint32_t dpi, int paper) {
    // The copy keeps the scan's other fields; size, stride and pixels are replaced below.
    dw::PageImage a4 = scan;
    // A4 is about 2481 x 3507 pixels at 300 dpi. Taking the larger value means a scan that came
    // out slightly bigger is not cropped and the row copies stay inside the buffer.
    a4.width = std::max<int32_t>(scan.width, int32_t(8.27 * dpi));
    a4.height = std::max<int32_t>(scan.height, int32_t(11.69 * dpi));
    a4.bytesPerLine = a4.width;
    a4.pixels.assign(size_t(a4.width) * size_t(a4.height), uint8_t(paper));
    // The scan goes into the top left corner, row by row because the two strides can differ. What
    // remains to the right and below keeps the paper level.
    for (int32_t y = 0; y < scan.height; ++y)
        std::memcpy(&a4.pixels[size_t(y) * size_t(a4.width)], &scan.pixels[size_t(y) * size_t(scan.bytesPerLine)],
                    size_t(scan.width));
    return a4;
}

void Run(const Config &c) {
    dw::test::Symbol symbol;
    if (!LargestSymbol(c, &symbol)) {
        std::printf("%s: the writer refused the symbol\n", c.name);
        return;
    }
    // The margin is the smaller of the two leftovers, so neither direction outgrows the sheet. A
    // symbol of 6.7 x 10 inches leaves 0.785 at the sides and 0.845 above and below; 0.785 is
    // used, and OnA4 fills in the missing strip of height.
    dw::channel::ChannelOptions o;
    o.severity = dw::channel::Severity::Medium;
    o.printDpi = c.print;
    o.scanDpi = c.scanned;
    /* margins that make the page A4, 8.27 x 11.69 inches */
    o.marginInches = std::min((8.27 - symbol.bitmap->bitmap.width / double(c.print)) / 2,
                              (11.69 - symbol.bitmap->bitmap.height / double(c.print)) / 2);
    o.text = false;
    dw::channel::ChannelResult scan;
    std::string error;
    if (!dw::channel::PrintAndScan(symbol.bitmap->bitmap, o, &scan, &error)) {
        std::printf("%s: %s\n", c.name, error.c_str());
        return;
    }
    /* the channel's margins are even; the rest of the A4 sheet is bare paper */
    const dw::PageImage page = OnA4(scan.page, c.scanned, dw::channel::SeverityTable(o.severity).paperLevel);
    const size_t imageBytes = size_t(page.bytesPerLine) * size_t(page.height);

    // Allocated before the timing starts, so the baseline measures the loop over the pixels and
    // not the allocation.
    std::vector<uint8_t> copy(imageBytes);
    std::vector<double> pass, frame, read;
    for (int i = 0; i < c.runs; ++i) {
        pass.push_back(Seconds([&] {
            for (size_t k = 0; k < imageBytes; ++k) copy[k] = page.pixels[k] > 128 ? 255 : 0;
        }));
    }
    FrameCorners candidates[DW_MAX_FRAMES];
    int16_t count = 0;
    // Timed a single time, so this figure is rougher than the medians printed beside it.
    frame.push_back(Seconds(
        [&] { AutoFrame(page.pixels.data(), page.width, page.height, page.bytesPerLine, 8, candidates, &count); }));

    // The buffer has at least DW_MIN_OUTPUT bytes even when the payload is shorter.
    std::vector<uint8_t> output(std::max<size_t>(symbol.payload.size(), DW_MIN_OUTPUT));
    int32_t result = 0;
    size_t peak = 0;
    uint16_t chars = 0;
    bool enlarged = false;
    for (int i = 0; i < c.runs; ++i) {
        // The request is built anew for each run because ReadDotweave writes results into it and
        // may change its width.
        ReadParams r{};
        r.image = page.pixels.data();
        // The request's dimensions are 16-bit. An A4 page at 600 dpi, about 4962 x 7014, fits
        // easily.
        r.bytesPerLine = uint16_t(page.bytesPerLine);
        r.width = uint16_t(page.width);
        r.height = uint16_t(page.height);
        r.bitsPerPixel = 8;
        r.output = output.data();
        r.outputCapacity = uint32_t(output.size());
        // The page, the copy and the output already exist, so they are in before and drop out of
        // the difference. What remains is the extra heap the read itself held at its highest
        // point.
        const size_t before = liveBytes;
        peakBytes = before;
        read.push_back(Seconds([&] { result = ReadDotweave(&r); }));
        peak = std::max(peak, peakBytes - before);
        chars = r.charsPerLine;
        enlarged = r.width != page.width; /* the request describes the enlarged copy */
        // Each run is checked against the payload, and one bad read ends the configuration without
        // figures, so a fast failure cannot pass for a fast read.
        if (result != DW_OK || r.outputLength != symbol.payload.size() ||
            std::memcmp(output.data(), symbol.payload.data(), symbol.payload.size()) != 0) {
            std::printf("%s: read failed with %d\n", c.name, result);
            return;
        }
    }
    const double median = Median(read), plain = Median(pass);
    std::printf("%s: page %d x %d (%.1f MB), symbol %u chars x %u lines, payload %zu bytes\n", c.name, page.width,
                page.height, imageBytes / 1e6, symbol.params.charsPerLine, symbol.params.lines,
                symbol.payload.size());
    std::printf("  read median %.3f s over %d runs (%u chars found, %s), %.0f KB/s of payload\n", median, c.runs,
                chars, enlarged ? "enlarged" : "not enlarged", symbol.payload.size() / median / 1e3);
    // Dividing by the plain pass makes the result less dependent on the machine: a read of 0.020 s
    // beside a pass of 0.004 s prints 5.0.
    std::printf("  plain threshold pass %.4f s: read = %.1f x the pass (target 5 x)\n", plain, median / plain);
    std::printf("  AutoFrame alone %.3f s\n", frame[0]);
    std::printf("  peak heap during the read %.1f MB = %.2f x the image (target 2 x without enlargement)\n",
                peak / 1e6, double(peak) / double(imageBytes));
}

} // namespace

int main(int argc, char **argv) {
    /* bench_reader [page-dpi [runs]]: one configuration and run count, e.g. under a profiler */
    Config configs[] = {{"A4 at 300 dpi (print 600, 3-pixel cells)", 600, 300, 300, 5},
                        {"A4 at 600 dpi (print 1200, 3-pixel cells)", 1200, 600, 600, 3},
                        {"A4 at 400 dpi (print 600 for 300, 4-pixel cells)", 600, 300, 400, 5}};
    // atoi gives 0 for text that is no number, and 0 selects all configurations. A resolution that
    // matches none of them prints nothing.
    const int scanned = argc > 1 ? std::atoi(argv[1]) : 0;
    for (Config &c : configs) {
        if (scanned && c.scanned != scanned) continue;
        // At least one run is forced, because Median cannot work on an empty vector.
        if (argc > 2) c.runs = std::max(1, std::atoi(argv[2]));
        Run(c);
    }
    return 0;
}
