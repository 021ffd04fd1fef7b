/* stack_bench: `dotweave decode` over stacks of many pages, as a user runs it, each run in
 * its own process: wall time and peak resident memory (getrusage of the child).
 *   split: 50 documents in parts (about 1,000 pages) in one call, against 4 `--parts-out`
 *          processes of a quarter each at once and one `assemble`.
 *   soak:  a mix of blank, text and symbol pages in one call, with 15 workers and with 1,
 *          at a growing number of pages, to show memory flat in N; and 5,000 tiny images.
 * The pages are made in a temporary folder first (not timed). Prints figures; asserts nothing.
 * stack_bench [--soak-pages N] (default 2,000; 10,000 for the full soak) [--split-only|--soak-only] */
#include "imaging/page_image.h"
#include "tests/reader/plain_pages.h"
#include "tests/support/random_bytes.h"
#include "tests/support/temp_dir.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Figures {
    double seconds = 0;
    long peakKb = 0;
    int exitCode = 0;
};

/* Starts the command with its arguments, standard error to /dev/null. */
pid_t Start(const std::vector<std::string> &arguments) {
    const pid_t child = fork();
    if (child == 0) {
        if (!std::freopen("/dev/null", "w", stderr)) _exit(127);
        std::vector<char *> argv;
        for (const std::string &a : arguments) argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return child;
}

Figures Finish(pid_t child, std::chrono::steady_clock::time_point start) {
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), usage.ru_maxrss,
            WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

/* Several commands at once: the wall time until the last ends, the largest peak of them. */
Figures RunTogether(const std::vector<std::vector<std::string>> &commands) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<pid_t> children;
    for (const auto &command : commands) children.push_back(Start(command));
    Figures all;
    for (pid_t child : children) {
        const Figures one = Finish(child, start);
        all.seconds = std::max(all.seconds, one.seconds);
        all.peakKb = std::max(all.peakKb, one.peakKb);
        all.exitCode = std::max(all.exitCode, one.exitCode);
    }
    return all;
}

Figures Run(const std::vector<std::string> &command) { return RunTogether({command}); }

void Shell(const std::string &command) {
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "stack_bench: failed: %s\n", command.c_str());
}

std::vector<std::string> Decode(const std::vector<std::string> &pages, const std::vector<std::string> &options) {
    std::vector<std::string> command = {DOTWEAVE_TOOL, "decode"};
    command.insert(command.end(), options.begin(), options.end());
    command.insert(command.end(), pages.begin(), pages.end());
    return command;
}

/* 50 documents of 72,000 bytes, each in parts on small sheets: the pages of all, interleaved. */
std::vector<std::string> MakeDocuments(const std::string &dir, int documents) {
    std::vector<std::vector<std::string>> each(static_cast<size_t>(documents));
    for (int d = 0; d < documents; ++d) {
        const std::string name = dir + "/doc" + std::to_string(d);
        const std::vector<uint8_t> bytes = dw::test::RandomBytes(72000, uint32_t(d + 1));
        std::ofstream(name + ".bin", std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), long(bytes.size()));
        Shell(std::string(DOTWEAVE_TOOL) + " encode " + name + ".bin -o " + name + ".png --left 300 --top 450 -q");
        for (int k = 1; access((name + "-" + std::to_string(k) + ".png").c_str(), F_OK) == 0; ++k)
            each[size_t(d)].push_back(name + "-" + std::to_string(k) + ".png");
    }
    std::vector<std::string> pages;
    for (size_t k = 0; pages.size() < 100000; ++k) {
        bool any = false;
        for (const auto &document : each)
            if (k < document.size()) pages.push_back(document[k]), any = true;
        if (!any) break;
    }
    return pages;
}

void PrintRow(const char *what, size_t pages, const Figures &f) {
    std::printf("%-44s %6zu pages %8.2f s %9.2f ms/page %8.1f MB peak  exit %d\n", what, pages, f.seconds,
                1000 * f.seconds / double(pages), double(f.peakKb) / 1024, f.exitCode);
}

void SplitRoad(const std::string &dir) {
    const std::vector<std::string> pages = MakeDocuments(dir, 50);
    std::printf("\nsplit: %zu pages of 50 documents (72,000 bytes each, in parts)\n", pages.size());
    Shell("mkdir -p " + dir + "/one " + dir + "/whole");
    PrintRow("one call, -o DIR", pages.size(), Run(Decode(pages, {"-o", dir + "/one", "-q"})));
    std::vector<std::vector<std::string>> quarters;
    for (size_t q = 0; q < 4; ++q) {
        const std::vector<std::string> part(pages.begin() + long(q * pages.size() / 4),
                                            pages.begin() + long((q + 1) * pages.size() / 4));
        quarters.push_back(Decode(part, {"--parts-out", dir + "/parts-" + std::to_string(q), "-q"}));
    }
    const Figures read = RunTogether(quarters);
    PrintRow("4 --parts-out processes at once", pages.size(), read);
    const Figures assembled =
        Run({DOTWEAVE_TOOL, "assemble", dir + "/parts-0", dir + "/parts-1", dir + "/parts-2", dir + "/parts-3", "-o",
             dir + "/whole", "-q"});
    PrintRow("then one assemble", pages.size(), assembled);
    Figures both = read;
    both.seconds += assembled.seconds, both.peakKb = std::max(read.peakKb, assembled.peakKb);
    PrintRow("split road in all", pages.size(), both);
    const int same = std::system(("diff -rq " + dir + "/one " + dir + "/whole >/dev/null").c_str());
    std::printf("the documents of both roads are %s\n", same == 0 ? "the same, byte for byte" : "NOT the same");
}

void SavePlain(const std::string &path, dw::test::PlainKind kind, uint32_t width, uint32_t height, uint32_t seed) {
    const dw::test::PlainPage plain = dw::test::MakePlainPage(kind, width, height, seed);
    dw::PageImage page = dw::BlankPage(int32_t(plain.width), int32_t(plain.height), 8);
    for (uint32_t y = 0; y < plain.height; ++y)
        std::memcpy(page.pixels.data() + size_t(y) * size_t(page.bytesPerLine),
                    plain.pixels.data() + size_t(y) * plain.bytesPerLine, plain.width);
    page.dpiX = page.dpiY = 300;
    std::string error;
    if (!dw::SavePageImage(path, page, &error)) std::fprintf(stderr, "stack_bench: %s\n", error.c_str());
}

/* The soak's pages, in a repeating order: blank, text, a symbol (parts of 4 documents). */
std::vector<std::string> SoakPages(const std::string &dir, size_t count) {
    std::vector<std::string> symbols = MakeDocuments(dir + "/soak", 4);
    /* drawn in a child: a child's peak memory counts what this process held when it forked */
    if (const pid_t child = fork(); child == 0) {
        SavePlain(dir + "/blank.png", dw::test::PlainKind::Blank, 1240, 1754, 1);
        SavePlain(dir + "/text.png", dw::test::PlainKind::Text, 1240, 1754, 2);
        _exit(0);
    } else {
        waitpid(child, nullptr, 0);
    }
    std::vector<std::string> pages;
    for (size_t k = 0; pages.size() < count; ++k) {
        pages.push_back(k % 3 == 0 ? dir + "/blank.png" : k % 3 == 1 ? dir + "/text.png" : symbols[k / 3 % symbols.size()]);
    }
    return pages;
}

void Soak(const std::string &dir, size_t most) {
    Shell("mkdir -p " + dir + "/soak " + dir + "/soak-out");
    const std::vector<std::string> all = SoakPages(dir, most);
    std::printf("\nsoak: blank, text and symbol pages in turn (symbols: parts of 4 documents, repeated)\n");
    for (const char *workers : {"15", "1"})
        for (size_t n = most / 8; n <= most; n *= 2) {
            const std::vector<std::string> pages(all.begin(), all.begin() + long(n));
            const std::string what = std::string("one call, --workers ") + workers;
            PrintRow(what.c_str(), n,
                     Run(Decode(pages, {"--workers", workers, "-o", dir + "/soak-out", "--overwrite", "-q"})));
        }
    Shell("gm convert -size 9x9 xc:white " + dir + "/tiny.png");
    const std::vector<std::string> tiny(5000, dir + "/tiny.png");
    std::printf("\n5,000 blank 9 x 9 PNGs in one call\n");
    PrintRow("one call", tiny.size(), Run(Decode(tiny, {"-o", dir + "/soak-out", "-q"})));
}

} // namespace

int main(int argc, char **argv) {
    size_t soakPages = 2000;
    bool split = true, soak = true;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--soak-pages") && i + 1 < argc) soakPages = std::strtoul(argv[++i], nullptr, 10);
        else if (!std::strcmp(argv[i], "--split-only")) soak = false;
        else if (!std::strcmp(argv[i], "--soak-only")) split = false;
    }
    const std::string dir = dw::test::MakeTempDir("dotweave-stack-bench");
    std::printf("stack_bench: %ld cores\n", sysconf(_SC_NPROCESSORS_ONLN));
    if (split) SplitRoad(dir);
    if (soak) Soak(dir, std::max<size_t>(soakPages, 8));
    Shell("rm -rf '" + dir + "'");
    return 0;
}
