/* dotweave: stores a file on paper as one dense symbol and reads it back. */
#include "imaging/file_bytes.h"
#include "support/live_files.h"
#include "tools/commands.h"
#include "tools/exit_codes.h"
#include "tools/report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <unistd.h>

namespace {

const char *const kUsage = "usage: dotweave COMMAND [options]\n\n"
                           "Commands:\n"
                           "  encode INPUT -o OUTPUT   store a document as a symbol image or a page to print\n"
                           "  decode IMAGE... [-o DIR] read the symbols on scanned pages back into their documents\n"
                           "  assemble PARTS... -o DIR put documents together from decode --parts-out's files\n"
                           "  print INPUT              print a document's symbol, or a symbol image, with CUPS\n"
                           "  info [INPUT]             print the symbol geometry for a payload, write nothing\n"
                           "  calibrate -o FILE        a sheet that shows what a printer and scanner read\n\n"
                           "Options:\n"
                           "  -h, --help               this help\n"
                           "  -V, --version            the version\n\n"
                           "'dotweave COMMAND --help' describes a command's options.\n\n"
                           "Exit codes: 0 success, 1 other failure, 2 bad command line, 3 file not read or\n"
                           "written (a password file or descriptor too), 4 payload too long, 5 unsupported\n"
                           "resolution or size, 10 no symbol found, 11 damaged beyond repair, 12 wrong password,\n"
                           "13 cancelled (Ctrl-C or Ctrl-D at the password prompt), 14 not a valid document,\n"
                           "15 parts of a document missing, 16 a password is needed and there is no terminal to\n"
                           "ask, 17 the password cannot be used (empty, too long, the two entries differ),\n"
                           "18 of several documents, some written and some not.\n";

/* Whether --json is among the arguments (before a "--"), so that a bad command line is
 * answered in JSON too; the command settles it once it has parsed its options. */
bool AsksForJson(int argc, char **argv) {
    for (int i = 1; i < argc && std::strcmp(argv[i], "--"); ++i)
        if (!std::strcmp(argv[i], "--json")) return true;
    return false;
}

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
    SetJsonWanted(AsksForJson(argc, argv));
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return kExitUsage;
    }
    const char *command = argv[1];
    if (!std::strcmp(command, "--help") || !std::strcmp(command, "-h")) return std::fputs(kUsage, stdout), kExitOk;
    if (!std::strcmp(command, "--version") || !std::strcmp(command, "-V"))
        return std::printf("dotweave %s\n", DOTWEAVE_VERSION), kExitOk;
    /* getopt names the program by argv[0]: its messages then start as the command's own */
    std::string name = std::string("dotweave ") + command;
    SetCommandName(name);
    argv[1] = name.data();
    if (!std::strcmp(command, "encode")) return RunEncode(argc - 1, argv + 1);
    if (!std::strcmp(command, "info")) return RunInfo(argc - 1, argv + 1);
    if (!std::strcmp(command, "print")) return RunPrint(argc - 1, argv + 1);
    if (!std::strcmp(command, "decode")) return RunDecode(argc - 1, argv + 1);
    if (!std::strcmp(command, "calibrate")) return RunCalibrate(argc - 1, argv + 1);
    if (!std::strcmp(command, "assemble")) return RunAssemble(argc - 1, argv + 1);
    SetCommandName("dotweave");
    Fail(kExitUsage, std::string("unknown command '") + command + "'");
    std::fputs(kUsage, stderr);
    return kExitUsage;
}

} // namespace

int main(int argc, char **argv) {
    GuardStandardDescriptors();
    /* SIGINT, SIGTERM and SIGHUP remove the outputs being written, then end the command */
    dw::RemoveLiveFilesOnSignals();
    const int code = Run(argc, argv);
    dw::cli::FinishJson(code);
    /* what was printed must have arrived: a full disk or a closed output is a failure */
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    if (!flushed || std::ferror(stdout)) {
        std::fprintf(stderr, "dotweave: %s\n", dw::StandardOutputFailure(flushed ? EIO : errno).c_str());
        return code == dw::cli::kExitOk ? dw::cli::kExitIo : code;
    }
    return code;
}
