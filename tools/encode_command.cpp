/* dotweave encode: a document becomes a symbol image or a page ready to print. */
#include "imaging/image_limits.h"
#include "imaging/page_image.h"
#include "tools/commands.h"
#include "tools/encode_options.h"
#include "tools/encode_parts.h"
#include "tools/exit_codes.h"
#include "imaging/file_bytes.h"
#include "tools/json.h"
#include "tools/length_limits.h"
#include "tools/result_text.h"
#include "sheets/part_caption.h"
#include "sheets/sheet_plan.h"
#include "tools/plan_failure.h"
#include "tools/option_table.h"
#include "tools/output_format.h"
#include "tools/report.h"
#include "tools/symbol_render.h"
#include "tools/symbol_summary.h"

#include <cstdio>

namespace dw::cli {
namespace {

const char *const kUsage = "usage: dotweave encode INPUT -o OUTPUT [options]\n";

void PrintHelp() {
    std::printf("%s\nStores INPUT (\"-\" = standard input) as a symbol: compressed, optionally\n"
                "encrypted, with its file name. OUTPUT's extension chooses the form: an image at\n"
                "the print resolution (.png, .tif with CCITT G4, .bmp, .pcx; \"-\" = PNG on\n"
                "standard output) or a page ready to print (.pdf, .ps); print it at actual size.\n"
                "Symbols are sized to the sheet (--paper, --left, --top), images too unless\n"
                "--paper none; a document that one of them cannot hold is split into parts, each\n"
                "with a caption: as many on a page as fit, one TIFF page each in OUTPUT.tif, or\n"
                "images OUTPUT-1.png, OUTPUT-2.png, ... Decode them together.\n\n"
                "  -o, --output FILE       the symbol image or page\n%s%s%s"
                "      --json              print the geometry (or the failure) as JSON on standard\n"
                "                          output (on standard error when -o - writes the image there)\n"
                "  -v, --verbose           print the symbol's geometry on standard error\n"
                "  -q, --quiet             say nothing but failures\n"
                "  -h, --help              this help\n",
                kUsage, kDocumentOptionsHelp, kSymbolOptionsHelp, kPageOptionsHelp);
}

/* What the command line asks for. */
struct EncodeArgs {
    EncodeOptions options;
    std::string input, output;
    bool json = false;
};

/* The options into *args; -1 to go on, else the exit code (help shown, or a usage error said). */
int ParseEncodeArgs(int argc, char **argv, EncodeArgs *args) {
    const auto longOptions = JoinOptions({{"output", required_argument, nullptr, 'o'},
                                          {"json", no_argument, nullptr, kOptJson},
                                          {"verbose", no_argument, nullptr, 'v'},
                                          {"quiet", no_argument, nullptr, 'q'},
                                          {"help", no_argument, nullptr, 'h'}},
                                         {kSymbolLongOptions, kDocumentLongOptions, kPageLongOptions});
    const std::string shortOptions = std::string("o:hvq") + kSymbolShortOptions;
    args->options.page.noSheetAllowed = true;
    std::string error;
    optind = 1;
    for (int c; (c = getopt_long(argc, argv, shortOptions.c_str(), longOptions.data(), nullptr)) != -1;) {
        if (c == 'o')
            args->output = optarg;
        else if (c == kOptJson)
            args->json = true;
        else if (c == 'v')
            SetVerbose(true);
        else if (c == 'q')
            SetQuiet(true);
        else if (c == 'h')
            return PrintHelp(), kExitOk;
        else if (OptionUse use = ApplyEncodeOption(c, optarg, &args->options, &error); use == OptionUse::Bad) {
            return Fail(kExitUsage, error);
        } else if (use == OptionUse::NotMine) {
            std::fprintf(stderr, "%sTry 'dotweave encode --help'.\n", kUsage);
            return kExitUsage;
        }
    }
    SetJsonWanted(args->json);
    SetJsonToStandardError(args->output == "-");
    if (optind + 1 != argc || args->output.empty()) {
        Fail(kExitUsage, args->output.empty() ? "no output given (-o)" : "one input expected");
        std::fputs(kUsage, stderr);
        return kExitUsage;
    }
    args->input = argv[optind];
    return -1;
}

/* The input's bytes into *bytes and the payload made of them into *payload. */
int ReadPayload(const EncodeArgs &args, std::vector<uint8_t> *bytes, std::vector<uint8_t> *payload) {
    std::string error;
    if (const FileRead read = ReadFileBytes(args.input, DW_MAX_PAYLOAD, bytes, &error); read != FileRead::kOk) {
        return Fail(read == FileRead::kTooLarge ? kExitTooLong : kExitIo,
                    read == FileRead::kTooLarge ? FileTooLargeText(args.input) : error);
    }
    return PreparePayload(args.input, *bytes, args.options.document, payload);
}

/* The one symbol of the plan written as a page or an image file. */
int WriteSymbolFile(const EncodeArgs &args, const RenderedSymbol &symbolImage, size_t documentSize,
                    const PageFormat &format) {
    const GridParams &params = symbolImage.params;
    const EncodeOptions &options = args.options;
    std::string error;
    if (options.page.printed) {
        /* a printed document says what it is and how to read it; raw bytes are no document */
        const std::string caption = options.document.raw
                                        ? std::string()
                                        : sheets::SymbolCaptionText(StoredName(args.input, options.document),
                                                                    documentSize, sheets::CaptionDate());
        return WriteSymbolPage(args.output, format, options.page, params, symbolImage.bitmap->bitmap, "dotweave",
                               nullptr, caption);
    }
    if (const MonoBitmap &b = symbolImage.bitmap->bitmap;
        !WithinImageLimits(uint32_t(b.width), uint32_t(b.height), &error))
        /* image files are held to what the image layer reads back; a page has no such limit */
        return Fail(kExitGeometry, "as an image file, " + error + "; write a .pdf or .ps page");
    if (!SaveMonoBitmap(args.output, symbolImage.bitmap->bitmap, params.printResolutionX, params.printResolutionY,
                        &error))
        return Fail(kExitIo, error);
    return kExitOk;
}

/* The geometry of the symbol written: as JSON with --json, as text with -v. */
void DescribeSymbol(const EncodeArgs &args, const GridParams &params, const sheets::SheetPlan &plan) {
    SymbolSummary summary = Summarise(params);
    if (plan.sheet && plan.capacity) summary.largestPayload = int32_t(plan.capacity); /* of a symbol of the sheet */
    summary.largerCells = plan.largerCells;
    /* With -o - the image has standard output to itself, so the JSON goes to standard error. */
    if (args.json)
        std::fprintf(args.output == "-" ? stderr : stdout, "%s\n",
                     JsonText({{"output", args.output}, {"symbol", SummaryJson(params, summary)}}).c_str());
    else if (Verbose() && !Quiet())
        std::fprintf(stderr, "%s", SummaryText(params, summary).c_str());
}

} // namespace

int RunEncode(int argc, char **argv) {
    EncodeArgs args;
    if (const int done = ParseEncodeArgs(argc, argv, &args); done >= 0) return done;
    EncodeOptions &options = args.options;
    std::string error;
    if (!EncodeOutputKnown(args.output, &error)) return Fail(kExitIo, error);
    PageFormat format;
    options.page.printed = IsPagePath(args.output, &format);
    if (options.page.printed && options.page.noSheet)
        return Fail(kExitUsage, "a page is printed on a sheet: --paper none is for images only");
    std::vector<uint8_t> bytes, payload;
    if (const int code = ReadPayload(args, &bytes, &payload); code != kExitOk) return code;
    /* A page, or an image for a sheet, holds symbols that fit the sheet: the one asked for
     * when it does, else parts. Raw bytes cannot be split, and an image for no sheet in
     * particular (--paper none) is one symbol, whatever its size. */
    const bool forSheet = !options.document.raw && !options.page.noSheet;
    sheets::SheetPlan plan;
    if (const int32_t r = payload.size() > DW_MAX_PAYLOAD
                              ? DW_ERR_TOO_LONG
                              : sheets::PlanSymbols(uint32_t(payload.size()), options, forSheet, &plan);
        r != DW_OK) {
        return Fail(ExitCodeFor(r), r, PlanFailureText(r, uint32_t(payload.size()), options));
    }
    if (plan.count > 1)
        return WriteDocumentParts(payload, plan, options, args.output, StoredName(args.input, options.document),
                                  args.json);
    RenderedSymbol symbolImage;
    if (const int code = RenderSymbol(payload, plan.symbol, &symbolImage); code != kExitOk) return code;
    if (const int code = WriteSymbolFile(args, symbolImage, bytes.size(), format); code != kExitOk) return code;
    DescribeSymbol(args, symbolImage.params, plan);
    return kExitOk;
}

} // namespace dw::cli
