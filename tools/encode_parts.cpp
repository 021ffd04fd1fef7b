#include "tools/encode_parts.h"

#include "document/part.h"
#include "imaging/file_bytes.h"
#include "imaging/image_limits.h"
#include "imaging/page_image.h"
#include "tools/exit_codes.h"
#include "tools/json.h"
#include "tools/multipage_tiff.h"
#include "tools/page_document.h"
#include "tools/part_caption.h"
#include "tools/part_image.h"
#include "tools/report.h"
#include "tools/result_text.h"
#include "tools/symbol_render.h"
#include "tools/symbol_summary.h"

#include <cstdio>

namespace dw::cli {
namespace {

struct Part {
    RenderedSymbol symbol;
    std::string caption;
};

/* The pages of a PDF or PostScript file, as many parts on each as the layout puts there. */
int WritePages(const std::vector<Part> &parts, const EncodeOptions &options, const std::string &output,
               PageFormat format, std::vector<Placement> *placements) {
    std::vector<SymbolBox> boxes;
    for (const Part &p : parts) boxes.push_back({p.symbol.bitmap->bitmap.width, p.symbol.bitmap->bitmap.height});
    *placements = LayOutSymbols(boxes, PartSheet(options));
    if (placements->empty()) return Fail(kExitGeometry, ResultText(DW_ERR_TOO_HIGH));
    PageDocument document(output, format, options.page.paper, options.symbol.printDpiX, options.symbol.printDpiY);
    if (!document.ok()) return Fail(kExitIo, document.error());
    std::vector<PlacedSymbol> page;
    for (size_t k = 0; k < parts.size(); ++k) {
        const Placement &at = (*placements)[k];
        page.push_back({&parts[k].symbol.bitmap->bitmap, at.x, at.y, parts[k].caption, at.captionY});
        if (k + 1 == parts.size() || (*placements)[k + 1].page != at.page) {
            if (!document.AddPage(page)) break;
            page.clear();
        }
    }
    if (!document.ok() || !document.Finish()) {
        std::remove(output.c_str());
        return Fail(kExitIo, document.error());
    }
    return kExitOk;
}

/* Numbered image files, or one multi-page TIFF: each part's symbol with its caption below. */
int WriteImages(const std::vector<Part> &parts, const EncodeOptions &options, const std::string &output,
                std::vector<std::string> *files) {
    const SymbolOptions &s = options.symbol;
    std::vector<std::unique_ptr<OwnedBitmap>> images;
    std::string error;
    for (const Part &p : parts) {
        images.push_back(CaptionedImage(p.symbol.bitmap->bitmap, p.caption, QuietDots(s.printDpiY, s.scanDpi),
                                        CaptionDots(s.printDpiY), s.printDpiX, s.printDpiY));
        const MonoBitmap &b = images.back()->bitmap;
        if (!WithinImageLimits(uint32_t(b.width), uint32_t(b.height), &error))
            return Fail(kExitGeometry, "as an image file, " + error + "; write a .pdf or .ps page");
    }
    if (IsMultiPagePath(output)) {
        std::vector<const MonoBitmap *> pages;
        for (const auto &image : images) pages.push_back(&image->bitmap);
        if (!WriteMultiPageTiff(output, pages, s.printDpiX, s.printDpiY, &error)) return Fail(kExitIo, error);
        files->push_back(output);
        return kExitOk;
    }
    for (size_t k = 0; k < images.size(); ++k) {
        files->push_back(NumberedPath(output, uint32_t(k + 1)));
        if (!SaveMonoBitmap(files->back(), images[k]->bitmap, s.printDpiX, s.printDpiY, &error)) {
            for (const std::string &f : *files) std::remove(f.c_str());
            return Fail(kExitIo, error);
        }
    }
    return kExitOk;
}

std::string JsonPlacements(const std::vector<Placement> &placements, const std::vector<Part> &parts) {
    std::string list;
    for (size_t k = 0; k < placements.size(); ++k) {
        const MonoBitmap &b = parts[k].symbol.bitmap->bitmap;
        char item[160];
        std::snprintf(item, sizeof item, "%s{\"page\":%u,\"x\":%d,\"y\":%d,\"width\":%d,\"height\":%d}",
                      k ? "," : "", placements[k].page + 1, placements[k].x, placements[k].y, b.width, b.height);
        list += item;
    }
    return "[" + list + "]";
}

} // namespace

std::string NumberedPath(const std::string &path, uint32_t number) {
    const size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1) dot = path.size();
    return path.substr(0, dot) + "-" + std::to_string(number) + path.substr(dot);
}

bool IsMultiPagePath(const std::string &path) {
    const std::string ext = FileExtension(path);
    return ext == "tif" || ext == "tiff";
}

int WriteDocumentParts(const std::vector<uint8_t> &whole, const SheetPlan &plan, const EncodeOptions &options,
                       const std::string &output, const std::string &name, bool json) {
    if (output == "-")
        return Fail(kExitUsage, "the document needs " + std::to_string(plan.count) +
                        " symbols; give a file name, not standard output");
    std::vector<std::vector<uint8_t>> payloads;
    if (const int32_t r = SplitDocument(whole, uint16_t(plan.count), &payloads); r != DW_OK)
        return Fail(ExitCodeFor(r), ResultText(r));
    const PrintableArea area = PartArea(options);
    const std::time_t date = CaptionDate();
    std::vector<Part> parts(plan.count);
    for (uint32_t k = 0; k < plan.count; ++k) {
        if (int code = RenderSymbol(payloads[k], plan.symbol, &parts[k].symbol); code != kExitOk) return code;
        if (!FitsArea(parts[k].symbol.params, area)) /* the plan promised a symbol within the area */
            return Fail(kExitGeometry, ResultText(DW_ERR_TOO_HIGH));
        parts[k].caption = CaptionText(name, k + 1, plan.count, date);
    }

    PageFormat format;
    const bool pages = IsPagePath(output, &format);
    std::vector<std::string> files;
    std::vector<Placement> placements;
    const int code = pages ? WritePages(parts, options, output, format, &placements) : WriteImages(parts, options, output, &files);
    ReleaseCaptionFonts();
    if (code != kExitOk) return code;
    if (pages) files.push_back(output);
    const uint32_t sheets = pages ? placements.back().page + 1 : uint32_t(files.size());

    const GridParams &first = parts[0].symbol.params;
    SymbolSummary summary = Summarise(first);
    summary.largestPayload = int32_t(plan.capacity); /* of a symbol that fits the sheet, not of this width alone */
    if (json) {
        std::string list;
        for (const std::string &f : files) list += (list.empty() ? "" : ",") + JsonString(f);
        std::printf("{\"output\":%s,\"parts\":%u,\"pages\":%u,\"files\":[%s],%s\"symbol\":%s}\n",
                    JsonString(output).c_str(), plan.count, sheets, list.c_str(),
                    pages ? ("\"layout\":" + JsonPlacements(placements, parts) + ",").c_str() : "",
                    SummaryJson(first, summary).c_str());
    } else if (Verbose() && !Quiet()) {
        std::string where;
        for (const std::string &f : files) where += " " + f;
        const std::string how = pages ? std::to_string(sheets) + (sheets == 1 ? " page" : " pages")
                                : IsMultiPagePath(output) ? "one TIFF page each"
                                                          : "one image each";
        std::fprintf(stderr, "%u parts of %zu bytes, %s:%s\n", plan.count, whole.size(), how.c_str(), where.c_str());
        std::fprintf(stderr, "%s", SummaryText(first, summary).c_str());
    }
    return kExitOk;
}

} // namespace dw::cli
