/* dwchannel: prints a symbol bitmap and scans it again, in simulation. */
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "channel/channel.h"
#include "channel/command_args.h"

namespace {

using dw::channel::kExitFailure;
using dw::channel::ParseNumber;
using dw::channel::ParseUnsigned;

// The defaults are written out by hand here, so a changed default in ChannelOptions has to be
// changed in this text too.
const char kUsage[] = "Usage: dwchannel IN OUT [options]\n"
                      "Turns the symbol bitmap IN (a 1-bit image at the print resolution) into the grey page a\n"
                      "scanner would deliver, and writes it to OUT (.png, .tif, .bmp, .pcx, .pgm, .jpg; - for PNG\n"
                      "on standard output; - as IN reads standard input).\n"
                      "\n"
                      "  -s, --severity S  clean, mild (default), medium or harsh\n"
                      "  -p, --print DPI   print resolution (default: the file's, else 600)\n"
                      "  -c, --scan DPI    scan resolution (default 300)\n"
                      "  -r, --rotate DEG  rotation, counter-clockwise (default: the severity's)\n"
                      "  -m, --margin IN   paper around the symbol, in inches (default 0.75)\n"
                      "  -S, --seed N      seed of every random choice (default 1)\n"
                      "  -j, --jpeg        pass the scan through JPEG\n"
                      "  -n, --negative    deliver a negative page\n"
                      "  -1, --one-bit     threshold the scan to a 1-bit page\n"
                      "      --no-text     leave the margins without lines of text\n"
                      "      --corners     print where the symbol's corners landed (x y per line: top left,\n"
                      "                    top right, bottom right, bottom left) on standard output\n"
                      "  -h, --help        show this help\n"
                      "  -V, --version     show the version\n"
                      "\n"
                      "Exit status: 0 done, 1 failed (input unreadable or not 1-bit, bad request, write error),\n"
                      "2 wrong usage.\n";

int Usage(const std::string &message) { return dw::channel::Usage("dwchannel", message); }

} // namespace

// Parses every argument into the options first, then loads, simulates and saves. Wrong usage
// therefore returns before a file is opened, with status 2, while faults in the work itself return
// 1.
int main(int argc, char **argv) {
    dw::channel::ChannelOptions options;
    bool printGiven = false, corners = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Steps i past the value it hands out, so the loop does not see it again as an option or a
        // file. It takes the next argument whatever it looks like, which lets "-r -3" pass a
        // negative angle; at the end of the line it returns null.
        auto value = [&]() -> const char * { return i + 1 < argc ? argv[++i] : nullptr; };
        const char *v = nullptr;
        double number = 0;
        // Acts at once: arguments after it are not looked at, and mistakes before it have already
        // returned.
        if (arg == "-h" || arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "-V" || arg == "--version") {
            std::printf("dwchannel %s\n", DOTWEAVE_VERSION);
            return 0;
        } else if (arg == "-s" || arg == "--severity") {
            // The null test comes first in the condition, so the parser is not called when the
            // value is missing. The other options with a value follow the same pattern.
            if (!(v = value()) || !dw::channel::ParseSeverity(v, &options.severity))
                return Usage("--severity takes clean, mild, medium or harsh");
        } else if (arg == "-p" || arg == "--print") {
            if (!(v = value()) || !ParseUnsigned(v, &options.printDpi))
                return Usage("--print takes a resolution in dpi");
            // An explicit 600 looks the same as the default in printDpi, so a flag has to record
            // that the user chose it.
            printGiven = true;
        } else if (arg == "-c" || arg == "--scan") {
            if (!(v = value()) || !ParseUnsigned(v, &options.scanDpi))
                return Usage("--scan takes a resolution in dpi");
        } else if (arg == "-r" || arg == "--rotate") {
            // ParseNumber refuses "nan", so leaving the option out is the way to keep the NAN that
            // stands for the severity's own angle.
            if (!(v = value()) || !ParseNumber(v, &options.rotationDegrees))
                return Usage("--rotate takes an angle in degrees");
        } else if (arg == "-m" || arg == "--margin") {
            if (!(v = value()) || !ParseNumber(v, &number)) return Usage("--margin takes a length in inches");
            options.marginInches = number;
        } else if (arg == "-S" || arg == "--seed") {
            if (!(v = value()) || !ParseUnsigned(v, &options.seed))
                return Usage("--seed takes a number from 0 to 4294967295");
        } else if (arg == "-j" || arg == "--jpeg") {
            options.jpeg = true;
        } else if (arg == "-n" || arg == "--negative") {
            options.negative = true;
        } else if (arg == "-1" || arg == "--one-bit") {
            options.oneBit = true;
        } else if (arg == "--no-text") {
            options.text = false;
        } else if (arg == "--corners") {
            corners = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" is too short for this branch and is kept as a file name, meaning standard
            // input or output. Short options cannot be joined: "-jn" ends here.
            return Usage("unknown option " + arg);
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() != 2) return Usage("give one input and one output file");
    // The picture and the coordinates would otherwise be mixed in one stream.
    if (corners && files[1] == "-") return Usage("--corners needs standard output for itself; give an output file");

    std::string error;
    dw::PageImage symbol;
    if (!dw::LoadPageImage(files[0], &symbol, &error)) {
        std::fprintf(stderr, "dwchannel: %s\n", error.c_str());
        return kExitFailure;
    }
    if (symbol.bitsPerPixel != 1) {
        std::fprintf(stderr, "dwchannel: %s is not a 1-bit symbol bitmap\n", files[0].c_str());
        return kExitFailure;
    }
    // The order of preference is the option, then the resolution stored in the file, then the
    // default of 600; a dpiX of 0 means the file gave none.
    if (!printGiven && symbol.dpiX != 0) options.printDpi = symbol.dpiX;
    // Points into symbol's pixels without copying them here, so symbol must stay alive and
    // unchanged until PrintAndScan returns.
    const MonoBitmap bitmap = {0, symbol.width, symbol.height, symbol.bytesPerLine, 1, 1, symbol.pixels.data()};

    dw::channel::ChannelResult result;
    // The save runs only after a successful simulation, so a refused request leaves an existing
    // OUT as it was.
    if (!dw::channel::PrintAndScan(bitmap, options, &result, &error) ||
        !dw::SavePageImage(files[1], result.page, &error)) {
        std::fprintf(stderr, "dwchannel: %s\n", error.c_str());
        return kExitFailure;
    }
    // Comes after the save, so coordinates appear only for a page that was written.
    if (corners)
        for (const auto &corner : result.corners) std::printf("%.3f %.3f\n", corner[0], corner[1]);
    return 0;
}
