/*
 * Runs the decode command several times through a helper program and takes the medians of its time
 * and peak memory. The helper prints seconds, kilobytes and exit code on one line, which is parsed
 * from a pipe. The payload file is removed before each run and compared afterwards, so an earlier
 * run's output cannot pass for a new one.
 */
#include "bench/page/command_run.h"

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

/* Through page_run_measured, which forks the command from a small process of its own. */
OneRun RunOnce(const std::string &tool, const std::string &image, const std::string &output) {
    // The quotes let paths contain spaces; a path must not contain a single quote.
    const std::string command = std::string("'") + PAGE_RUN_MEASURED + "' '" + tool + "' decode '" + image +
                                "' --raw -o '" + output + "'";
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe) return {0, 0, -1};
    OneRun r{0, 0, -1};
    // A line without all three figures counts as exit code -1, which makes exact false.
    if (std::fscanf(pipe, "%lf %ld %d", &r.seconds, &r.peakKb, &r.exitCode) != 3) r = {0, 0, -1};
    pclose(pipe);
    return r;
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
