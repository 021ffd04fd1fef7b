#pragma once
/* The program's command line, read before any window is made: --help and --version are
 * answered on the terminal (no display needed), a wrong option is refused, and one file
 * may be given to read. */
#include <string>

namespace dw::app {

struct CommandLine {
    bool done = false;  /* answered: exit with `code` without a window */
    int code = 0;       /* 0, or 2 for a wrong command line */
    std::string output; /* what to print: to stdout when code is 0, else to stderr */
    std::string file;   /* the scan to read, if one is given */
};

CommandLine ParseCommandLine(int argc, const char *const *argv);

} // namespace dw::app
