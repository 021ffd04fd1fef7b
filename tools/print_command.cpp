/* dotweave print: a document's symbol, or a symbol image, on a CUPS printer. */
#include "imaging/page_image.h"
#include "print/cups_print.h"
#include "tools/commands.h"
#include "tools/encode_options.h"
#include "tools/exit_codes.h"
#include "imaging/file_bytes.h"
#include "tools/option_table.h"
#include "tools/symbol_render.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace dw::cli {
namespace {

enum { kOptPrinter = 600, kOptImage, kOptDocument };
const char *const kUsage = "usage: dotweave print DOCUMENT|IMAGE [--printer NAME] [options]\n";

void PrintHelp() {
    std::printf("%s\nPrints the symbol of DOCUMENT, or a symbol IMAGE that encode wrote (a 1-bit\n"
                "image file is taken for one unless --document is given), at actual size.\n\n"
                "      --printer NAME      CUPS destination (default: the default destination)\n"
                "      --image             INPUT is a symbol image\n"
                "      --document          INPUT is a document, even if it is a 1-bit image\n%s%s%s"
                "  -h, --help              this help\n",
                kUsage, kDocumentOptionsHelp, kSymbolOptionsHelp, kPageOptionsHelp);
}

/* A symbol image as encode writes it: 1-bit, its resolution stored (else the -p option). */
bool LoadSymbolImage(const std::string &path, const SymbolOptions &symbol, RenderedSymbol *out, std::string *error,
                     LoadFailure *failure) {
    PageImage image;
    if (!LoadPageImage(path, &image, error, failure)) return false;
    if (image.bitsPerPixel != 1) return *error = path + " is not a 1-bit symbol image", false;
    out->bitmap = std::make_unique<OwnedBitmap>(image.width, image.height);
    out->bitmap->pixels = std::move(image.pixels);
    out->bitmap->bitmap.bits = out->bitmap->pixels.data();
    out->bitmap->bitmap.bytesPerLine = image.bytesPerLine;
    out->params = GridParams{};
    out->params.printResolutionX = uint16_t(image.dpiX ? image.dpiX : symbol.printDpiX);
    out->params.printResolutionY = uint16_t(image.dpiY ? image.dpiY : symbol.printDpiY);
    return true;
}

} // namespace

int RunPrint(int argc, char **argv) {
    const auto longOptions = JoinOptions({{"printer", required_argument, nullptr, kOptPrinter},
                                          {"image", no_argument, nullptr, kOptImage},
                                          {"document", no_argument, nullptr, kOptDocument},
                                          {"help", no_argument, nullptr, 'h'}},
                                         {kSymbolLongOptions, kDocumentLongOptions, kPageLongOptions});
    const std::string shortOptions = std::string("h") + kSymbolShortOptions;
    EncodeOptions options;
    std::string printer, error;
    int kind = 0; /* 0: decide by the file, kOptImage, kOptDocument */
    optind = 1;
    for (int c; (c = getopt_long(argc, argv, shortOptions.c_str(), longOptions.data(), nullptr)) != -1;) {
        if (c == kOptPrinter) printer = optarg;
        else if (c == kOptImage || c == kOptDocument) kind = c;
        else if (c == 'h') return PrintHelp(), kExitOk;
        else if (OptionUse use = ApplyEncodeOption(c, optarg, &options, &error); use == OptionUse::Bad) {
            std::fprintf(stderr, "dotweave print: %s\n", error.c_str());
            return kExitUsage;
        } else if (use == OptionUse::NotMine) {
            std::fprintf(stderr, "%sTry 'dotweave print --help'.\n", kUsage);
            return kExitUsage;
        }
    }
    if (optind + 1 != argc) return std::fprintf(stderr, "dotweave print: one input expected\n%s", kUsage), kExitUsage;
    const std::string input = argv[optind];

    /* Without --image or --document, a file that loads as a 1-bit image is a symbol image. */
    RenderedSymbol symbolImage;
    LoadFailure failure = LoadFailure::kNone;
    const bool image = kind != kOptDocument && (kind == kOptImage || input != "-") &&
                       LoadSymbolImage(input, options.symbol, &symbolImage, &error, &failure);
    if (kind == kOptImage && !image)
        return std::fprintf(stderr, "dotweave print: %s\n", error.c_str()), failure == LoadFailure::kTooLarge ? kExitGeometry : kExitIo;
    if (!image) {
        std::vector<uint8_t> bytes, payload;
        if (const FileRead read = ReadFileBytes(input, DW_MAX_PAYLOAD, &bytes, &error); read != FileRead::kOk)
            return std::fprintf(stderr, "dotweave print: %s\n", error.c_str()), read == FileRead::kTooLarge ? kExitTooLong : kExitIo;
        if (int code = PreparePayload(input, bytes, options.document, &payload); code != kExitOk) return code;
        if (int code = RenderSymbol(payload, options.symbol, &symbolImage); code != kExitOk) return code;
    }

    const char *tmp = std::getenv("TMPDIR");
    std::string pdf = std::string(tmp && *tmp ? tmp : "/tmp") + "/dotweave-print-XXXXXX.pdf";
    const int fd = mkstemps(pdf.data(), 4);
    if (fd < 0) return std::perror("dotweave print: temporary page"), kExitIo;
    close(fd);
    int code = WriteSymbolPage(pdf, PageFormat::Pdf, options.page, symbolImage.params, symbolImage.bitmap->bitmap);
    if (code == kExitOk) {
        const PrintJob job = PrintPdfOnCups(pdf, printer, input, symbolImage.params.printResolutionX);
        if (job.id > 0) {
            std::fprintf(stderr, "dotweave print: job %d sent\n", job.id);
        } else {
            std::fprintf(stderr, "dotweave print: %s\n", job.error.c_str());
            code = kExitIo;
        }
    }
    unlink(pdf.c_str());
    return code;
}

} // namespace dw::cli
