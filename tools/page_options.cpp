/*
 * Reads the options that place a symbol on a sheet and writes such a sheet. ApplyPageOption fills
 * a PageOptions from the command line, IsPagePath picks the page format from the file name, and
 * WriteSymbolPage combines both with the bitmap, passes them to the sheet writer and turns the
 * outcome into an exit code.
 */
#include "tools/page_options.h"

#include "sheets/part_caption.h"
#include "sheets/sheet_pages.h"
#include "tools/exit_codes.h"
#include "tools/progress.h"
#include "tools/report.h"
#include "tools/result_text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace dw::cli {

// The all-null entry at the end is needed: JoinOptions copies a group until it meets a null name.
const struct option kPageLongOptions[] = {{"paper", required_argument, nullptr, kOptPaper},
                                          {"left", required_argument, nullptr, kOptLeft},
                                          {"top", required_argument, nullptr, kOptTop},
                                          {nullptr, 0, nullptr, 0}};

const char *const kPageOptionsHelp =
    "      --paper a4|letter   the sheet symbols are sized to, and the paper print asks for\n"
    "                          (default a4); encode --paper none: an image of one symbol\n"
    "                          of any size\n"
    "      --left N, --top N   the symbol's offset on the sheet in 1/100 inch (default 50),\n"
    "                          also the margin kept free on the right and at the bottom\n";

OptionUse ApplyPageOption(int option, const char *value, PageOptions *o, std::string *error) {
    if (option == kOptPaper) {
        // Set anew for each --paper, so the last one wins: "none" followed by "a4" clears noSheet
        // again. "none" itself leaves o->paper as it was.
        o->noSheet = o->noSheetAllowed && !std::strcmp(value, "none");
        if (!std::strcmp(value, "a4"))
            o->paper = Paper::A4;
        else if (!std::strcmp(value, "letter"))
            o->paper = Paper::Letter;
        else if (!o->noSheet)
            return *error = std::string("unknown paper '") + value +
                            (o->noSheetAllowed ? "' (a4, letter or none)" : "' (a4 or letter)"),
                   OptionUse::Bad;
        return OptionUse::Taken;
    }
    // NotMine comes back with nothing changed and no error set, so the caller can tell a foreign
    // option from a bad value.
    if (option != kOptLeft && option != kOptTop) return OptionUse::NotMine;
    char *end = nullptr;
    const long v = std::strtol(value, &end, 10);
    // Rejects an empty value, trailing characters as in "50x", and anything outside 0 to 2000,
    // which is 20 inches. A number too big for long comes back from strtol at its limit and fails
    // the range test too, so the cast to uint16_t loses nothing.
    if (!*value || *end || v < 0 || v > 2000)
        return *error = std::string("invalid offset '") + value + "'", OptionUse::Bad;
    (option == kOptLeft ? o->left : o->top) = uint16_t(v);
    return OptionUse::Taken;
}

bool IsPagePath(const std::string &path, PageFormat *format) {
    auto endsWith = [&](const char *ext) {
        const size_t n = std::strlen(ext);
        // The strict comparison asks for at least one character before the extension, so a file
        // named just ".pdf" is no page path. Case is ignored.
        return path.size() > n && strcasecmp(path.c_str() + path.size() - n, ext) == 0;
    };
    if (endsWith(".pdf")) return *format = PageFormat::Pdf, true;
    if (endsWith(".ps")) return *format = PageFormat::PostScript, true;
    return false;
}

int WriteSymbolPage(const std::string &path, PageFormat format, const PageOptions &page, GridParams params,
                    const MonoBitmap &bitmap, const char *command, const SheetSize *sheet,
                    const std::string &caption) {
    sheets::SheetOptions options;
    options.page = page;
    sheets::SheetContent content;
    // Only the address is stored, so the bitmap has to live until WriteSheets returns.
    content.single = &bitmap;
    content.singleParams = params;
    content.singleCaption = caption;
    const SheetSize size = sheet != nullptr ? *sheet : SheetSizeOf(page.paper);
    int32_t width = 0, height = 0;
    SheetDots(size, params.printResolutionX, params.printResolutionY, &width, &height);
    // A caption without room brings only a warning; the sheet is still written.
    if (!caption.empty() &&
        !sheets::CaptionFits(sheets::PlaceSingle(params, bitmap.height, page.left, page.top).captionY, height,
                             params.printResolutionY))
        Warn("the sheet has no room for the caption below the symbol; a larger --top leaves it room");
    int32_t result = DW_OK;
    std::string error;
    const bool written = sheets::WriteSheets(path, format, size, options, content, TerminalProgress, &result, &error);
    EndProgress();
    if (!caption.empty()) sheets::ReleaseCaptionFonts();
    if (written) return kExitOk;
    // A failure shows up in one of two ways: a result code other than DW_OK, which has its own
    // text and exit code, or only the message in error, which is reported as an I/O failure.
    std::fprintf(stderr, "%s: %s\n", command, result != DW_OK ? ResultText(result) : error.c_str());
    return result != DW_OK ? ExitCodeFor(result) : kExitIo;
}

} // namespace dw::cli
