/* dotweave print: a document's symbol, or a symbol image, on a CUPS printer. */
#include "imaging/file_bytes.h"
#include "imaging/page_image.h"
#include "print/ink_bounds.h"
#include "print/print_queue.h"
#include "print/temporary_file.h"
#include "tools/commands.h"
#include "tools/encode_options.h"
#include "tools/exit_codes.h"
#include "tools/option_table.h"
#include "sheets/part_caption.h"
#include "sheets/sheet_set.h"
#include "tools/plan_failure.h"
#include "tools/progress.h"
#include "tools/result_text.h"
#include "tools/symbol_render.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace dw::cli {
namespace {

// The values start at 600, above any character code, so they cannot clash with the short options.
// The order matters too: RunPrint sends the whole range from kOptPrinter to kOptTimeout to
// ApplyPrintOption, so a new print option belongs inside it.
enum { kOptPrinter = 600, kOptImage, kOptDocument, kOptCopies, kOptForce, kOptWait, kOptTimeout };
const char *const kUsage = "usage: dotweave print DOCUMENT|IMAGE [--printer NAME] [options]\n";

// The %s fields are filled in order: the usage line, then the document, symbol and page option
// texts shared through the included headers.
void PrintHelp() {
    std::printf("%s\nPrints the symbol of DOCUMENT, or a symbol IMAGE that encode wrote (a 1-bit\n"
                "image file is taken for one unless --document is given), at actual size: the\n"
                "job names its paper, resolution and monochrome mode, and no saved option of the\n"
                "queue may scale, turn, mirror or tile it.\n\n"
                "      --printer NAME      CUPS destination (default: the default destination)\n"
                "      --copies N          copies, 1 to 999 (default 1)\n"
                "  -o, --option NAME=VALUE a further CUPS option for the job (repeatable); the\n"
                "                          options of paper, resolution, colour and layout are\n"
                "                          refused\n"
                "      --force             print even where the queue says it cannot print the\n"
                "                          paper, the resolution or the symbol's position\n"
                "      --wait              follow the job until it ends and report how\n"
                "      --timeout SECONDS   longest wait for an answer of the server (default 20)\n"
                "      --image             INPUT is a symbol image\n"
                "      --document          INPUT is a document, even if it is a 1-bit image\n%s%s%s"
                "  -h, --help              this help\n",
                kUsage, kDocumentOptionsHelp, kSymbolOptionsHelp, kPageOptionsHelp);
}

// Only what concerns the job; the document, symbol and page options are gathered in EncodeOptions.
struct PrintOptions {
    std::string printer;
    int copies = 1;
    std::vector<JobOption> extra;
    bool force = false, wait = false;
    int timeout = 20;
};

// Reads a whole decimal number from 1 to max and leaves *out alone on failure. Empty text and
// trailing characters such as "12x" are refused. A number too big for long comes back from strtol
// as LONG_MAX, which is over the maxima used here, so the cast to int stays in range.
bool ParseCount(const char *text, long max, int *out) {
    char *end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < 1 || v > max) return false;
    *out = int(v);
    return true;
}

/* Takes a print option; false with a message for a bad one. */
bool ApplyPrintOption(int c, const char *value, PrintOptions *o, std::string *error) {
    switch (c) {
    // The comma expression stores the message and then yields false, so one return statement
    // covers both outcomes; the cases below use the same form.
    case kOptPrinter: o->printer = value; return !o->printer.empty() || (*error = "the printer name is empty", false);
    case kOptCopies:
        return ParseCount(value, 999, &o->copies) ||
               (*error = std::string("invalid copies '") + value + "' (1 to 999)", false);
    case kOptTimeout:
        return ParseCount(value, 3600, &o->timeout) ||
               (*error = std::string("invalid timeout '") + value + "' (1 to 3600 seconds)", false);
    // The assignment itself yields true, which is also the success value.
    case kOptForce: return o->force = true;
    case kOptWait: return o->wait = true;
    default: break;
    }
    // RunPrint lets only -o get this far, as it handles --image and --document itself.
    const std::string text = value;
    const size_t equals = text.find('=');
    // The name must not be empty, but the value may be: "=x" and "x" are refused, "x=" is taken.
    // The split is at the first equals sign, so "a=b=c" gives the name a and the value b=c.
    if (equals == 0 || equals == std::string::npos)
        return *error = "an option is NAME=VALUE, not '" + text + "'", false;
    const std::string name = text.substr(0, equals);
    // A null reason means that the name is free to use. The job sets the reserved ones itself, and
    // a second value could undo the actual-size layout.
    if (const char *reason = ReservedOptionReason(name))
        return *error = "the option " + name + " " + reason + "; it cannot be given", false;
    o->extra.emplace_back(name, text.substr(equals + 1));
    return true;
}

/* A symbol image as encode writes it: 1-bit, its resolution stored (else the -p option). */
bool LoadSymbolImage(const std::string &path, const SymbolOptions &symbol, RenderedSymbol *out, std::string *error,
                     LoadFailure *failure) {
    // RunPrint also calls this merely to find out what the input is, so failures are only returned
    // through error and never printed here.
    PageImage image;
    if (!LoadPageImage(path, &image, error, failure)) return false;
    if (image.bitsPerPixel != 1) return *error = path + " is not a 1-bit symbol image", false;
    out->bitmap = std::make_unique<OwnedBitmap>(image.width, image.height);
    out->bitmap->pixels = std::move(image.pixels);
    // The move gives the vector another buffer, so the bitmap's pointer has to be set again after
    // it. The line length must follow the loaded image as well, since its rows may be padded
    // differently.
    out->bitmap->bitmap.bits = out->bitmap->pixels.data();
    out->bitmap->bitmap.bytesPerLine = image.bytesPerLine;
    out->params = GridParams{};
    // Each axis is decided by itself: a stored resolution wins, and 0 counts as none stored.
    // PlacementOf divides by these values.
    out->params.printResolutionX = uint16_t(image.dpiX ? image.dpiX : symbol.printDpiX);
    out->params.printResolutionY = uint16_t(image.dpiY ? image.dpiY : symbol.printDpiY);
    return true;
}

/* Where the ink of the sheets lands on them. */
SymbolPlacement PlacementOf(const PageOptions &page, const sheets::SheetSet &set) {
    // A set holds either parts or one single symbol; with parts, the first one's resolution stands
    // for the whole set.
    SymbolPlacement p;
    p.paper = page.paper;
    const GridParams &params = set.parts.empty() ? set.single.params : set.parts[0].symbol.params;
    p.dpiX = params.printResolutionX;
    p.dpiY = params.printResolutionY;
    const InkBox ink = sheets::InkOnSheets(set, page);
    // Converts dots to hundredths of a millimetre, 2540 to the inch. Left and top round down,
    // right and bottom round up, so the box is never smaller than the ink. At 600 dpi, 100 dots
    // are 423.33, which gives 423 as a left edge and 424 as a right edge. The product is taken in
    // 64 bits to keep it from overflowing.
    auto mm100 = [](int64_t dots, int64_t dpi, bool up) { return int32_t((dots * 2540 + (up ? dpi - 1 : 0)) / dpi); };
    p.left = mm100(ink.left, p.dpiX, false);
    p.top = mm100(ink.top, p.dpiY, false);
    p.right = mm100(ink.right, p.dpiX, true);
    p.bottom = mm100(ink.bottom, p.dpiY, true);
    return p;
}

/* The sheets as a PDF on a sheet of the given size; an exit code. */
int WriteSheetPdf(const std::string &path, const sheets::SheetSet &set, const EncodeOptions &options,
                  SheetSize sheet) {
    // A failure shows in one of two ways: a result code with its own text and exit code, or, while
    // result is still DW_OK, a message in error that ends as kExitIo.
    int32_t result = DW_OK;
    std::string error;
    const bool written = sheets::WriteSheets(path, PageFormat::Pdf, sheet, options, sheets::ContentOf(set),
                                             TerminalProgress, &result, &error);
    // Ends the progress line first, so that an error message starts on a line of its own.
    EndProgress();
    sheets::ReleaseCaptionFonts();
    if (written) return kExitOk;
    std::fprintf(stderr, "dotweave print: %s\n", result != DW_OK ? ResultText(result) : error.c_str());
    return result != DW_OK ? ExitCodeFor(result) : kExitIo;
}

/* The states a job passes through on its way; the last one is reported with its reasons. */
void ReportState(const std::string &state) {
    // Other states are passed over in silence here, because Send prints the end of the job itself.
    if (state == "pending" || state == "processing") std::fprintf(stderr, "dotweave print: %s\n", state.c_str());
}

/* Lays the page out on the queue's own sheet, sends it unless the queue cannot print it
 * as laid out (or --force), and follows the job with --wait. Returns an exit code. */
int Send(const sheets::SheetSet &set, const EncodeOptions &options, const std::string &title, const PrintOptions &o) {
    // The order is: draw on the nominal sheet, open the queue, redraw if its sheet differs, check
    // the placement, print, and wait if asked. Each step returns at its first failure, so nothing
    // reaches the printer before all checks are done.
    const PageOptions &page = options.page;
    // An empty TMPDIR is treated like an unset one.
    const char *tmp = std::getenv("TMPDIR");
    const TemporaryFile pdf(tmp && *tmp ? tmp : "/tmp", "dotweave-print-", ".pdf");
    if (!pdf.ok()) return std::fprintf(stderr, "dotweave print: %s\n", pdf.error().c_str()), kExitIo;
    /* on the paper's nominal sheet first, so that a symbol too large for it is told before
     * any server is asked */
    if (int code = WriteSheetPdf(pdf.path(), set, options, SheetSizeOf(page.paper)); code != kExitOk) return code;

    std::string error;
    const std::unique_ptr<PrintQueue> queue = OpenPrintQueue(o.timeout, o.printer, &error);
    if (!queue) return std::fprintf(stderr, "dotweave print: %s\n", error.c_str()), kExitIo;
    const SheetSize nominal = SheetSizeOf(page.paper), sheet = queue->Sheet(page.paper);
    // The queue's idea of the paper may differ slightly from the nominal size. Beyond a thousandth
    // of a point on either side, the PDF is written again to the same path, so the job always gets
    // the sheet the queue will use.
    if (std::fabs(sheet.widthPt - nominal.widthPt) > 1e-3 || std::fabs(sheet.heightPt - nominal.heightPt) > 1e-3)
        if (int code = WriteSheetPdf(pdf.path(), set, options, sheet); code != kExitOk) return code;

    PrintRequest request;
    request.pdfPath = pdf.path();
    request.title = title;
    request.placement = PlacementOf(page, set);
    request.copies = o.copies;
    request.options = o.extra;
    const std::vector<std::string> problems = queue->Problems(request.placement);
    // Problems are printed in either case; --force only marks them as warnings and lets the job go
    // on.
    for (const std::string &problem : problems)
        std::fprintf(stderr, "dotweave print: %s%s\n", o.force ? "warning: " : "", problem.c_str());
    if (!problems.empty() && !o.force) {
        std::fprintf(stderr, "dotweave print: nothing sent to \"%s\" (--force sends it all the same)\n",
                     queue->name().c_str());
        return kExitGeometry;
    }
    // Job number 0 means that the job was not accepted, with the reason in error.
    const int id = queue->Print(request, &error);
    if (id == 0) return std::fprintf(stderr, "dotweave print: %s\n", error.c_str()), kExitIo;
    std::fprintf(stderr, "dotweave print: job %d sent to \"%s\"\n", id, queue->name().c_str());
    if (!o.wait) return kExitOk;
    // Wait calls ReportState with the states on the way, then hands back how the job ended.
    const JobEnd end = queue->Wait(id, ReportState);
    if (end.completed) return std::fprintf(stderr, "dotweave print: job %d completed\n", id), kExitOk;
    // An end without a state name is reported as lost. Any end other than completed gives kExitIo,
    // so a script using --wait can tell.
    std::fprintf(stderr, "dotweave print: job %d %s%s%s\n", id, end.state.empty() ? "lost" : end.state.c_str(),
                 end.reason.empty() ? "" : ": ", end.reason.c_str());
    return kExitIo;
}

/* The sheets of a document of `documentBytes` bytes, as encode makes them for a PDF: its
 * symbol, or its parts, with their captions. */
int PrintDocument(const std::vector<uint8_t> &payload, uint64_t documentBytes, const EncodeOptions &options,
                  const std::string &name, const std::string &title, const PrintOptions &o) {
    sheets::SheetPlan plan;
    // The length is tested before the cast to uint32_t, so an oversized payload cannot wrap round
    // to a small number and be planned as a short one.
    int32_t r = payload.size() > DW_MAX_PAYLOAD
                    ? DW_ERR_TOO_LONG
                    : sheets::PlanSymbols(uint32_t(payload.size()), options, !options.document.raw, &plan);
    /* offsets that leave no area for a symbol: the symbol asked for, placed where they say,
     * so that the page and the queue tell what is wrong with them */
    if (r == DW_ERR_TOO_WIDE || r == DW_ERR_TOO_HIGH)
        r = sheets::PlanSymbols(uint32_t(payload.size()), options, false, &plan);
    // Reached with the result of the second plan if there was one, so a width or height failure is
    // only reported when that plan fails too.
    if (r != DW_OK)
        return std::fprintf(stderr, "dotweave print: %s\n",
                            PlanFailureText(r, uint32_t(payload.size()), options).c_str()),
               ExitCodeFor(r);
    sheets::SheetSet set;
    // documentBytes is the size of the file as read, which can differ from payload.size() once the
    // document is packed.
    const int32_t made = sheets::MakeSheetSet(payload, plan, options, name, documentBytes, sheets::CaptionDate(),
                                              TerminalProgress, &set);
    EndProgress();
    if (made != DW_OK) return std::fprintf(stderr, "dotweave print: %s\n", ResultText(made)), ExitCodeFor(made);
    return Send(set, options, title, o);
}

/* A document file (not a symbol image) read, packed and printed; an encrypted one only
 * when its password can be had. */
int PrintDocumentFile(const std::string &input, const EncodeOptions &options, const PrintOptions &print) {
    std::string error;
    const PasswordSource &source = options.document.password;
    // Checked before the input is read, so a missing password source is reported at once. Raw
    // input skips the check, and so does a given file or descriptor.
    if (options.document.encrypt && !options.document.raw && source.file.empty() && source.fd < 0) {
        /* asking is only possible at a terminal; without one this is a command-line fault */
        const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (tty < 0)
            return std::fprintf(stderr, "dotweave print: --encrypt needs a password: there is no terminal to ask, "
                                        "use --password-file or --password-fd\n"),
                   kExitUsage;
        // Opened only to see whether a terminal exists; ReadPassword opens its own when it
        // prompts.
        close(tty);
    }
    std::vector<uint8_t> bytes, payload;
    // The reader is given the payload limit, and a file over it gets kExitTooLong rather than the
    // general kExitIo.
    if (const FileRead read = ReadFileBytes(input, DW_MAX_PAYLOAD, &bytes, &error); read != FileRead::kOk)
        return std::fprintf(stderr, "dotweave print: %s\n", error.c_str()),
               read == FileRead::kTooLarge ? kExitTooLong : kExitIo;
    // A failure's exit code is handed on unchanged.
    if (int code = PreparePayload(input, bytes, options.document, &payload); code != kExitOk) return code;
    return PrintDocument(payload, bytes.size(), options, StoredName(input, options.document), input, print);
}

} // namespace

// Parses the options, decides whether the input is a symbol image or a document, and takes the
// matching path; both end in Send. Faults in the command line return kExitUsage before any input
// is opened.
int RunPrint(int argc, char **argv) {
    const auto longOptions = JoinOptions({{"printer", required_argument, nullptr, kOptPrinter},
                                          {"copies", required_argument, nullptr, kOptCopies},
                                          {"option", required_argument, nullptr, 'o'},
                                          {"force", no_argument, nullptr, kOptForce},
                                          {"wait", no_argument, nullptr, kOptWait},
                                          {"timeout", required_argument, nullptr, kOptTimeout},
                                          {"image", no_argument, nullptr, kOptImage},
                                          {"document", no_argument, nullptr, kOptDocument},
                                          {"help", no_argument, nullptr, 'h'}},
                                         {kSymbolLongOptions, kDocumentLongOptions, kPageLongOptions});
    // The colon makes -o take a value. Its letter and h must not also occur in the shared symbol
    // options.
    const std::string shortOptions = std::string("ho:") + kSymbolShortOptions;
    EncodeOptions options;
    // Set before parsing, so the page options are applied to a page already marked as printed.
    options.page.printed = true;
    PrintOptions print;
    std::string error;
    int kind = 0; /* 0: decide by the file, kOptImage, kOptDocument */
    // getopt_long keeps its position in this global, so it is set back to the first argument in
    // case something parsed options earlier.
    optind = 1;
    for (int c; (c = getopt_long(argc, argv, shortOptions.c_str(), longOptions.data(), nullptr)) != -1;) {
        // These two must be tested first: their values lie between kOptPrinter and kOptTimeout, so
        // the range test below would otherwise send them to ApplyPrintOption with a null optarg.
        if (c == kOptImage || c == kOptDocument)
            kind = c;
        else if (c == 'h')
            return PrintHelp(), kExitOk;
        else if (c == 'o' || (c >= kOptPrinter && c <= kOptTimeout)) {
            if (!ApplyPrintOption(c, optarg, &print, &error))
                return std::fprintf(stderr, "dotweave print: %s\n", error.c_str()), kExitUsage;
        } else if (OptionUse use = ApplyEncodeOption(c, optarg, &options, &error); use == OptionUse::Bad) {
            std::fprintf(stderr, "dotweave print: %s\n", error.c_str());
            return kExitUsage;
        } else if (use == OptionUse::NotMine) {
            std::fprintf(stderr, "%sTry 'dotweave print --help'.\n", kUsage);
            return kExitUsage;
        }
    }
    // After parsing, optind is at the first operand, so exactly one must be left.
    if (optind + 1 != argc) return std::fprintf(stderr, "dotweave print: one input expected\n%s", kUsage), kExitUsage;
    const std::string input = argv[optind];

    /* Without --image or --document, a file that loads as a 1-bit image is a symbol image. */
    RenderedSymbol symbolImage;
    LoadFailure failure = LoadFailure::kNone;
    // The conditions run left to right, and loading comes last. With --document nothing is loaded,
    // and "-" is tried as an image only with --image.
    const bool image = kind != kOptDocument && (kind == kOptImage || input != "-") &&
                       LoadSymbolImage(input, options.symbol, &symbolImage, &error, &failure);
    // Only with --image is a failed load an error. Otherwise the message is dropped and the input
    // goes on as a document.
    if (kind == kOptImage && !image)
        return std::fprintf(stderr, "dotweave print: %s\n", error.c_str()),
               failure == LoadFailure::kTooLarge ? kExitGeometry : kExitIo;
    if (!image) return PrintDocumentFile(input, options, print);
    // parts stays empty, which is how PlacementOf knows to take the resolution from the single
    // symbol.
    sheets::SheetSet set;
    set.single = std::move(symbolImage);
    return Send(set, options, input, print);
}

} // namespace dw::cli
