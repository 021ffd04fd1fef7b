/* dotweave info: what encode would make, without writing anything. */
#include "document/pack.h"
#include "imaging/file_bytes.h"
#include "tools/commands.h"
#include "tools/encode_options.h"
#include "tools/exit_codes.h"
#include "tools/length_limits.h"
#include "tools/option_table.h"
#include "tools/report.h"
#include "tools/result_text.h"
#include "sheets/sheet_plan.h"
#include "tools/plan_failure.h"
#include "tools/symbol_summary.h"

#include <cstdio>
#include <cstdlib>
#include <getopt.h>
#include <vector>

namespace dw::cli {
namespace {

enum { kOptLength = 300 };
const char *const kUsage = "usage: dotweave info [INPUT | --length N] [options]\n";

// Lists only the document options that matter here. The password options are accepted too, since
// the parser joins the whole document table, but they do not change the length.
void PrintHelp() {
    std::printf("%s\nPrints what encode would make: for INPUT, the document compressed as encode\n"
                "stores it; for --length N, a payload of N bytes; the symbol, or the parts and\n"
                "pages when it does not fit one symbol of the sheet. Without either, the largest\n"
                "payload one symbol of the sheet holds.\n\n"
                "  -l, --length N          payload length in bytes instead of a file\n"
                "  -o, --output FILE       the output encode is to write: a page (.pdf, .ps; the\n"
                "                          default, as print makes) gives a small document larger\n"
                "                          cells, an image keeps the cells of -s\n"
                "      --no-compress       as encode --no-compress\n"
                "      --name NAME         as encode --name (the stored name's length does not count)\n"
                "      --raw               as encode --raw: the file's bytes, one symbol\n%s%s"
                "      --json              print the geometry as JSON\n"
                "  -h, --help              this help\n",
                kUsage, kSymbolOptionsHelp, kPageOptionsHelp);
}

/* The payload encode would store for the file: compressed, with its trailer. Encryption
 * keeps the length, so no password is asked for. An exit code. */
int PackedLength(const std::string &path, const DocumentOptions &document, uint32_t *length) {
    std::vector<uint8_t> bytes;
    std::string error;
    // The same size limit as in encode, so a file too large there gets the same exit code and text
    // here.
    if (const FileRead read = ReadFileBytes(path, DW_MAX_PAYLOAD, &bytes, &error); read != FileRead::kOk) {
        return Fail(read == FileRead::kTooLarge ? kExitTooLong : kExitIo,
                    read == FileRead::kTooLarge ? FileTooLargeText(path) : error);
    }
    // Raw bytes get no trailer and no compression, so the file's size is already the payload's.
    if (document.raw) return *length = uint32_t(bytes.size()), kExitOk;
    PackOptions pack;
    pack.compress = document.compress;
    pack.fileName = "x"; /* the name's field has a fixed size */
    PackedDocument packed;
    if (const int32_t r = PackDocument(bytes, pack, &packed); r != DW_OK) {
        // Too long is not reported here. The uncompressed size plus the trailer is handed on as
        // the length, and the planning in RunInfo decides what becomes of it. Any other failure
        // ends the command.
        if (r == DW_ERR_TOO_LONG)
            *length = uint32_t(bytes.size() + kTrailerBytes);
        else
            return Fail(ExitCodeFor(r), r, ResultText(r));
    } else {
        *length = uint32_t(packed.payload.size());
    }
    return kExitOk;
}

/* What the command line asks for; `length` -1 when neither INPUT nor --length gave it. */
struct InfoArgs {
    EncodeOptions options;
    bool json = false;
    long length = -1;
};

/* The options into *args, an INPUT's packed length too; -1 to go on, else the exit code. */
int ParseInfoArgs(int argc, char **argv, InfoArgs *args) {
    const auto longOptions = JoinOptions({{"length", required_argument, nullptr, 'l'},
                                          {"output", required_argument, nullptr, 'o'},
                                          {"json", no_argument, nullptr, kOptJson},
                                          {"help", no_argument, nullptr, 'h'}},
                                         {kSymbolLongOptions, kDocumentLongOptions, kPageLongOptions});
    const std::string shortOptions = std::string("l:o:h") + kSymbolShortOptions;
    EncodeOptions &options = args->options;
    options.page.noSheetAllowed = true;
    options.page.printed = true; /* a page, as print makes, unless -o names an image */
    std::string error;
    // getopt_long keeps its position in this global, so it is set back to the first argument
    // before scanning.
    optind = 1;
    for (int c; (c = getopt_long(argc, argv, shortOptions.c_str(), longOptions.data(), nullptr)) != -1;) {
        if (c == 'l') {
            char *end = nullptr;
            args->length = std::strtol(optarg, &end, 10);
            // Four kinds of text are refused: an empty one, one with a rest such as "12k", a
            // negative number and one over the limit. A number too big for a long comes back from
            // strtol as LONG_MAX and so counts as over the limit. Refusing negatives also keeps -1
            // free to mean that no length was given.
            if (!*optarg || *end || args->length < 0 || args->length > long(DW_MAX_PAYLOAD)) {
                return Fail(kExitUsage, std::string("invalid length '") + optarg + "' (0 to " +
                                            std::to_string(DW_MAX_PAYLOAD) + ")");
            }
        } else if (c == 'o') {
            // Only the kind of output matters, so the format found is dropped and no file is
            // opened.
            PageFormat format;
            options.page.printed = IsPagePath(optarg, &format);
        } else if (c == kOptJson) {
            args->json = true;
        } else if (c == 'h') {
            return PrintHelp(), kExitOk;
        } else if (ApplyEncodeOption(c, optarg, &options, &error) != OptionUse::Taken) {
            // The message tells the two outcomes apart: a bad value has set it, while an option
            // that no group knows leaves it empty and gets the usage line.
            if (!error.empty()) return Fail(kExitUsage, error);
            std::fprintf(stderr, "%sTry 'dotweave info --help'.\n", kUsage);
            return kExitUsage;
        }
    }
    // Without an INPUT the length is the one from --length, or still -1, which makes RunInfo look
    // for the largest payload.
    if (optind == argc) return -1;
    // Refuses a second INPUT, and an INPUT together with --length. The test is for 0 or more, so
    // --length 0 counts as given.
    if (optind + 1 != argc || args->length >= 0) {
        Fail(kExitUsage, "give one INPUT or --length");
        std::fputs(kUsage, stderr);
        return kExitUsage;
    }
    uint32_t packed = 0;
    // The file is packed only after all options are read, so --raw and --no-compress count
    // wherever they stand on the command line.
    if (int code = PackedLength(argv[optind], options.document, &packed); code != kExitOk) return code;
    args->length = long(packed);
    return -1;
}

/* The plan described: one symbol's geometry, or the parts, their pages and a part's geometry. */
void DescribePlan(const InfoArgs &args, const sheets::SheetPlan &plan, long length) {
    // The first part's geometry stands for all parts.
    SymbolSummary summary = Summarise(plan.first);
    // A plan for a sheet knows what the sheet's largest symbol holds, which replaces the figure
    // worked out from this symbol's own geometry.
    if (plan.sheet && plan.capacity) summary.largestPayload = int32_t(plan.capacity);
    summary.largerCells = plan.largerCells;
    if (plan.count == 1) {
        if (args.json)
            std::printf("%s\n", JsonText(SummaryJson(plan.first, summary)).c_str());
        else
            std::printf("%s", SummaryText(plan.first, summary).c_str());
        return;
    }
    // The parts are laid out only to count pages, and nothing is drawn. The last placement's page
    // index plus one is the count, so index 2 gives 3 pages; an empty layout gives 0.
    const auto placements = LayOutSymbols(PartBoxes(plan, uint32_t(length)), PartSheet(args.options));
    const uint32_t pages = placements.empty() ? 0 : placements.back().page + 1;
    if (args.json)
        std::printf("%s\n", JsonText({{"parts", plan.count},
                                      {"pages", pages},
                                      {"documentBytes", length},
                                      {"symbol", SummaryJson(plan.first, summary)}})
                                .c_str());
    else
        std::printf("parts:             %u of a %ld-byte document; %u PDF or PostScript pages\n%s", plan.count,
                    length, pages, SummaryText(plan.first, summary).c_str());
}

} // namespace

int RunInfo(int argc, char **argv) {
    InfoArgs args;
    // ParseInfoArgs returns -1 to go on, so any value from 0 up is an exit code, including kExitOk
    // after --help.
    if (const int done = ParseInfoArgs(argc, argv, &args); done >= 0) return done;
    const EncodeOptions &options = args.options;
    long length = args.length;
    // The same condition as in RunEncode, and it must stay the same for the plan shown here to
    // match what encode makes.
    const bool forSheet = !options.document.raw && !options.page.noSheet;
    if (length < 0 && forSheet) { /* the largest payload of the sheet: its largest symbol, full */
        uint16_t chars = 0;
        uint32_t capacity = 0;
        // Only the capacity is used afterwards. It becomes the length, so the planning below
        // treats the question as a document that fills that symbol exactly.
        if (const int32_t r = LargestSymbolOnSheet(options.symbol, PrintableAreaOf(options.page), &chars, &capacity);
            r != DW_OK) {
            return Fail(ExitCodeFor(r), r, PlanFailureText(r, 0, options));
        }
        length = long(capacity);
    }
    // Still negative only when no length was given and no sheet applies, with --raw or --paper
    // none. The plan is then made for an empty payload.
    if (length < 0) length = 0;
    sheets::SheetPlan plan;
    // Without a sheet there is no splitting into parts, so a length over the limit for these
    // symbol options is refused before planning. With a sheet PlanSymbols decides.
    if (const int32_t r = uint64_t(length) > PayloadLimit(options.symbol) && !forSheet
                              ? DW_ERR_TOO_LONG
                              : sheets::PlanSymbols(uint32_t(length), options, forSheet, &plan);
        r != DW_OK) {
        return Fail(ExitCodeFor(r), r, PlanFailureText(r, uint32_t(length), options));
    }
    DescribePlan(args, plan, length);
    return kExitOk;
}

} // namespace dw::cli
