/* dotweave decode: reads the symbol on a page image back into the document it holds. */
#include "document/file_name.h"
#include "dotweave/framing.h"
#include "library/result_table.h"
#include "readroad/read_road.h"
#include "readroad/status_text.h"
#include "readroad/string_table.h"
#include "document/safe_write.h"
#include "document/trailer.h"
#include "tools/commands.h"
#include "tools/decode_output.h"
#include "tools/decode_passwords.h"
#include "sheets/debug_image.h"
#include "tools/exit_codes.h"
#include "imaging/file_bytes.h"
#include "tools/json.h"
#include "tools/option_table.h"
#include "tools/password_input.h"
#include "tools/progress.h"
#include "tools/report.h"
#include "tools/result_text.h"
#include "readroad/missing_parts.h"
#include "tools/parts_out.h"
#include "tools/stack_output.h"
#include "tools/symbol_options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace dw::cli {
namespace {

enum {
    kOptQuiet = 700,
    kOptDebugImage,
    kOptOverwrite,
    kOptRawOut,
    kOptPasswordFileIn,
    kOptPasswordFdIn,
    kOptPartsOut,
    kOptWorkers,
    kOptMemory
};
const char *const kUsage = "usage: dotweave decode IMAGE... [-o DIR/|FILE] [options]\n"
                           "       dotweave decode --parts-out DIR IMAGE... [options]\n";

void PrintHelp() {
    std::printf("%s\nReads the symbol on a scanned page (any image format; \"-\" = standard input) and\n"
                "writes the document it holds under its stored name into DIR (default: the current\n"
                "directory) or to the FILE -o names, asking for the password of an encrypted\n"
                "document. A document in parts is read from several images, in any order, repeats\n"
                "allowed; it is written only when every part is there and the whole verifies, else\n"
                "the missing parts are listed. Pages of several documents are sorted by document:\n"
                "every whole one is written into DIR, the others are listed with their missing\n"
                "parts (exit 18 when some were written and some not).\n\n"
                "  -o, --output DIR/|FILE  where the document goes: a folder (one that exists, or a\n"
                "                          path ending in '/', created when missing) that takes it\n"
                "                          under its stored name; any other path is the file it is\n"
                "                          written to; \"-\" = the document's bytes on standard\n"
                "                          output (then --json goes to standard error)\n"
                "      --raw               write the payload as read, without unpacking a document,\n"
                "                          to the file -o names (default: standard output)\n"
                "      --overwrite         replace a file of the document's name\n"
                "      --password-file F   the password is F's first line\n"
                "      --password-fd N     the password is the first line read from descriptor N\n"
                "  -c, --chars N           characters per line of the symbol (default: found)\n"
                "  -p, --print-dpi N       resolution the symbol was printed at\n"
                "  -s, --scan-dpi N        resolution of the scan (default: the image file's)\n"
                "      --compact           the symbol uses the compact cell table\n"
                "  -v, --verbose           show the reader's status lines\n"
                "  -q, --quiet             say nothing but failures\n"
                "      --json              print the result, or the failure, as JSON on standard\n"
                "                          output (on standard error when standard output has the\n"
                "                          document or the payload)\n"
                "      --debug-image FILE  draw the candidate frames, the frame taken and the\n"
                "                          read-status map over the page (one image only)\n"
                "      --parts-out DIR     write what every symbol holds as a part file into DIR\n"
                "                          (created when missing) and put no document together;\n"
                "                          'dotweave assemble' does that from the part files\n"
                "      --workers N         pages read at once (default: one for each core)\n"
                "      --memory-budget MB  what the pages read at once may take together, in MiB\n"
                "                          (default 1024; a larger page is read alone)\n"
                "  -h, --help              this help\n",
                kUsage);
}

/* How far a read got: nothing, its frame taken, its lines sampled, its correction done. */
int Reached(const sheets::ReadTrace &t) { return !t.status.empty() ? 3 : t.dataLines ? 2 : t.frameTaken ? 1 : 0; }

/* The command's side of the read road: status lines on stderr when verbose, else a
 * running line; and the traces of the reads for --debug-image: a later read of the page
 * starts a trace of its own, and of those before it the one that got furthest is kept. */
class DecodeStatus : public StatusSink {
public:
    bool verbose = false;
    bool payloadStarted = false; /* from then on the events are 110 and 111, not the reader's */
    sheets::ReadTrace trace;     /* the read under way, at the end the one that ended */
    sheets::ReadTrace furthest;  /* of the reads before it, the one that got furthest (the first of equals) */

    /* What the picture shows: the read that succeeded, or the one of a failure that got furthest. */
    sheets::ReadTrace &Drawn(bool read) { return !read && Reached(furthest) > Reached(trace) ? furthest : trace; }

    void StatusLine(const std::string &line) override {
        if (verbose) std::fprintf(stderr, "%s\n", line.c_str());
    }
    void ProgressEvent(int32_t event, int32_t value, intptr_t detail) override {
        if (payloadStarted) {
            if (!verbose && !Quiet()) TerminalProgress(event, value, detail);
            return;
        }
        if (!verbose && !Quiet() && event == DW_EV_READ_BAND)
            ShowProgressLine("Reading line " + std::to_string(detail) + " of " + std::to_string(trace.dataLines));
        if (event == DW_EV_FRAME && detail) {
            std::memcpy(trace.frame, reinterpret_cast<const int32_t *>(detail), sizeof trace.frame);
            trace.frameTaken = true;
        } else if (event == DW_EV_READ_AGAIN) {
            if (Reached(trace) > Reached(furthest)) furthest = std::move(trace);
            trace = sheets::ReadTrace{};
            trace.halving = value == DW_AGAIN_HALVED ? int(detail) : 1;
            trace.turned = value == DW_AGAIN_TURNED;
        } else if (event == DW_EV_GEOMETRY) {
            trace.charsPerLine = uint16_t(value);
            trace.dataLines = uint32_t(detail);
        } else if (event == DW_EV_CORRECTED && detail) {
            const DecodeBuffers *buffers = reinterpret_cast<const DecodeBuffers *>(detail);
            const size_t size = size_t(trace.charsPerLine) * trace.dataLines;
            if (buffers->status && size <= DW_MAX_PAYLOAD)
                trace.status.assign(buffers->status, buffers->status + size);
        }
    }
};

/* What the command line asks for. */
struct DecodeArgs {
    SymbolOptions symbol;
    PasswordSource passwordSource;
    std::string output, debugImage, partsOut;
    size_t workers = 0;
    uint64_t memoryBudget = kDefaultMemoryBudget;
    bool raw = false, overwrite = false, json = false, scanGiven = false, verbose = false;
    std::vector<std::string> images;
};

/* One decode under way: what was asked, the road, its front ends and what the read gathered. */
struct DecodeRun {
    const DecodeArgs &args;
    const DecodeOutput &target;
    DecodeStatus &status;
    DecodePasswords &passwords;
    ReadRoad &road;
    PageGathering gathering;
    UnreadPages unread;
};

int ExitForDocument(int32_t result) {
    switch (result) {
    case DW_ERR_CHECK_VALUE: return kExitPassword;
    case DW_ERR_CANCELLED: return kExitCancelled;
    case DW_ERR_MEMORY: return kExitFailure;
    default: return kExitBadDocument;
    }
}

std::string DocumentFailure(int32_t result) {
    const char *text = UnpackFailureText(result);
    return text ? text : "the decoded data is not a valid document (try --raw to see the payload)";
}

/* The files of the pages not read, as a JSON list. */
Json JsonNames(const UnreadPages &pages) {
    Json list = Json::array();
    for (const auto &page : pages) list.push_back(page.first);
    return list;
}

/* The JSON of a read that gave no document: its result, exit code, text and the reader's status. */
Json JsonFailure(int32_t result, int code) {
    return {{"result", result}, {"exit", code}, {"text", ResultText(result)}, {"status", ResultStatusText(result)}};
}

/* Why the symbols read do not make a document: exit 15 for missing parts, 14 otherwise. */
int ReportGathering(int32_t result, uint16_t count, const std::vector<uint16_t> &missing, const UnreadPages &unread) {
    std::string text;
    if (result == kPartsMissing)
        text = "parts missing: " + MissingPartsText(missing, count) + "; nothing written";
    else if (result == kOtherDocuments)
        text = "the symbols belong to different documents; nothing written";
    else if (result == DW_ERR_PART_TRAILER)
        text = std::string(ResultText(result)) + "; nothing written";
    else
        text = "the parts put together do not match their length and hash; nothing written";
    const int code = Fail(result == kPartsMissing ? kExitPartsMissing : kExitBadDocument, result, text);
    if (JsonWanted())
        PrintJson({{"result", result},
                   {"exit", code},
                   {"text", text},
                   {"parts", count},
                   {"missing", missing},
                   {"unread", JsonNames(unread)}});
    return code;
}

int ReportGathering(int32_t result, const PageGathering &gathering, const UnreadPages &unread) {
    return ReportGathering(result, gathering.parts().count(), gathering.parts().Missing(), unread);
}

/* Unpacks the road's decoded data, asking for the password of an encrypted document:
 * the document, or the failure with its exit code and text. */
UnpackAnswer UnpackRead(DecodeRun &run) {
    run.status.payloadStarted = true;
    int32_t unpacked = run.road.Unpack();
    EndProgress();
    DecodePasswords &passwords = run.passwords;
    if (unpacked == DW_ERR_CANCELLED && passwords.gaveUpAfterWrong) unpacked = DW_ERR_CHECK_VALUE;
    if (unpacked == DW_OK) return {DW_OK, kExitOk, {}, &run.road.document()};
    if (unpacked == DW_ERR_CANCELLED && passwords.failure != PasswordFailure::kNone)
        return {unpacked, ExitCodeFor(passwords.failure), passwords.failureText, nullptr};
    return {unpacked, ExitForDocument(unpacked), DocumentFailure(unpacked), nullptr};
}

/* Unpacks the decoded data (one symbol's, or the parts' put together) and writes the
 * document where -o said; `parts` is the number of parts it came in, 0 for one symbol. */
int WriteDocument(DecodeRun &run, uint16_t parts) {
    ReadRoad &road = run.road;
    const DecodeOutput &output = run.target;
    if (const UnpackAnswer answer = UnpackRead(run); !answer.document) {
        road.Finish(answer.result);
        return Fail(answer.exitCode, answer.result, answer.text + "; nothing written");
    }
    const UnpackedDocument &document = road.document();
    const bool toStandardOutput = output.standardOutput;
    const std::string &directory = output.directory;
    const std::string &name = output.fileName.empty() ? document.fileName : output.fileName;
    std::string error;
    if (toStandardOutput) {
        road.Finish(DW_OK);
        if (!WriteFileBytes("-", document.bytes.data(), document.bytes.size(), &error)) return Fail(kExitIo, error);
    } else {
        if (output.fileName.empty() && !IsPlainFileName(document.fileName)) {
            road.Finish(DW_ERR_BAD_REQUEST);
            return Fail(kExitBadDocument, "the stored file name is not safe to use; nothing written "
                                          "(use -o - for the document's bytes, or --raw)");
        }
        int errorNumber = 0;
        const int32_t written = WriteDocumentFile(directory, name, document.bytes, run.args.overwrite, &errorNumber);
        road.Finish(written);
        if (written != DW_OK)
            return Fail(kExitIo, "cannot write " + name + " in " + directory + ": " +
                                     (errorNumber ? std::strerror(errorNumber) : "failed") +
                                     (errorNumber == EEXIST ? " (use --overwrite to replace it)" : ""));
    }
    const std::string where = toStandardOutput ? std::string("-") : directory + "/" + name;
    if (!Quiet() && !JsonWanted()) /* with --json the object says it */
        std::fprintf(stderr, "%s: %zu bytes%s%s\n",
                     toStandardOutput ? (document.fileName + " on standard output").c_str() : where.c_str(),
                     document.bytes.size(), document.encrypted ? ", was encrypted" : "",
                     document.compressed ? ", was compressed" : "");
    if (!JsonWanted()) return kExitOk;
    Json object = {{"result", 1},
                   {"file", where},
                   {"name", document.fileName},
                   {"bytes", document.bytes.size()},
                   {"encrypted", document.encrypted},
                   {"compressed", document.compressed},
                   {"charsPerLine", uint32_t{road.request().charsPerLine}}};
    if (parts) object["parts"] = parts;
    PrintJson(object);
    return kExitOk;
}

/* The page with what the read saw drawn over it; false after saying why it could not be written. */
bool WriteReadPicture(const std::string &path, const PageImage &page, sheets::ReadTrace *trace) {
    FrameCorners candidates[DW_MAX_FRAMES];
    int16_t count = 0;
    if (AutoFrame(page.pixels.data(), page.width, page.height, page.bytesPerLine, page.bitsPerPixel, candidates,
                  &count) == DW_OK)
        for (int i = 0; i < count && i < DW_MAX_FRAMES; ++i) {
            const FrameCorners &f = candidates[i];
            trace->candidates.push_back({f.x0, f.y0, f.x1, f.y1, f.x2, f.y2, f.x3, f.y3});
        }
    sheets::PlaceFrameOnPage(trace);
    std::string error, note;
    if (sheets::WriteDebugImage(path, page, *trace, &error, &note)) {
        if (!note.empty()) Warn(note);
        return true;
    }
    Fail(kExitIo, error);
    return false;
}

/* --workers N (1 to 1024) or --memory-budget MiB (64 to 1,048,576) into *args; false
 * after saying why the number is not one. */
bool ParseWorkOption(bool workers, const char *text, DecodeArgs *args) {
    char *end = nullptr;
    errno = 0;
    const unsigned long long n = std::strtoull(text, &end, 10);
    const unsigned long long low = workers ? 1 : 64, high = workers ? 1024 : 1048576;
    if (errno || end == text || *end || text[0] == '-' || n < low || n > high) {
        Fail(kExitUsage, std::string(workers ? "--workers" : "--memory-budget") + " takes a number from " +
                             std::to_string(low) + " to " + std::to_string(high) + ", not '" + text + "'");
        return false;
    }
    if (workers) args->workers = size_t(n);
    else args->memoryBudget = uint64_t(n) << 20;
    return true;
}

/* The options into *args; -1 to go on, else the exit code (help shown, or a usage error said). */
int ParseDecodeArgs(int argc, char **argv, DecodeArgs *args) {
    const auto longOptions = JoinOptions({{"output", required_argument, nullptr, 'o'},
                                          {"raw", no_argument, nullptr, kOptRawOut},
                                          {"overwrite", no_argument, nullptr, kOptOverwrite},
                                          {"password-file", required_argument, nullptr, kOptPasswordFileIn},
                                          {"password-fd", required_argument, nullptr, kOptPasswordFdIn},
                                          {"verbose", no_argument, nullptr, 'v'},
                                          {"quiet", no_argument, nullptr, 'q'},
                                          {"json", no_argument, nullptr, kOptJson},
                                          {"debug-image", required_argument, nullptr, kOptDebugImage},
                                          {"parts-out", required_argument, nullptr, kOptPartsOut},
                                          {"workers", required_argument, nullptr, kOptWorkers},
                                          {"memory-budget", required_argument, nullptr, kOptMemory},
                                          {"help", no_argument, nullptr, 'h'}},
                                         {kSymbolLongOptions});
    args->symbol.printDpiX = args->symbol.scanDpi = 0;
    std::string error;
    optind = 1;
    for (int c; (c = getopt_long(argc, argv, "o:vqhc:p:s:", longOptions.data(), nullptr)) != -1;) {
        switch (c) {
        case 'o': args->output = optarg; break;
        case kOptRawOut: args->raw = true; break;
        case kOptOverwrite: args->overwrite = true; break;
        case kOptPasswordFileIn: args->passwordSource.file = optarg; break;
        case kOptPasswordFdIn:
            if (!ParseDescriptor(optarg, &args->passwordSource.fd))
                return Fail(kExitUsage, std::string("invalid descriptor '") + optarg + "' (a number, 0 or more)");
            break;
        case 'v': args->verbose = true; break;
        case 'q': SetQuiet(true); break;
        case kOptJson: args->json = true; break;
        case kOptDebugImage: args->debugImage = optarg; break;
        case kOptPartsOut: args->partsOut = optarg; break;
        case kOptWorkers:
        case kOptMemory:
            if (!ParseWorkOption(c == kOptWorkers, optarg, args)) return kExitUsage;
            break;
        case 'h': return PrintHelp(), kExitOk;
        default:
            if (c == 's') args->scanGiven = true;
            if (ApplySymbolOption(c, optarg, &args->symbol, &error) == OptionUse::Taken) break;
            if (!error.empty()) Fail(kExitUsage, error);
            std::fprintf(stderr, "%sTry 'dotweave decode --help'.\n", kUsage);
            return kExitUsage;
        }
    }
    args->images.assign(argv + optind, argv + argc);
    return -1;
}

ReadOptions ReadOptionsOf(const DecodeArgs &args) {
    ReadOptions options;
    options.charsPerLine = args.symbol.charsPerLine;
    options.printResolution = args.symbol.printDpiX;
    options.scanResolution = args.symbol.scanDpi;
    options.scanFromFile = !args.scanGiven;
    options.cellTable = args.symbol.compact ? 1 : 0;
    options.workers = args.workers;
    options.memoryBudget = args.memoryBudget;
    return options;
}

/* After reading several pages that hold one document at most: the pages not read, then
 * the document or why there is none, as for the pages of one document. */
int EndOneDocument(DecodeRun &run, const DocumentStack &stack, int32_t read) {
    for (const auto &[page, said] : SkippedPages(run.unread, run.road.loadErrors()))
        std::fprintf(stderr, "dotweave decode: %s: %s\n", page.c_str(), said.c_str());
    if (stack.empty()) {
        const int code = Fail(ExitCodeFor(read), read, "no image gave a symbol; nothing written");
        if (JsonWanted()) {
            Json object = JsonFailure(read, code);
            object["unread"] = JsonNames(run.unread);
            PrintJson(object);
        }
        return code;
    }
    const StackedDocument &document = stack.documents()[0];
    std::vector<uint8_t> decoded;
    if (const int32_t gathered = document.Decoded(&decoded); gathered != DW_OK)
        return ReportGathering(gathered, document.parts.count(), document.parts.Missing(), run.unread);
    run.road.UseDecoded(std::move(decoded));
    return WriteDocument(run, document.parts.count());
}

/* Several pages, or --parts-out: every symbol sorted by document; the part files written,
 * the one document as before, or every document of the stack into the folder. */
int ReadStackOfPages(DecodeRun &run) {
    DocumentStack stack;
    PartFileWriter parts(run.args.partsOut);
    const bool partsOut = !run.args.partsOut.empty();
    if (partsOut && !parts.MakeFolder()) return kExitIo;
    const SymbolTaker kept = [&](std::span<const uint8_t> symbol, const std::string &) { return parts.Write(symbol); };
    const int32_t read =
        run.road.ReadStack(run.args.images, ReadOptionsOf(run.args), &stack, &run.unread, partsOut ? kept : nullptr);
    EndProgress();
    for (const std::string &limit : run.road.pageLimits()) Warn(limit);
    if (partsOut) return parts.Report(stack, SkippedPages(run.unread, run.road.loadErrors()), read);
    if (stack.documents().size() <= 1) return EndOneDocument(run, stack, read);
    if (run.target.standardOutput || !run.target.fileName.empty())
        return Fail(kExitUsage, "the pages hold " + std::to_string(stack.documents().size()) +
                                    " documents; -o names one file: give a folder for them");
    const DocumentUnpacker unpack = [&](std::vector<uint8_t> decoded) {
        DocumentTrailer trailer;
        std::span<const uint8_t> body;
        run.passwords.document = SplitDecoded(decoded, &trailer, &body) == DW_OK ? trailer.fileName : "";
        run.road.UseDecoded(std::move(decoded));
        return UnpackRead(run);
    };
    return WriteStack(stack, SkippedPages(run.unread, run.road.loadErrors()), run.target, run.args.overwrite, unpack);
}

/* The payload as read, without unpacking it, to the file -o names or standard output. */
int WriteRaw(DecodeRun &run) {
    ReadRoad &road = run.road;
    road.Finish(DW_OK);
    const std::vector<uint8_t> &decoded = road.decoded();
    std::string error;
    if (!WriteFileBytes(run.args.output.empty() ? "-" : run.args.output, decoded.data(), decoded.size(), &error,
                        0600))
        return Fail(kExitIo, error);
    if (JsonWanted())
        PrintJson(
            {{"result", 1}, {"bytes", decoded.size()}, {"charsPerLine", uint32_t{road.request().charsPerLine}}});
    return kExitOk;
}

/* After reading one page: the picture of the read, then the payload, the document or why
 * there is none. `result` is the result of the read's last step (ReadRoad::step). */
int EndOnePage(DecodeRun &run, int32_t result) {
    ReadRoad &road = run.road;
    if (road.step() == ReadStep::kLoad)
        return Fail(road.loadFailure() == LoadFailure::kTooLarge ? kExitGeometry : kExitIo, road.loadError());
    const bool symbolRead = road.step() == ReadStep::kGather || result == DW_OK;
    const std::string &picture = run.args.debugImage;
    if (!picture.empty() && !WriteReadPicture(picture, road.page(), &run.status.Drawn(symbolRead))) {
        road.Finish(symbolRead ? DW_OK : result);
        return kExitIo;
    }
    if (!symbolRead) {
        road.Finish(result);
        /* the cause in plain words and what to try; the reader's own status text is in -v and the JSON */
        const int code = Fail(ExitCodeFor(result), result, run.args.images[0] + ": " + ResultMessage(result));
        if (JsonWanted()) PrintJson(JsonFailure(result, code));
        return code;
    }
    if (run.args.raw) return WriteRaw(run);
    /* a part of a document, gathered with the page's other symbols that hold more of it */
    if (road.step() != ReadStep::kGather) return WriteDocument(run, 0);
    if (result == DW_OK) return WriteDocument(run, run.gathering.parts().count());
    road.Finish(result);
    return ReportGathering(result, run.gathering, run.unread);
}

} // namespace

int RunDecode(int argc, char **argv) {
    DecodeArgs args;
    if (const int done = ParseDecodeArgs(argc, argv, &args); done >= 0) return done;
    SetJsonWanted(args.json);
    SetVerbose(args.verbose);
    /* standard output is the document's, the raw payload's or the debug image's when one
     * goes there, and it takes one of them */
    const bool dataToStandardOutput = args.output == "-" || (args.raw && args.output.empty());
    SetJsonToStandardError(dataToStandardOutput || args.debugImage == "-");
    if (dataToStandardOutput && args.debugImage == "-")
        return Fail(kExitUsage, "standard output takes the document or the debug image, not both");
    if (args.images.empty()) return Fail(kExitUsage, "no image given"), std::fputs(kUsage, stderr), kExitUsage;
    /* a multi-page TIFF or a PDF of several pages is read as several images */
    const bool severalPages = SeveralPages(args.images);
    if (severalPages && (args.raw || !args.debugImage.empty()))
        return Fail(kExitUsage, "--raw and --debug-image take one page"), std::fputs(kUsage, stderr), kExitUsage;
    if (!args.partsOut.empty() && (args.raw || !args.debugImage.empty() || !args.output.empty()))
        return Fail(kExitUsage, "--parts-out takes neither -o, --raw nor --debug-image"), std::fputs(kUsage, stderr),
               kExitUsage;
    DecodeOutput target;
    std::string error;
    if (!args.raw && !ResolveDecodeOutput(args.output, &target, &error)) return Fail(kExitIo, error);

    DecodeStatus status;
    status.verbose = args.verbose;
    DecodePasswords passwords(args.passwordSource);
    const FrontEnd ends{status, passwords, passwords};
    ReadRoad road(ends);
    DecodeRun run{args, target, status, passwords, road, {}, {}};
    if (severalPages || !args.partsOut.empty()) return ReadStackOfPages(run);
    const int32_t result = road.ReadDocumentData(args.images, severalPages, ReadOptionsOf(args), args.raw,
                                                 &run.gathering, &run.unread);
    EndProgress();
    return EndOnePage(run, result);
}

} // namespace dw::cli
