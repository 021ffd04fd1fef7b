/*
 * Turns the arguments into a CommandLine value without printing or exiting itself; the caller acts
 * on done, code and output. Arguments are taken left to right, and the first help, version or
 * wrong one ends the reading.
 */
#include "app/command_line.h"

#include "dotweave/document.h"

#include <string_view>

namespace dw::app {
namespace {

constexpr const char *kUsage = "usage: LumaglyphRead [FILE]\n";

std::string Help() {
    return std::string(kUsage) +
           "\nGets a document back from a scan, a photo or a PDF of its paper backup, and makes\n"
           "paper backups (File > New Paper Backup). FILE is read at once; every page of a\n"
           "multi-page TIFF or a PDF is read.\n\n"
           "  -h, --help     this help\n"
           "  -V, --version  the version\n";
}

CommandLine Refused(const std::string &why) { return {true, 2, "LumaglyphRead: " + why + "\n" + kUsage, {}}; }

} // namespace

// Since order decides, "--help a b" gives the help, while "a b --help" is refused at b.
CommandLine ParseCommandLine(int argc, const char *const *argv) {
    CommandLine line;
    bool options = true;
    for (int k = 1; k < argc; ++k) {
        const std::string_view arg = argv[k];
        // After "--" a leading dash no longer marks an option, so "-- -scan.png" reads the file
        // "-scan.png".
        if (options && arg == "--") {
            options = false;
        } else if (options && (arg == "-h" || arg == "--help")) {
            return {true, 0, Help(), {}};
        } else if (options && (arg == "-V" || arg == "--version")) {
            return {true, 0, std::string("LumaglyphRead ") + dw_version() + "\n", {}};
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            return Refused("unknown option '" + std::string(arg) + "'");
        } else if (!line.file.empty()) {
            return Refused("one file at most");
        } else {
            line.file = arg;
        }
    }
    return line;
}

} // namespace dw::app
