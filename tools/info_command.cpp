/* dotweave info: the geometry a payload gets, without writing anything. */
#include "tools/commands.h"
#include "tools/exit_codes.h"
#include "imaging/file_bytes.h"
#include "tools/result_text.h"
#include "tools/symbol_options.h"
#include "tools/symbol_summary.h"

#include <cstdio>
#include <cstdlib>
#include <getopt.h>
#include <vector>

namespace dw::cli {
namespace {

enum { kOptLength = 300 };
const char *const kUsage = "usage: dotweave info [INPUT | --length N] [options]\n";

void PrintHelp() {
    std::printf("%s\nPrints the symbol geometry for INPUT's size (or N bytes, or an empty payload)\n"
                "and the largest payload for the options.\n\n"
                "  -l, --length N          payload length in bytes instead of a file\n%s"
                "      --json              print the geometry as JSON\n"
                "  -h, --help              this help\n",
                kUsage, kSymbolOptionsHelp);
}

} // namespace

int RunInfo(int argc, char **argv) {
    std::vector<struct option> longOptions = {{"length", required_argument, nullptr, 'l'},
                                              {"json", no_argument, nullptr, kOptJson},
                                              {"help", no_argument, nullptr, 'h'}};
    for (const struct option *o = kSymbolLongOptions; o->name; ++o) longOptions.push_back(*o);
    longOptions.push_back({nullptr, 0, nullptr, 0});
    const std::string shortOptions = std::string("l:h") + kSymbolShortOptions;

    SymbolOptions symbol;
    std::string error;
    bool json = false;
    long length = -1;
    optind = 1;
    for (int c; (c = getopt_long(argc, argv, shortOptions.c_str(), longOptions.data(), nullptr)) != -1;) {
        if (c == 'l') {
            char *end = nullptr;
            length = std::strtol(optarg, &end, 10);
            if (*end || length < 0 || length > long(DW_MAX_PAYLOAD)) {
                std::fprintf(stderr, "dotweave info: invalid length '%s' (0 to %u)\n", optarg, DW_MAX_PAYLOAD);
                return kExitUsage;
            }
        } else if (c == kOptJson) {
            json = true;
        } else if (c == 'h') {
            return PrintHelp(), kExitOk;
        } else if (ApplySymbolOption(c, optarg, &symbol, &error) != OptionUse::Taken) {
            if (!error.empty()) std::fprintf(stderr, "dotweave info: %s\n", error.c_str());
            std::fprintf(stderr, "%sTry 'dotweave info --help'.\n", kUsage);
            return kExitUsage;
        }
    }
    if (optind < argc) {
        std::vector<uint8_t> payload;
        if (optind + 1 != argc || length >= 0) {
            std::fprintf(stderr, "dotweave info: give one INPUT or --length\n%s", kUsage);
            return kExitUsage;
        }
        /* one byte past the largest payload is enough to say that it does not fit */
        const FileRead read = ReadFileBytes(argv[optind], DW_MAX_PAYLOAD + 1, &payload, &error);
        if (read == FileRead::kFailed) {
            std::fprintf(stderr, "dotweave info: %s\n", error.c_str());
            return kExitIo;
        }
        length = read == FileRead::kOk ? long(payload.size()) : long(DW_MAX_PAYLOAD) + 1;
    }
    if (length < 0) length = 0;

    GridParams params;
    const int32_t result = PrepareRequest(symbol, uint32_t(std::min<long>(length, DW_MAX_PAYLOAD + 1L)), &params);
    if (result != DW_OK) {
        std::fprintf(stderr, "dotweave info: %s\n", ResultText(result));
        return ExitCodeFor(result);
    }
    const SymbolSummary summary = Summarise(params);
    if (json)
        std::printf("%s\n", SummaryJson(params, summary).c_str());
    else
        std::printf("%s", SummaryText(params, summary).c_str());
    return kExitOk;
}

} // namespace dw::cli
