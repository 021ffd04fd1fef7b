/* dotweave calibrate: the calibration sheet, and what a scan of it read. */
#include "imaging/page_image.h"
#include "sheets/calibration_read.h"
#include "sheets/calibration_sheet.h"
#include "tools/commands.h"
#include "tools/exit_codes.h"
#include "tools/option_table.h"
#include "tools/page_options.h"

#include <algorithm>
#include <cstring>
#include <cstdio>

namespace dw::cli {
namespace {

// Above the character codes, so the option cannot be mistaken for one of the letters.
enum { kOptRead = 700 };
const char *const kUsage = "usage: dotweave calibrate -o FILE [-p DPI[xM]] [--paper a4|letter] [--left N] [--top N]\n"
                           "       dotweave calibrate --read SCAN [-p DPI[xM]]\n";

void PrintHelp() {
    std::printf("%s\nWrites the calibration sheet for a print resolution: rulers in millimetres and\n"
                "inches, checkerboards of 1, 2, 3 and 4 printer dots, and a small symbol for each\n"
                "cell size the cell tables offer. FILE is a page (.pdf, .ps) or a 1-bit image at the\n"
                "print resolution (.png, .tif, .bmp, .pcx) for 'dotweave print'. With --read, tells\n"
                "which of the sheet's symbols a scan of it read.\n\n"
                "  -o, --output FILE       where the sheet goes\n"
                "      --read SCAN         read a scanned sheet instead\n"
                "  -p, --print-dpi N[xM]   printer resolution (default 600)\n%s"
                "  -h, --help              this help\n",
                kUsage, kPageOptionsHelp);
}

// Takes '600' for both directions or '600x1200' for each, and leaves *x and *y alone on failure.
// The count from sscanf tells the forms apart: 1 for a lone number, 3 for a pair. '600x' gives 2
// and '600x1200q' gives 4, so both are refused.
bool ParseResolution(const char *text, uint16_t *x, uint16_t *y) {
    unsigned a = 0, b = 0;
    char rest = 0;
    const int n = std::sscanf(text, "%u%c%u%c", &a, &rest, &b, &rest);
    if (n == 1)
        b = a;
    else if (n != 3 || rest != 'x')
        return false;
    // Checked while the values are still unsigned int; after the casts 65537 would look like 1.
    if (a == 0 || b == 0 || a > 65535 || b > 65535) return false;
    *x = uint16_t(a), *y = uint16_t(b);
    return true;
}

// Draws the sheet first, so a resolution it cannot be drawn for leaves no output file. The file
// name then decides between a page and a plain image; the page options matter only for a page.
int WriteSheet(const std::string &output, uint16_t dpiX, uint16_t dpiY, const PageOptions &page) {
    std::string error;
    const auto sheet = sheets::DrawCalibrationSheet(dpiX, dpiY, &error);
    if (!sheet) return std::fprintf(stderr, "dotweave calibrate: %s\n", error.c_str()), kExitGeometry;
    PageFormat format;
    if (IsPagePath(output, &format)) {
        // Only the print resolution is filled in; the other fields stay zero, as the sheet is not
        // a single symbol with a geometry of its own.
        GridParams params{};
        params.printResolutionX = dpiX;
        params.printResolutionY = dpiY;
        return WriteSymbolPage(output, format, page, params, sheet->bitmap, "dotweave calibrate");
    }
    if (!SaveMonoBitmap(output, sheet->bitmap, dpiX, dpiY, &error))
        return std::fprintf(stderr, "dotweave calibrate: %s\n", error.c_str()), kExitIo;
    return kExitOk;
}

/* One line a symbol of the sheet: "read" or "not read", then its label. */
int ReadSheet(const std::string &scan, uint16_t dpiX, uint16_t dpiY) {
    PageImage page;
    std::string error;
    LoadFailure failure = LoadFailure::kNone;
    // An image that is too large gets the geometry exit code, any other failure to load the input
    // code.
    if (!LoadPageImage(scan, &page, &error, &failure))
        return std::fprintf(stderr, "dotweave calibrate: %s\n", error.c_str()),
               failure == LoadFailure::kTooLarge ? kExitGeometry : kExitIo;
    // Labels are struck off this list as they are matched, so what remains after the first loop
    // belongs to no symbol expected at this resolution.
    std::vector<std::string> read = sheets::ReadCalibrationLabels(page);
    for (const sheets::CalibrationSymbol &s : sheets::CalibrationSymbols(dpiX, dpiY)) {
        const std::string label = s.Label(dpiX, dpiY);
        const auto found = std::find(read.begin(), read.end(), label);
        // Steps over the text that every label is expected to begin with, so only the part that
        // tells the symbols apart is printed.
        std::printf("%-9s %s\n", found != read.end() ? "read" : "not read",
                    label.c_str() + std::strlen("dotweave calibration: "));
        // Removes one entry, not all equal ones: a label read twice is listed here once and again
        // in the loop below.
        if (found != read.end()) read.erase(found);
    }
    /* symbols of a sheet made for another resolution */
    for (const std::string &label : read)
        std::printf("%-9s %s\n", "read", label.c_str() + std::strlen("dotweave calibration: "));
    // Symbols that were not read do not make the command fail; the printed list is the result.
    return kExitOk;
}

} // namespace

// Parses the options, then either writes a sheet or reads a scan of one. A scan is compared with
// the symbols for the resolution of -p, 600 when it is not given, so a sheet made for another one
// needs the same -p again.
int RunCalibrate(int argc, char **argv) {
    const auto longOptions = JoinOptions({{"output", required_argument, nullptr, 'o'},
                                          {"read", required_argument, nullptr, kOptRead},
                                          {"print-dpi", required_argument, nullptr, 'p'},
                                          {"help", no_argument, nullptr, 'h'}},
                                         {kPageLongOptions});
    std::string output, scan, error;
    uint16_t dpiX = 600, dpiY = 600;
    PageOptions page;
    optind = 1;
    for (int c; (c = getopt_long(argc, argv, "ho:p:", longOptions.data(), nullptr)) != -1;) {
        if (c == 'h') return PrintHelp(), kExitOk;
        if (c == 'o')
            output = optarg;
        else if (c == kOptRead)
            scan = optarg;
        else if (c == 'p') {
            if (!ParseResolution(optarg, &dpiX, &dpiY))
                return std::fprintf(stderr, "dotweave calibrate: invalid print resolution: '%s'\n", optarg),
                       kExitUsage;
        } else if (ApplyPageOption(c, optarg, &page, &error) != OptionUse::Taken) {
            // Whatever is not handled above ends up here, unknown options included. The reason may
            // be empty, and then just the usage follows.
            if (!error.empty()) std::fprintf(stderr, "dotweave calibrate: %s\n", error.c_str());
            return std::fprintf(stderr, "%s", kUsage), kExitUsage;
        }
    }
    // The two tests for empty are equal when both or neither of -o and --read are given, so
    // exactly one passes. Stray words after the options are refused as well.
    if (optind != argc || output.empty() == scan.empty())
        return std::fprintf(stderr, "dotweave calibrate: give -o FILE or --read SCAN\n%s", kUsage), kExitUsage;
    return scan.empty() ? WriteSheet(output, dpiX, dpiY, page) : ReadSheet(scan, dpiX, dpiY);
}

} // namespace dw::cli
