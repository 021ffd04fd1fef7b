/* dotweave: stores a file on paper as one dense symbol and reads it back. */
#include "tools/commands.h"
#include "tools/exit_codes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

const char *const kUsage =
    "usage: dotweave COMMAND [options]\n\n"
    "Commands:\n"
    "  encode INPUT -o OUTPUT   store a document as a symbol image or a page to print\n"
    "  decode IMAGE... [-o DIR] read the symbols on scanned pages back into their document\n"
    "  print INPUT              print a document's symbol, or a symbol image, with CUPS\n"
    "  info [INPUT]             print the symbol geometry for a payload, write nothing\n"
    "  calibrate -o FILE        a sheet that shows what a printer and scanner read\n\n"
    "'dotweave COMMAND --help' describes a command's options.\n\n"
    "Exit codes: 0 success, 1 other failure, 2 bad command line, 3 file not read or\n"
    "written, 4 payload too long, 5 unsupported resolution or size, 10 no symbol found,\n"
    "11 damaged beyond repair, 12 wrong password, 13 cancelled, 14 not a valid document,\n"
    "15 parts of a document missing.\n";

/* A closed standard descriptor gets /dev/null opened the other way round: no file the
 * command opens can take its number, and a write to a closed standard output fails. */
void GuardStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd)
        if (fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
            const int null = open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
            if (null >= 0 && null != fd) dup2(null, fd), close(null);
        }
}

int Run(int argc, char **argv) {
    using namespace dw::cli;
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return kExitUsage;
    }
    const char *command = argv[1];
    if (!std::strcmp(command, "--help") || !std::strcmp(command, "-h")) return std::fputs(kUsage, stdout), kExitOk;
    if (!std::strcmp(command, "--version")) return std::printf("dotweave %s\n", DOTWEAVE_VERSION), kExitOk;
    if (!std::strcmp(command, "encode")) return RunEncode(argc - 1, argv + 1);
    if (!std::strcmp(command, "info")) return RunInfo(argc - 1, argv + 1);
    if (!std::strcmp(command, "print")) return RunPrint(argc - 1, argv + 1);
    if (!std::strcmp(command, "decode")) return RunDecode(argc - 1, argv + 1);
    if (!std::strcmp(command, "calibrate")) return RunCalibrate(argc - 1, argv + 1);
    std::fprintf(stderr, "dotweave: unknown command '%s'\n%s", command, kUsage);
    return kExitUsage;
}

} // namespace

int main(int argc, char **argv) {
    GuardStandardDescriptors();
    const int code = Run(argc, argv);
    /* what was printed must have arrived: a full disk or a closed output is a failure */
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    if (!flushed || std::ferror(stdout)) {
        std::fprintf(stderr, "dotweave: cannot write standard output%s%s\n", flushed ? "" : ": ", flushed ? "" : std::strerror(errno));
        return code == dw::cli::kExitOk ? dw::cli::kExitIo : code;
    }
    return code;
}
