/* `dotweave decode` on images at the size limit and on pages without a symbol, and on a
 * decompression bomb it refuses: median wall time and peak resident memory of the whole
 * command over a few runs. The pages are PNGs of repeated rows, written to a temporary
 * folder. Prints figures; asserts nothing. */
#include "imaging/image_limits.h"
#include "tests/support/temp_dir.h"
#include "tests/imaging/png_file.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// RunDecode fills one of these for each run. An exitCode of 127 means the child could not redirect
// stderr or start the tool, and -1 means a signal ended it.
struct Figures {
    double seconds;
    // Linux reports ru_maxrss in kilobytes, so main divides by 1024 to print megabytes.
    long peakKb;
    int exitCode;
};

/* One run of the command in its own process: wall time, its peak RSS, its exit code. */
Figures RunDecode(const std::string &image, const std::string &folder) {
    // The clock starts before fork, so process creation and program loading count towards the
    // time.
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        // A refusal message from the tool would otherwise land among the table rows. The child
        // leaves through _exit, which does not flush the stdio buffer it inherited, so pending
        // table text is not printed twice.
        if (!std::freopen("/dev/null", "w", stderr)) _exit(127);
        execl(DOTWEAVE_TOOL, "dotweave", "decode", image.c_str(), "-o", folder.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 returns the usage of this one child. getrusage with RUSAGE_CHILDREN would give the
    // largest peak of all children so far, and a small page after a large one would show the wrong
    // figure.
    wait4(child, &status, 0, &usage);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {seconds, usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// Sorts its own copy and takes the middle element, the second smallest of three runs. The vector
// must not be empty.
template <typename T>
T Median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The fixed seed gives the same row in each run of the benchmark. Repeated down the page, a random
// row becomes vertical stripes.
std::vector<uint8_t> Stripes(size_t bytes, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> row(bytes);
    for (auto &b : row) b = uint8_t(rng());
    return row;
}

} // namespace

int main() {
    const std::string folder = dw::test::MakeTempDir("dotweave-bench-limits");
    // The conversion drops the fraction, so square times square stays within the pixel limit.
    const uint32_t square = uint32_t(std::sqrt(double(dw::kMaxImagePixels)));
    const uint32_t wideHeight = uint32_t(dw::kMaxImagePixels / dw::kMaxImageSide);
    // Each row holds one packed line of the image. At 1 bit per pixel that is the width divided by
    // 8, rounded up: 20000 pixels take 2500 bytes.
    const struct {
        const char *what;
        uint32_t width, height;
        int depth;
        std::vector<uint8_t> row;
    } cases[] = {
        {"white grey page, 600 dpi US Letter", 5100, 6600, 8, std::vector<uint8_t>(5100, 0xFF)},
        {"white grey page at the pixel limit", square, square, 8, std::vector<uint8_t>(square, 0xFF)},
        {"white 1-bit page at the pixel limit", square, square, 1, std::vector<uint8_t>((square + 7) / 8, 0xFF)},
        {"grey noise stripes at the pixel limit", square, square, 8, Stripes(square, 1)},
        {"1-bit noise stripes at the pixel limit", square, square, 1, Stripes((square + 7) / 8, 2)},
        {"grey page 65535 wide at the pixel limit", dw::kMaxImageSide, wideHeight, 8,
         std::vector<uint8_t>(dw::kMaxImageSide, 0xFF)},
        {"1-bit bomb of 20000 x 20000 (refused)", 20000, 20000, 1, std::vector<uint8_t>(2500, 0xFF)},
    };
    const int runs = 3;
    std::printf("%-44s %13s %9s %9s %5s\n", "page", "pixels", "median s", "peak MB", "exit");
    for (const auto &c : cases) {
        const std::string image = folder + "/page.png";
        const auto png = dw::test::UniformPng(c.width, c.height, c.depth, 0, c.row);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the first child opens it.
        std::ofstream(image, std::ios::binary)
            .write(reinterpret_cast<const char *>(png.data()), std::streamsize(png.size()));
        std::vector<double> seconds;
        std::vector<long> peaks;
        int exitCode = 0;
        for (int i = 0; i < runs; ++i) {
            const Figures f = RunDecode(image, folder);
            seconds.push_back(f.seconds);
            peaks.push_back(f.peakKb);
            exitCode = f.exitCode;
        }
        // The width is widened before the multiplication, so the product is formed in 64 bits.
        std::printf("%-44s %13llu %9.2f %9.0f %5d\n", c.what, static_cast<unsigned long long>(c.width) * c.height,
                    Median(seconds), double(Median(peaks)) / 1024.0, exitCode);
        std::fflush(stdout);
    }
    std::system(("rm -rf '" + folder + "'").c_str());
    return 0;
}
