/* `dotweave decode` of one A4 page at 300 dpi, the largest symbol of a 600 dpi print for a
 * 300 dpi scan through the medium channel, stored as PNG, TIFF G4 (the channel's 1-bit
 * scan), TIFF grey (LZW), JPEG and PGM: median wall time and peak resident memory of the
 * whole command over five runs, loading through GraphicsMagick (before) and through the
 * formats' own decoders (after), beside the in-process read of the same page; and the
 * same for a process that only loads the file, against one that loads nothing, which is
 * what loading itself costs. Prints figures; asserts nothing. */
#include "channel/channel.h"
#include "dotweave/reader.h"
#include "imaging/page_image.h"
#include "support/page_request.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 5;
constexpr int32_t kA4Width = 2480, kA4Height = 3508; /* 8.27 x 11.69 inches at 300 dpi */

// Crosses the pipe as raw bytes between two processes of the same program, so it must stay free of
// pointers and owning members.
struct Figures {
    double seconds;
    long peakKb;
    int exitCode;
};

/* Children are started by a launcher forked at the start, while this process is small:
 * a child's peak resident memory counts what it inherited at fork, even across exec. */
class Launcher {
public:
    // down carries requests to the launcher and up carries figures back. The launcher must close
    // its copy of down's write end, or its read would not see the end of the stream when this
    // process closes its own. It leaves by _exit, so that it neither runs this process's exit
    // handlers nor flushes its copied buffers.
    Launcher() {
        int down[2], up[2];
        if (pipe(down) != 0 || pipe(up) != 0) std::exit(1);
        if ((pid_ = fork()) == 0) {
            close(down[1]), close(up[0]);
            Serve(down[0], up[1]);
            _exit(0);
        }
        close(down[0]), close(up[1]);
        to_ = down[1], from_ = up[0];
    }
    // The close ends the launcher's read loop and waitpid then reaps it; in the other order both
    // processes would wait for each other.
    ~Launcher() {
        close(to_);
        waitpid(pid_, nullptr, 0);
    }
    /* Runs argv with DOTWEAVE_IMAGE_DECODER=magick when asked, standard error to /dev/null. */
    Figures Run(const std::vector<std::string> &argv, bool magick) {
        // The first byte is the mode, then each argument follows with a NUL. The arguments a and
        // bc with the own decoder make o, a, NUL, b, c, NUL: 6 bytes.
        std::string message(1, magick ? 'm' : 'o');
        for (const std::string &a : argv) message += a + '\0';
        const uint32_t size = uint32_t(message.size());
        if (write(to_, &size, 4) != 4 || write(to_, message.data(), size) != ssize_t(size)) std::exit(1);
        Figures f{};
        // Blocks until the child has ended, so one request is under way at a time and replies need
        // no label. A Figures is well below PIPE_BUF, so it is written in one piece and one read
        // gets it whole.
        if (read(from_, &f, sizeof f) != ssize_t(sizeof f)) std::exit(1);
        return f;
    }

private:
    static void Serve(int in, int out) {
        // A read of 0 bytes, once the other side has closed the pipe, ends the loop and with it
        // the launcher.
        for (uint32_t size; read(in, &size, 4) == 4;) {
            std::string message(size, '\0');
            // A pipe may hand over a long message in parts, so reading goes on until size bytes
            // are in.
            for (size_t got = 0; got < size;) {
                const ssize_t n = read(in, &message[got], size - got);
                if (n <= 0) return;
                got += size_t(n);
            }
            std::vector<char *> argv;
            // Each start is one past the previous NUL: for o, a, NUL, b, c, NUL the starts are 1
            // and 3, and the next, 6, is the size and ends the loop. An empty argument, such as
            // the image of an idle run, starts at its own NUL and is kept. The pointers lead into
            // message, which must not change before the exec.
            for (size_t at = 1; at < message.size(); at = message.find('\0', at) + 1) argv.push_back(&message[at]);
            argv.push_back(nullptr);
            // Taken before the fork, so the time covers starting the process as well as its work.
            const auto start = std::chrono::steady_clock::now();
            const pid_t child = fork();
            if (child == 0) {
                if (message[0] == 'm')
                    setenv("DOTWEAVE_IMAGE_DECODER", "magick", 1);
                else
                    unsetenv("DOTWEAVE_IMAGE_DECODER");
                // 127 stands for a child that never became the command, here as after a failed
                // execv, so it is reported as a failed run.
                if (!std::freopen("/dev/null", "w", stderr)) _exit(127);
                execv(argv[0], argv.data());
                _exit(127);
            }
            int status = 0;
            rusage usage{};
            // Gives the usage of this child alone; getrusage for children would give the largest
            // peak of all those waited for so far.
            wait4(child, &status, 0, &usage);
            // A child ended by a signal has no exit status and gets -1. ru_maxrss is in kilobytes
            // on Linux.
            const Figures f{std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                            usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
            if (write(out, &f, sizeof f) != ssize_t(sizeof f)) return;
        }
    }
    pid_t pid_ = -1;
    int to_ = -1, from_ = -1;
};

// The child's side of --load. With none it returns before touching the image, which leaves the
// cost of the process itself; a name other than none and magick takes the formats' own decoders.
int LoadOnly(const std::string &how, const std::string &image) {
    dw::PageImage page;
    std::string error;
    if (how == "none") return 0;
    const bool loaded = how == "magick" ? dw::LoadPageImageThroughMagick(image, 0, &page, &error)
                                        : dw::LoadPageImage(image, &page, &error);
    return loaded ? 0 : 1;
}

// Takes a copy, so the caller's order stays as it was. v must not be empty; kRuns values of 5 give
// the third smallest.
template <typename T>
T Median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

/* The scan on a white A4 page, its top-left corner at the page's. */
dw::PageImage OnA4(const dw::PageImage &scan, int paper) {
    // At least A4, and larger where the scan is, so that the rows copied below fit in both
    // directions.
    dw::PageImage a4 = dw::BlankPage(std::max(scan.width, kA4Width), std::max(scan.height, kA4Height),
                                     scan.bitsPerPixel);
    if (scan.bitsPerPixel == 8) std::fill(a4.pixels.begin(), a4.pixels.end(), uint8_t(paper));
    // Row by row, because the wider page has longer lines than the scan.
    for (int32_t y = 0; y < scan.height; ++y)
        std::memcpy(&a4.pixels[size_t(y) * size_t(a4.bytesPerLine)],
                    &scan.pixels[size_t(y) * size_t(scan.bytesPerLine)], size_t(scan.bytesPerLine));
    a4.dpiX = a4.dpiY = 300;
    return a4;
}

bool Shell(const std::string &command) { return std::system(command.c_str()) == 0; }

} // namespace

int main(int argc, char **argv) {
    // Must come before the launcher and the page building: the load children run this same
    // program, and would otherwise start the whole benchmark again.
    if (argc == 4 && std::strcmp(argv[1], "--load") == 0) return LoadOnly(argv[2], argv[3]);
    Launcher launcher;
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    // The decoder is chosen by the how argument here, not by the environment variable, so the
    // launcher's flag stays false.
    auto load = [&](const std::string &image, const char *how) {
        return launcher.Run({self, "--load", how, image}, false);
    };
    // The process number keeps two benchmarks running at once out of each other's folder.
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("dotweave-bench-load-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(folder + "/out");
    const auto decodeInto = [&](const std::string &image, bool magick) {
        // All runs write to the same output folder, hence --overwrite.
        return launcher.Run({DOTWEAVE_TOOL, "decode", image, "-o", folder + "/out", "--overwrite"}, magick);
    };
    const std::string doc = folder + "/doc.bin", symbol = folder + "/symbol.png";
    {
        std::mt19937 rng(7);
        // A fixed seed gives the same document on each run of the benchmark. The stream that
        // writes it is a temporary and closes at the end of its statement, so the file is complete
        // before encode opens it.
        std::vector<char> bytes(56000);
        for (char &b : bytes) b = char(rng());
        std::ofstream(doc, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    if (!Shell(std::string(DOTWEAVE_TOOL) + " encode " + doc + " -o " + symbol +
               " -p 600 -s 300 --no-compress --paper none 2>/dev/null"))
        return std::fprintf(stderr, "encode failed\n"), 1;
    dw::PageImage bits;
    std::string error;
    if (!dw::LoadPageImage(symbol, &bits, &error) || bits.bitsPerPixel != 1)
        return std::fprintf(stderr, "%s\n", error.c_str()), 1;
    // Borrows the pixels of bits, which must live until both channel runs are done.
    MonoBitmap bitmap{};
    bitmap.width = bits.width, bitmap.height = bits.height, bitmap.bytesPerLine = bits.bytesPerLine;
    bitmap.planes = 1, bitmap.bitsPerPixel = 1, bitmap.bits = bits.pixels.data();

    dw::channel::ChannelOptions o;
    o.severity = dw::channel::Severity::Medium;
    o.printDpi = 600;
    o.scanDpi = 300;
    // The smaller of the two margins that would centre the symbol across and down an A4 sheet. A
    // symbol of 4200 x 6000 px is 7 x 10 inches at 600 dpi, which gives 0.635 and 0.845, so 0.635
    // is used.
    o.marginInches = std::min((8.27 - bits.width / 600.0) / 2, (11.69 - bits.height / 600.0) / 2);
    o.text = false;
    const int paper = dw::channel::SeverityTable(o.severity).paperLevel;
    dw::channel::ChannelResult grey, mono;
    if (!dw::channel::PrintAndScan(bitmap, o, &grey, &error)) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
    // Nothing else changes between the two channel runs, so the 1-bit scan has the settings of the
    // grey one.
    o.oneBit = true;
    if (!dw::channel::PrintAndScan(bitmap, o, &mono, &error)) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
    const dw::PageImage page = OnA4(grey.page, paper), page1 = OnA4(mono.page, paper);

    /* the in-process read of the grey page, the command's floor */
    std::vector<double> reads;
    std::vector<uint8_t> output(DW_MAX_PAYLOAD);
    for (int i = 0; i < kRuns; ++i) {
        // Built anew for each read and before the clock starts; the output buffer is shared by all
        // of them.
        ReadParams request = dw::RequestForPage(page, output.data(), uint32_t(output.size()));
        const auto start = std::chrono::steady_clock::now();
        const int32_t result = ReadDotweave(&request);
        reads.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        // A page that fails here ends the benchmark, since the read time is the divisor of the
        // own/read column.
        if (result != DW_OK) return std::fprintf(stderr, "the page does not read in process (%d)\n", result), 1;
    }
    const double read = Median(reads);
    const double pageMb = double(page.pixels.size()) / 1e6;

    // The G4 file takes the 1-bit scan, and the other four share the grey page.
    const struct {
        const char *name, *file;
        const dw::PageImage *page;
    } formats[] = {{"PNG grey", "page.png", &page},
                   {"TIFF G4", "page-g4.tif", &page1},
                   {"TIFF grey LZW", "page.tif", &page},
                   {"JPEG q90", "page.jpg", &page},
                   {"PGM", "page.pgm", &page}};
    std::printf("A4 page %d x %d at 300 dpi, a 56,000-byte document's symbol of a 600 dpi print, medium channel; "
                "medians of %d\n",
                page.width, page.height, kRuns);
    std::printf("in-process ReadDotweave of the grey page: %.0f ms; the 8-bit page is %.1f MB\n\n", read * 1e3,
                pageMb);
    // The memory of these runs is subtracted from the load figures below; their time is printed
    // but not subtracted.
    std::vector<long> idle;
    std::vector<double> idleSeconds;
    for (int i = 0; i < kRuns; ++i) {
        const Figures r = load("", "none");
        idle.push_back(r.peakKb), idleSeconds.push_back(r.seconds);
    }
    const double idleMb = Median(idle) / 1e3;
    std::printf(
        "decode: the whole command; load: a process that only loads the file, its memory less the %.0f MB of\n"
        "one that loads nothing (which takes %.0f ms). magick = through GraphicsMagick as before, own = the\n"
        "format's own decoder.\n\n",
        idleMb, Median(idleSeconds) * 1e3);
    std::printf("%-14s %6s | %10s %6s %10s %6s | %8s %6s %8s %6s | %8s %8s\n", "file", "MB", "decode: magick", "MB",
                "own", "MB", "load: magick", "MB", "own", "MB", "own/read", "MB/page");
    for (const auto &f : formats) {
        const std::string path = folder + "/" + f.file;
        if (!dw::SavePageImage(path, *f.page, &error)) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
        // Index 0 holds the own decoders and index 1 GraphicsMagick, in all four arrays.
        std::vector<double> seconds[2];
        std::vector<long> peak[2];
        int failed = 0;
        for (int i = 0; i < kRuns; ++i)
            for (int magick = 0; magick < 2; ++magick) { /* interleaved, so that both meet the same machine */
                const Figures r = decodeInto(path, magick == 1);
                // A failed run still enters the medians; the mark at the end of the row warns that
                // they include it.
                if (r.exitCode != 0) failed = r.exitCode;
                seconds[magick].push_back(r.seconds);
                peak[magick].push_back(r.peakKb);
            }
        std::vector<double> loadSeconds[2];
        std::vector<long> loadPeak[2];
        for (int i = 0; i < kRuns; ++i)
            for (int magick = 0; magick < 2; ++magick) {
                const Figures r = load(path, magick ? "magick" : "own");
                if (r.exitCode != 0) failed = r.exitCode;
                loadSeconds[magick].push_back(r.seconds);
                loadPeak[magick].push_back(r.peakKb);
            }
        const double before = Median(seconds[1]), after = Median(seconds[0]);
        const double beforeMb = Median(peak[1]) / 1e3, afterMb = Median(peak[0]) / 1e3;
        std::printf("%-14s %6.1f | %14.0f %6.0f %10.0f %6.0f | %12.0f %6.0f %8.0f %6.0f | %7.2fx %7.1fx%s\n", f.name,
                    double(std::filesystem::file_size(path)) / 1e6, before * 1e3, beforeMb, after * 1e3, afterMb,
                    Median(loadSeconds[1]) * 1e3, Median(loadPeak[1]) / 1e3 - idleMb, Median(loadSeconds[0]) * 1e3,
                    Median(loadPeak[0]) / 1e3 - idleMb, after / read, afterMb / pageMb,
                    failed ? "  (a run failed)" : "");
    }
    std::filesystem::remove_all(folder);
    return 0;
}
