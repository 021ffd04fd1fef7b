#include "bench/page/command_run.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "bench/page/timing.h"

namespace page {

namespace {

struct OneRun {
    double seconds;
    long peakKb;
    int exitCode;
};

OneRun RunOnce(const std::string &tool, const std::string &image, const std::string &output) {
    std::fflush(nullptr); /* or the child would write the parent's pending output again */
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (!std::freopen("/dev/null", "w", stderr) || !std::freopen("/dev/null", "w", stdout)) _exit(127);
        execl(tool.c_str(), "dotweave", "decode", image.c_str(), "--raw", "-o", output.c_str(),
              static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child) return {0, 0, -1};
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {seconds, usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

bool Holds(const std::string &file, const std::vector<uint8_t> &expected) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> got{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return got == expected;
}

} // namespace

CommandFigures RunDecode(const std::string &tool, const std::string &image, const std::string &folder,
                         const std::vector<uint8_t> &expected, int runs) {
    const std::string output = folder + "/payload";
    std::vector<double> seconds;
    std::vector<long> peaks;
    CommandFigures f;
    f.exact = true;
    for (int i = 0; i < runs; ++i) {
        std::filesystem::remove(output);
        const OneRun r = RunOnce(tool, image, output);
        seconds.push_back(r.seconds);
        peaks.push_back(r.peakKb);
        f.exitCode = r.exitCode;
        f.exact = f.exact && r.exitCode == 0 && Holds(output, expected);
    }
    f.seconds = Median(seconds);
    f.peakKb = Median(peaks);
    return f;
}

} // namespace page
