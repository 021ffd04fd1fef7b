/* dotweave encode: a file's bytes become a symbol image ready to print. */
#include "imaging/page_image.h"
#include "support/owned_bitmap.h"
#include "tools/commands.h"
#include "tools/exit_codes.h"
#include "tools/file_io.h"
#include "tools/json.h"
#include "tools/progress.h"
#include "tools/result_text.h"
#include "tools/symbol_options.h"
#include "tools/symbol_summary.h"

#include <cstdio>
#include <getopt.h>
#include <vector>

namespace dw::cli {
namespace {

const char *const kUsage = "usage: dotweave encode INPUT -o OUTPUT [options]\n";

void PrintHelp() {
    std::printf("%s\nWrites the symbol of INPUT's bytes (\"-\" = standard input) as an image at the\n"
                "print resolution: .png, .tif (CCITT G4), .bmp or .pcx by OUTPUT's extension\n"
                "(\"-\" = PNG on standard output).\n\n"
                "  -o, --output FILE       the symbol image\n%s"
                "      --json              print the geometry as JSON on standard output\n"
                "  -h, --help              this help\n",
                kUsage, kSymbolOptionsHelp);
}

} // namespace

int RunEncode(int argc, char **argv) {
    std::vector<struct option> longOptions = {{"output", required_argument, nullptr, 'o'},
                                              {"json", no_argument, nullptr, kOptJson},
                                              {"help", no_argument, nullptr, 'h'}};
    for (const struct option *o = kSymbolLongOptions; o->name; ++o) longOptions.push_back(*o);
    longOptions.push_back({nullptr, 0, nullptr, 0});
    const std::string shortOptions = std::string("o:h") + kSymbolShortOptions;

    SymbolOptions symbol;
    std::string output, error;
    bool json = false;
    optind = 1;
    for (int c; (c = getopt_long(argc, argv, shortOptions.c_str(), longOptions.data(), nullptr)) != -1;) {
        if (c == 'o') output = optarg;
        else if (c == kOptJson) json = true;
        else if (c == 'h') return PrintHelp(), kExitOk;
        else if (ApplySymbolOption(c, optarg, &symbol, &error) != OptionUse::Taken) {
            if (!error.empty()) std::fprintf(stderr, "dotweave encode: %s\n", error.c_str());
            std::fprintf(stderr, "%sTry 'dotweave encode --help'.\n", kUsage);
            return kExitUsage;
        }
    }
    if (optind + 1 != argc || output.empty()) {
        std::fprintf(stderr, "dotweave encode: %s\n%s", output.empty() ? "no output given (-o)" : "one input expected", kUsage);
        return kExitUsage;
    }

    std::vector<uint8_t> payload;
    if (!ReadWholeFile(argv[optind], &payload, &error)) {
        std::fprintf(stderr, "dotweave encode: %s\n", error.c_str());
        return kExitIo;
    }
    if (payload.size() > DW_MAX_PAYLOAD) {
        std::fprintf(stderr, "dotweave encode: %zu bytes is more than a symbol holds (%u)\n", payload.size(), DW_MAX_PAYLOAD);
        return kExitTooLong;
    }

    GridParams params;
    int32_t result = PrepareRequest(symbol, uint32_t(payload.size()), &params);
    uint16_t width = 0, height = 0;
    if (result == DW_OK) result = GetGridParam(&params, &width, &height);
    if (result != DW_OK) {
        std::fprintf(stderr, "dotweave encode: %s\n", ResultText(result));
        return ExitCodeFor(result);
    }
    const SymbolSummary summary = Summarise(params);

    OwnedBitmap bitmap(width, height);
    params.data = payload.data();
    params.progress = TerminalProgress;
    result = FillGrid(&params, &bitmap.bitmap);
    EndProgress();
    if (result != DW_OK) {
        std::fprintf(stderr, "dotweave encode: %s\n", ResultText(result));
        return ExitCodeFor(result);
    }
    if (!SaveMonoBitmap(output, bitmap.bitmap, params.printResolutionX, params.printResolutionY, &error)) {
        std::fprintf(stderr, "dotweave encode: %s\n", error.c_str());
        return kExitIo;
    }
    if (json && output != "-")
        std::printf("{\"output\":%s,\"symbol\":%s}\n", JsonString(output).c_str(), SummaryJson(params, summary).c_str());
    else
        std::fprintf(stderr, "%s", SummaryText(params, summary).c_str());
    return kExitOk;
}

} // namespace dw::cli
