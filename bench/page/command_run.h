/* `dotweave decode` on a page file in its own process, as a user runs it. */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace page {

struct CommandFigures {
    double seconds = 0; /* wall time from fork to the command's exit, median */
    long peakKb = 0;    /* the command's peak resident size (wait4's ru_maxrss), median */
    int exitCode = -1;  /* of the last run */
    bool exact = false; /* every run wrote the expected payload */
};

/* `dotweave decode IMAGE --raw -o FOLDER/payload` `runs` times, each output compared with
 * `expected`. */
CommandFigures RunDecode(const std::string &tool, const std::string &image, const std::string &folder,
                         const std::vector<uint8_t> &expected, int runs);

} // namespace page
