/* dotweave decode: reads the symbol on a page image back into the document it holds. */
#include "document/file_name.h"
#include "document/part.h"
#include "dotweave/framing.h"
#include "readroad/read_road.h"
#include "readroad/status_text.h"
#include "readroad/string_table.h"
#include "tools/commands.h"
#include "tools/debug_image.h"
#include "tools/exit_codes.h"
#include "imaging/file_bytes.h"
#include "tools/json.h"
#include "tools/option_table.h"
#include "tools/password_input.h"
#include "tools/progress.h"
#include "tools/result_text.h"
#include "tools/symbol_options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace dw::cli {
namespace {

enum { kOptVerbose = 700, kOptDebugImage, kOptOverwrite, kOptRawOut, kOptPasswordFileIn, kOptPasswordFdIn };
const char *const kUsage = "usage: dotweave decode IMAGE... [-o DIR] [options]\n";

void PrintHelp() {
    std::printf("%s\nReads the symbol on a scanned page (any image format; \"-\" = standard input) and\n"
                "writes the document it holds under its stored name into DIR (default: the current\n"
                "directory), asking for the password of an encrypted document. A document in parts\n"
                "is read from several images, in any order, repeats allowed; it is written only when\n"
                "every part is there and the whole verifies, else the missing parts are listed.\n\n"
                "  -o, --output DIR        where the document goes (with --raw: the file, \"-\" = stdout)\n"
                "      --raw               write the payload as read, without unpacking a document\n"
                "      --overwrite         replace a file of the document's name\n"
                "      --password-file F   the password is F's first line\n"
                "      --password-fd N     the password is the first line read from descriptor N\n"
                "  -c, --chars N           characters per line of the symbol (default: found)\n"
                "  -p, --print-dpi N       resolution the symbol was printed at\n"
                "  -s, --scan-dpi N        resolution of the scan (default: the image file's)\n"
                "      --compact           the symbol uses the compact cell table\n"
                "  -v, --verbose           show the reader's status lines\n"
                "      --json              print the result as JSON on standard output\n"
                "      --debug-image FILE  draw the candidate frames, the frame taken and the\n"
                "                          read-status map over the page (one image only)\n"
                "  -h, --help              this help\n",
                kUsage);
}

/* The command's side of the read road: status lines on stderr when verbose, else a
 * running line; and the trace of the read for --debug-image. */
class DecodeStatus : public StatusSink {
public:
    bool verbose = false;
    bool payloadStarted = false; /* from then on the events are 110 and 111, not the reader's */
    ReadTrace trace;

    void StatusLine(const std::string &line) override {
        if (verbose) std::fprintf(stderr, "%s\n", line.c_str());
    }
    void ProgressEvent(int32_t event, int32_t value, intptr_t detail) override {
        if (payloadStarted) {
            if (!verbose) TerminalProgress(event, value, detail);
            return;
        }
        if (!verbose && event == DW_EV_READ_BAND)
            ShowProgressLine("Reading line " + std::to_string(detail) + " of " + std::to_string(trace.dataLines));
        if (event == DW_EV_FRAME && detail) {
            std::memcpy(trace.frame, reinterpret_cast<const int32_t *>(detail), sizeof trace.frame);
            trace.frameTaken = true;
        } else if (event == DW_EV_READ_AGAIN) {
            trace.halving = value == DW_AGAIN_HALVED ? int(detail) : 1;
        } else if (event == DW_EV_GEOMETRY) {
            trace.charsPerLine = uint16_t(value);
            trace.dataLines = uint32_t(detail);
        } else if (event == DW_EV_CORRECTED && detail) {
            const DecodeBuffers *buffers = reinterpret_cast<const DecodeBuffers *>(detail);
            const size_t size = size_t(trace.charsPerLine) * trace.dataLines;
            if (buffers->status && size <= DW_MAX_PAYLOAD) trace.status.assign(buffers->status, buffers->status + size);
        }
    }
};

/* Passwords from a file, a descriptor or the terminal. A file or descriptor would give
 * the same password again, so a second attempt gives up, and the failure says "wrong". */
class DecodePasswords : public PasswordPrompt, public MessageBoxes {
public:
    explicit DecodePasswords(const PasswordSource &source) : source_(source) {}
    bool gaveUpAfterWrong = false;

    bool AskPassword(int attempt, std::string *password) override {
        if (attempt > 1 && !FromTerminal()) return gaveUpAfterWrong = true, false;
        std::string why;
        if (ReadPassword(source_, "Password: ", false, password, &why)) return true;
        std::fprintf(stderr, "dotweave decode: %s\n", why.c_str());
        return false;
    }
    MessageAnswer ShowMessage(int stringId, const std::string &) override {
        if (stringId == kStrWrongPassword && FromTerminal())
            std::fprintf(stderr, "dotweave decode: Password to decode data is wrong\n");
        return MessageAnswer::kOk;
    }

private:
    bool FromTerminal() const { return source_.file.empty() && source_.fd < 0; }
    const PasswordSource &source_;
};

int ExitForDocument(int32_t result) {
    switch (result) {
    case DW_ERR_CHECK_VALUE:
    case DW_ERR_CANCELLED: return kExitPassword;
    case DW_ERR_MEMORY: return kExitFailure;
    default: return kExitBadDocument;
    }
}

const char *DocumentFailure(int32_t result) {
    switch (result) {
    case DW_ERR_CHECK_VALUE: return "Password to decode data is wrong";
    case DW_ERR_CANCELLED: return "no password was given";
    case DW_ERR_DECOMPRESS:
    case DW_NOT_COMPRESSED: return "Failed to decompress data";
    default: return "the decoded data is not a valid document";
    }
}

/* "[2,5]" */
std::string JsonNumbers(const std::vector<uint16_t> &numbers) {
    std::string list;
    for (uint16_t n : numbers) {
        if (!list.empty()) list += ',';
        list += std::to_string(n);
    }
    return "[" + list + "]";
}

std::string JsonNames(const std::vector<std::pair<std::string, int32_t>> &pages) {
    std::string list;
    for (const auto &page : pages) {
        if (!list.empty()) list += ',';
        list += JsonString(page.first);
    }
    return "[" + list + "]";
}

/* Why the symbols read do not make a document: exit 15 for missing parts, 14 otherwise. */
int ReportGathering(int32_t result, const PageGathering &gathering,
                    const std::vector<std::pair<std::string, int32_t>> &unread, bool json) {
    const std::vector<uint16_t> missing = gathering.parts().Missing();
    std::string text;
    if (result == kPartsMissing) {
        std::string numbers;
        for (uint16_t n : missing) numbers += (numbers.empty() ? "" : ", ") + std::to_string(n);
        text = "parts missing: " + numbers + " of " + std::to_string(gathering.parts().count()) + "; nothing written";
    } else if (result == kOtherDocuments) {
        text = "the symbols belong to different documents; nothing written";
    } else {
        text = "the parts put together do not match their length and hash; nothing written";
    }
    std::fprintf(stderr, "dotweave decode: %s\n", text.c_str());
    if (json)
        std::printf("{\"result\":%d,\"text\":%s,\"parts\":%u,\"missing\":%s,\"unread\":%s}\n", result,
                    JsonString(text).c_str(), unsigned(gathering.parts().count()), JsonNumbers(missing).c_str(),
                    JsonNames(unread).c_str());
    return result == kPartsMissing ? kExitPartsMissing : kExitBadDocument;
}

/* Unpacks the decoded data (one symbol's, or the parts' put together) and writes the
 * document; `parts` is the number of parts it came in, 0 for one symbol. */
int WriteDocument(ReadRoad &road, DecodeStatus &readStatus, DecodePasswords &passwords, const std::string &output,
                  bool overwrite, bool json, uint16_t parts) {
    readStatus.payloadStarted = true;
    int32_t unpacked = road.Unpack();
    EndProgress();
    if (unpacked == DW_ERR_CANCELLED && passwords.gaveUpAfterWrong) unpacked = DW_ERR_CHECK_VALUE;
    if (unpacked != DW_OK) {
        road.Finish(unpacked);
        std::fprintf(stderr, "dotweave decode: %s\n", DocumentFailure(unpacked));
        if (json) std::printf("{\"result\":%d,\"text\":%s}\n", unpacked, JsonString(DocumentFailure(unpacked)).c_str());
        return ExitForDocument(unpacked);
    }
    const UnpackedDocument &document = road.document();
    if (!IsPlainFileName(document.fileName)) {
        road.Finish(DW_ERR_BAD_REQUEST);
        std::fprintf(stderr, "dotweave decode: the stored file name is not safe to use; nothing written (try --raw)\n");
        return kExitBadDocument;
    }
    const std::string directory = output.empty() ? "." : output;
    int errorNumber = 0;
    const int32_t written = road.WriteDocument(directory, overwrite, &errorNumber);
    road.Finish(written);
    if (written != DW_OK) {
        std::fprintf(stderr, "dotweave decode: cannot write %s in %s: %s%s\n", document.fileName.c_str(), directory.c_str(),
                     errorNumber ? std::strerror(errorNumber) : "failed",
                     errorNumber == EEXIST ? " (use --overwrite to replace it)" : "");
        return kExitIo;
    }
    std::fprintf(stderr, "%s/%s: %zu bytes%s%s\n", directory.c_str(), document.fileName.c_str(), document.bytes.size(),
                 document.encrypted ? ", was encrypted" : "", document.compressed ? ", was compressed" : "");
    const std::string partsField = parts ? ",\"parts\":" + std::to_string(parts) : std::string();
    if (json)
        std::printf("{\"result\":1,\"file\":%s,\"bytes\":%zu,\"encrypted\":%s,\"compressed\":%s,\"charsPerLine\":%u%s}\n",
                    JsonString(directory + "/" + document.fileName).c_str(), document.bytes.size(),
                    document.encrypted ? "true" : "false", document.compressed ? "true" : "false",
                    unsigned(road.request().charsPerLine), partsField.c_str());
    return kExitOk;
}

} // namespace

int RunDecode(int argc, char **argv) {
    const auto longOptions = JoinOptions({{"output", required_argument, nullptr, 'o'},
                                          {"raw", no_argument, nullptr, kOptRawOut},
                                          {"overwrite", no_argument, nullptr, kOptOverwrite},
                                          {"password-file", required_argument, nullptr, kOptPasswordFileIn},
                                          {"password-fd", required_argument, nullptr, kOptPasswordFdIn},
                                          {"verbose", no_argument, nullptr, 'v'},
                                          {"json", no_argument, nullptr, kOptJson},
                                          {"debug-image", required_argument, nullptr, kOptDebugImage},
                                          {"help", no_argument, nullptr, 'h'}},
                                         {kSymbolLongOptions});
    SymbolOptions symbol;
    symbol.printDpiX = symbol.scanDpi = 0;
    PasswordSource passwordSource;
    std::string output, debugImage, error;
    bool raw = false, overwrite = false, json = false, scanGiven = false;
    DecodeStatus readStatus;
    optind = 1;
    for (int c; (c = getopt_long(argc, argv, "o:vhc:p:s:", longOptions.data(), nullptr)) != -1;) {
        switch (c) {
        case 'o': output = optarg; break;
        case kOptRawOut: raw = true; break;
        case kOptOverwrite: overwrite = true; break;
        case kOptPasswordFileIn: passwordSource.file = optarg; break;
        case kOptPasswordFdIn:
            if (!ParseDescriptor(optarg, &passwordSource.fd))
                return std::fprintf(stderr, "dotweave decode: invalid descriptor '%s'\n", optarg), kExitUsage;
            break;
        case 'v': readStatus.verbose = true; break;
        case kOptJson: json = true; break;
        case kOptDebugImage: debugImage = optarg; break;
        case 'h': return PrintHelp(), kExitOk;
        default:
            if (c == 's') scanGiven = true;
            if (ApplySymbolOption(c, optarg, &symbol, &error) == OptionUse::Taken) break;
            if (!error.empty()) std::fprintf(stderr, "dotweave decode: %s\n", error.c_str());
            std::fprintf(stderr, "%sTry 'dotweave decode --help'.\n", kUsage);
            return kExitUsage;
        }
    }
    const std::vector<std::string> images(argv + optind, argv + argc);
    if (images.empty()) return std::fprintf(stderr, "dotweave decode: no image given\n%s", kUsage), kExitUsage;
    /* a multi-page TIFF or a PDF of several pages is read as several images */
    uint32_t firstPages = 1;
    std::string countError;
    if (!CountPageImages(images[0], &firstPages, &countError)) firstPages = 1; /* loading says why */
    const bool severalPages = images.size() > 1 || firstPages > 1;
    if (severalPages && (raw || !debugImage.empty()))
        return std::fprintf(stderr, "dotweave decode: --raw and --debug-image take one page\n%s", kUsage), kExitUsage;

    DecodePasswords passwords(passwordSource);
    const FrontEnd ends{readStatus, passwords, passwords};
    ReadRoad road(ends);
    ReadOptions options;
    options.charsPerLine = symbol.charsPerLine;
    options.printResolution = symbol.printDpiX;
    options.scanResolution = symbol.scanDpi;
    options.scanFromFile = !scanGiven;
    options.cellTable = symbol.compact ? 1 : 0;
    PageGathering gathering;
    std::vector<std::pair<std::string, int32_t>> unread;
    if (severalPages) {
        const int32_t gathered = road.ReadPages(images, options, &gathering, &unread);
        EndProgress();
        for (const auto &[path, failure] : unread)
            std::fprintf(stderr, "dotweave decode: %s: %s\n", path.c_str(), ResultText(failure));
        if (gathering.parts().empty() && gathered != kOtherDocuments && gathered != DW_OK) {
            if (json) std::printf("{\"result\":%d,\"text\":%s,\"unread\":%s}\n", gathered,
                                  JsonString(ResultStatusText(gathered)).c_str(), JsonNames(unread).c_str());
            return ExitCodeFor(gathered);
        }
        if (gathered != DW_OK) return ReportGathering(gathered, gathering, unread, json);
        return WriteDocument(road, readStatus, passwords, output, overwrite, json, gathering.parts().count());
    }
    if (road.LoadImage(images[0]) != DW_OK) {
        std::fprintf(stderr, "dotweave decode: %s\n", road.loadError().c_str());
        return road.loadFailure() == LoadFailure::kTooLarge ? kExitGeometry : kExitIo;
    }
    const int32_t result = road.ReadSymbol(options);
    EndProgress();

    if (!debugImage.empty()) {
        const PageImage &page = road.page();
        FrameCorners candidates[DW_MAX_FRAMES];
        int16_t count = 0;
        if (AutoFrame(page.pixels.data(), page.width, page.height, page.bytesPerLine, page.bitsPerPixel, candidates, &count) == DW_OK)
            for (int i = 0; i < count && i < DW_MAX_FRAMES; ++i) {
                const FrameCorners &f = candidates[i];
                readStatus.trace.candidates.push_back({f.x0, f.y0, f.x1, f.y1, f.x2, f.y2, f.x3, f.y3});
            }
        PlaceFrameOnPage(&readStatus.trace);
        if (!WriteDebugImage(debugImage, page, readStatus.trace, &error)) std::fprintf(stderr, "dotweave decode: %s\n", error.c_str());
    }
    if (result != DW_OK) {
        road.Finish(result);
        const std::string status = ResultStatusText(result);
        std::fprintf(stderr, "dotweave decode: %s (%s)\n", status.c_str(), ResultText(result));
        if (json) std::printf("{\"result\":%d,\"text\":%s}\n", result, JsonString(status).c_str());
        return ExitCodeFor(result);
    }
    const std::vector<uint8_t> &decoded = road.decoded();
    const unsigned charsPerLine = road.request().charsPerLine;

    if (raw) {
        road.Finish(result);
        if (!WriteFileBytes(output.empty() ? "-" : output, decoded.data(), decoded.size(), &error, 0600)) {
            std::fprintf(stderr, "dotweave decode: %s\n", error.c_str());
            return kExitIo;
        }
        if (json) std::printf("{\"result\":1,\"bytes\":%zu,\"charsPerLine\":%u}\n", decoded.size(), charsPerLine);
        return kExitOk;
    }

    /* one symbol of a document in parts: the others are missing */
    if (IsDocumentPart(decoded)) {
        const int32_t taken = gathering.Take(decoded);
        const int32_t gathered = taken == DW_OK ? road.UseGathered(gathering) : taken;
        road.Finish(gathered);
        return ReportGathering(gathered, gathering, unread, json);
    }
    return WriteDocument(road, readStatus, passwords, output, overwrite, json, 0);
}

} // namespace dw::cli