#include "tools/encode_parts.h"

#include "document/part.h"
#include "imaging/image_limits.h"
#include "imaging/page_image.h"
#include "tools/exit_codes.h"
#include "tools/json.h"
#include "tools/page_document.h"
#include "tools/result_text.h"
#include "tools/sheet_fit.h"
#include "tools/symbol_render.h"
#include "tools/symbol_summary.h"

#include <cstdio>

namespace dw::cli {
namespace {

int Fail(const std::string &message, int code) {
    std::fprintf(stderr, "dotweave encode: %s\n", message.c_str());
    return code;
}

/* Writes one symbol image file, held to what the image layer reads back. */
int SaveImage(const std::string &path, const RenderedSymbol &symbol) {
    std::string error;
    const MonoBitmap &b = symbol.bitmap->bitmap;
    if (!WithinImageLimits(uint32_t(b.width), uint32_t(b.height), &error))
        return Fail("as an image file, " + error + "; write a .pdf or .ps page", kExitGeometry);
    if (!SaveMonoBitmap(path, b, symbol.params.printResolutionX, symbol.params.printResolutionY, &error))
        return Fail(error, kExitIo);
    return kExitOk;
}

} // namespace

bool NeedsSheetSizing(const std::vector<uint8_t> &payload, const EncodeOptions &options) {
    GridParams params;
    const int32_t result = PrepareRequest(options.symbol, uint32_t(payload.size()), &params);
    if (result == DW_ERR_TOO_LONG) return true;
    return result == DW_OK && !FitsArea(params, PrintableAreaOf(options.page));
}

std::string NumberedPath(const std::string &path, uint32_t number) {
    const size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1) dot = path.size();
    return path.substr(0, dot) + "-" + std::to_string(number) + path.substr(dot);
}

int WriteSheetSizedDocument(const std::vector<uint8_t> &whole, const EncodeOptions &options,
                            const std::string &output, bool json) {
    const PrintableArea area = PrintableAreaOf(options.page);
    uint16_t charsPerLine = 0;
    uint32_t capacity = 0;
    if (const int32_t r = LargestSymbolOnSheet(options.symbol, area, &charsPerLine, &capacity); r != DW_OK)
        return Fail(std::string("no symbol fits the printable area of the sheet: ") + ResultText(r), ExitCodeFor(r));
    const uint32_t count = PartsNeeded(whole.size(), capacity);
    if (count == 0 || count > kMaxParts)
        return Fail("the symbols that fit the sheet are too small for the document", kExitTooLong);

    std::vector<std::vector<uint8_t>> payloads;
    if (count == 1) payloads.push_back(whole);
    else if (const int32_t r = SplitDocument(whole, uint16_t(count), &payloads); r != DW_OK)
        return Fail(ResultText(r), ExitCodeFor(r));
    PageFormat format;
    const bool pages = IsPagePath(output, &format);
    if (count > 1 && output == "-")
        return Fail("the document needs " + std::to_string(count) + " symbols; give a file name, not standard output",
                    kExitUsage);

    SymbolOptions partOptions = options.symbol;
    partOptions.charsPerLine = charsPerLine;
    std::unique_ptr<PageDocument> document;
    if (pages && count > 1) {
        document = std::make_unique<PageDocument>(output, format, options.page, options.symbol.printDpiX,
                                                  options.symbol.printDpiY);
        if (!document->ok()) return Fail(document->error(), kExitIo);
    }
    std::vector<std::string> files;
    GridParams first{};
    for (uint32_t k = 1; k <= count; ++k) {
        RenderedSymbol symbol;
        if (int code = RenderSymbol(payloads[k - 1], partOptions, &symbol); code != kExitOk) {
            if (document) std::remove(output.c_str());
            return code;
        }
        if (!FitsArea(symbol.params, area)) { /* the capacity promised a symbol within the area */
            if (document) std::remove(output.c_str());
            return Fail(ResultText(DW_ERR_TOO_HIGH), kExitGeometry);
        }
        if (k == 1) first = symbol.params;
        int code = kExitOk;
        if (document) {
            if (!document->AddPage(symbol.bitmap->bitmap)) code = Fail(document->error(), kExitIo);
        } else if (pages) {
            code = WriteSymbolPage(output, format, options.page, symbol.params, symbol.bitmap->bitmap, "dotweave encode");
        } else {
            files.push_back(count == 1 ? output : NumberedPath(output, k));
            code = SaveImage(files.back(), symbol);
        }
        if (code != kExitOk) {
            if (document) std::remove(output.c_str());
            return code;
        }
    }
    if (document && !document->Finish()) return Fail(document->error(), kExitIo);
    if (pages) files.push_back(output);

    SymbolSummary summary = Summarise(first);
    summary.largestPayload = int32_t(capacity); /* of a symbol that fits the sheet, not of this width alone */
    if (json) {
        std::string list;
        for (const std::string &f : files) {
            if (!list.empty()) list += ',';
            list += JsonString(f);
        }
        std::fprintf(output == "-" ? stderr : stdout, "{\"output\":%s,\"parts\":%u,\"files\":[%s],\"symbol\":%s}\n",
                     JsonString(output).c_str(), count, list.c_str(), SummaryJson(first, summary).c_str());
    } else {
        std::string where;
        for (const std::string &f : files) where += " " + f;
        if (count > 1)
            std::fprintf(stderr, "%u parts of %zu bytes, %s:%s\n", count, whole.size(),
                         pages ? "one page each" : "one image each", where.c_str());
        std::fprintf(stderr, "%s", SummaryText(first, summary).c_str());
    }
    return kExitOk;
}

} // namespace dw::cli
