/*
 * Cuts a packed document into captioned symbols, writes them out and says what was written.
 * WriteDocumentParts draws all parts in memory first, then lets the output's extension choose
 * between WritePages and WriteImages. The first fills the placements, the second the list of
 * files, and both return an exit code. ReportParts runs only after a successful write and relies
 * on there being at least one part, and for pages at least one placement.
 */
#include "tools/encode_parts.h"

#include "sheets/output_names.h"
#include "sheets/part_caption.h"
#include "sheets/part_files.h"
#include "sheets/sheet_pages.h"
#include "tools/exit_codes.h"
#include "tools/json.h"
#include "tools/page_options.h"
#include "tools/progress.h"
#include "tools/report.h"
#include "tools/result_text.h"
#include "tools/symbol_summary.h"

#include <algorithm>
#include <cstdio>

namespace dw::cli {
namespace {

using sheets::Placement;
using sheets::SheetSymbol;

/* The pages of a PDF or PostScript file, as many parts on each as the layout puts there. */
int WritePages(const std::vector<SheetSymbol> &parts, const EncodeOptions &options, const std::string &output,
               PageFormat format, std::vector<Placement> *placements) {
    *placements = sheets::PlaceParts(parts, options);
    // No placement means the parts cannot be laid out on this sheet. Returning here also keeps the
    // list non-empty for ReportParts, which reads its last element.
    if (placements->empty()) return Fail(kExitGeometry, ResultText(DW_ERR_TOO_HIGH));
    sheets::SheetContent content;
    // The content holds pointers only, so parts and placements must stay in place until
    // WriteSheets returns.
    content.parts = &parts;
    content.placements = placements;
    int32_t result = DW_OK;
    std::string error;
    // A failure comes back in one of two ways: a result code other than DW_OK, which picks its own
    // exit code and text, or a message alone, which is reported as an I/O failure.
    if (!sheets::WriteSheets(output, format, SheetSizeOf(options.page.paper), options, content, nullptr, &result,
                             &error))
        return result != DW_OK ? Fail(ExitCodeFor(result), result, ResultText(result)) : Fail(kExitIo, error);
    return kExitOk;
}

/* Numbered image files, or one multi-page TIFF: each part's symbol with its caption below. */
int WriteImages(const std::vector<SheetSymbol> &parts, const EncodeOptions &options, const std::string &output,
                std::vector<std::string> *files) {
    std::string error;
    switch (sheets::WritePartFiles(output, parts, options.symbol, files, &error)) {
    case sheets::PartFilesFailure::kNone: return kExitOk;
    case sheets::PartFilesFailure::kTooLarge:
        return Fail(kExitGeometry, "as an image file, " + error + "; write a .pdf or .ps page");
    // Leaves the switch for the I/O failure at the end, which shows the message from
    // WritePartFiles.
    case sheets::PartFilesFailure::kUnwritten: break;
    }
    return Fail(kExitIo, error);
}

Json JsonPlacements(const std::vector<Placement> &placements, const std::vector<SheetSymbol> &parts) {
    Json list = Json::array();
    // Placement k belongs to part k, so the two lists must keep the same order. Pages count from 0
    // inside the program and from 1 in the JSON.
    for (size_t k = 0; k < placements.size(); ++k) {
        const MonoBitmap &b = parts[k].symbol.bitmap->bitmap;
        list.push_back({{"page", placements[k].page + 1},
                        {"x", placements[k].x},
                        {"y", placements[k].y},
                        {"width", b.width},
                        {"height", b.height}});
    }
    return list;
}

/* "36544 bytes", or "36544 to 36545 bytes": the payloads of the parts, nearly equal. */
std::string PartSizes(const std::vector<SheetSymbol> &parts) {
    // Starting from the opposite extremes lets the first part set both values. Parts of 36544,
    // 36545 and 36544 bytes end with least 36544 and most 36545, so the range is printed; equal
    // values print one number.
    uint32_t least = UINT32_MAX, most = 0;
    for (const SheetSymbol &p : parts) {
        least = std::min(least, p.symbol.params.dataLength);
        most = std::max(most, p.symbol.params.dataLength);
    }
    return std::to_string(least) + (least == most ? "" : " to " + std::to_string(most)) + " bytes";
}

/* The files, and how the parts lie in them: "2 pages", "one TIFF page each", ... */
void SayParts(const std::vector<SheetSymbol> &parts, const std::string &output, bool pages, uint32_t sheets,
              const std::vector<std::string> &files) {
    std::string where;
    for (const std::string &f : files) where += (where.empty() ? "" : ", ") + f;
    const std::string how = pages ? std::to_string(sheets) + (sheets == 1 ? " page" : " pages")
                            : sheets::IsMultiPagePath(output) ? "one TIFF page each"
                                                              : "one image each";
    // The sizes of the parts appear only with -v. Numbered images leave out the "one image each"
    // remark in the short form, as the list of names shows it.
    if (Verbose())
        std::fprintf(stderr, "%zu parts of %s, %s: %s\n", parts.size(), PartSizes(parts).c_str(), how.c_str(),
                     where.c_str());
    else if (pages || files.size() == 1)
        std::fprintf(stderr, "dotweave encode: wrote %zu parts (%s): %s\n", parts.size(), how.c_str(), where.c_str());
    else
        std::fprintf(stderr, "dotweave encode: wrote %zu parts: %s\n", parts.size(), where.c_str());
}

void ReportParts(const std::vector<SheetSymbol> &parts, const sheets::SheetPlan &plan, const std::string &output,
                 bool pages, const std::vector<std::string> &files, const std::vector<Placement> &placements,
                 bool json) {
    // The last placement is taken to lie on the last page, so its index plus one is the page
    // count: index 1 means 2 pages. For images this is the number of files.
    const uint32_t sheets = pages ? placements.back().page + 1 : uint32_t(files.size());
    const GridParams &first = parts[0].symbol.params;
    SymbolSummary summary = Summarise(first);
    summary.largestPayload = int32_t(plan.capacity); /* of a symbol that fits the sheet, not of this width alone */
    // JSON is printed even with --quiet, which silences only the text. Standard output is free for
    // it, since WriteDocumentParts refuses "-" as the output.
    if (json) {
        Json object = {{"output", output}, {"parts", plan.count}, {"pages", sheets}, {"files", files}};
        if (pages) object["layout"] = JsonPlacements(placements, parts);
        object["symbol"] = SummaryJson(first, summary);
        std::printf("%s\n", JsonText(object).c_str());
    } else if (!Quiet()) {
        SayParts(parts, output, pages, sheets, files);
        if (Verbose()) std::fprintf(stderr, "%s", SummaryText(first, summary).c_str());
    }
}

} // namespace

int WriteDocumentParts(const std::vector<uint8_t> &whole, const sheets::SheetPlan &plan, const EncodeOptions &options,
                       const std::string &output, const std::string &name, bool json) {
    // Refused before anything is drawn, so the user does not wait for parts that have nowhere to
    // go.
    if (output == "-")
        return Fail(kExitUsage, "the document needs " + std::to_string(plan.count) +
                                    " symbols; give a file name, not standard output");
    std::vector<SheetSymbol> parts;
    const int32_t drawn = sheets::DrawParts(whole, plan, options, name, sheets::CaptionDate(), TerminalProgress,
                                            &parts);
    EndProgress();
    if (drawn != DW_OK) return Fail(ExitCodeFor(drawn), ResultText(drawn));

    PageFormat format;
    const bool pages = IsPagePath(output, &format);
    std::vector<std::string> files;
    std::vector<Placement> placements;
    const int code = pages ? WritePages(parts, options, output, format, &placements)
                           : WriteImages(parts, options, output, &files);
    // Comes after both writers and before the exit code is looked at, so the fonts are released on
    // failure as well.
    sheets::ReleaseCaptionFonts();
    if (code != kExitOk) return code;
    // WritePages fills only the placements, so the one file it wrote is added here for the report.
    if (pages) files.push_back(output);
    ReportParts(parts, plan, output, pages, files, placements, json);
    return kExitOk;
}

} // namespace dw::cli
