/*
 * Draws symbols and captions on a PageSurface and finishes it as one document. WriteSheets checks
 * the content, opens the surface at the resolution of the symbols, then takes one of two paths: a
 * single bitmap goes through DrawOneSymbol to PrintGrid, while parts go through PlaceOnPages at
 * positions worked out beforehand. Finish is reached only when the drawing succeeded and the
 * surface still reports ok.
 */
#include "sheets/sheet_pages.h"

#include "sheets/part_caption.h"

namespace dw::sheets {
namespace {

// params is a copy, so the offsets and the callback set here never reach the caller's record.
int32_t DrawOneSymbol(PageSurface *surface, const PageOptions &page, GridParams params, const MonoBitmap &bitmap,
                      ProgressCallback progress) {
    params.printLeft = page.left;
    params.printTop = page.top;
    params.progress = progress;
    return PrintGrid(&params, surface->surface(), &bitmap);
}

bool PlaceOnPages(PageSurface *surface, const SymbolOptions &options, const std::vector<SheetSymbol> &parts,
                  const std::vector<Placement> &placements) {
    for (size_t k = 0; k < parts.size(); ++k) {
        const Placement &at = placements[k];
        const MonoBitmap &bitmap = parts[k].symbol.bitmap->bitmap;
        if (!surface->PlaceBitmap(bitmap, at.x, at.y)) return false;
        DrawCaption(surface->context(), parts[k].caption, at.x + kBitmapWhiteMargin, at.captionY,
                    bitmap.width - 2 * kBitmapWhiteMargin, options.printDpiX, options.printDpiY);
        // A page ends after its last part, so placements must be grouped by page in sheet order:
        // pages 0, 0, 1 end a page after the second and the third part. The size test comes first
        // and keeps k + 1 within the vector.
        if ((k + 1 == parts.size() || placements[k + 1].page != at.page) && !surface->EndPage()) return false;
    }
    return true;
}

} // namespace

bool WriteSheets(const std::string &path, PageFormat format, SheetSize sheet, const SheetOptions &options,
                 const SheetContent &content, ProgressCallback progress, int32_t *result, std::string *error) {
    *result = DW_OK;
    const bool parts = content.single == nullptr;
    // The sizes must agree because PlaceOnPages uses a part's index to look up its placement.
    if (parts ? content.parts == nullptr || content.placements == nullptr || content.parts->empty() ||
                    content.placements->size() != content.parts->size()
              : content.single->bits == nullptr) {
        *result = DW_ERR_BAD_REQUEST;
        *error = "nothing to put on the sheets";
        return false;
    }
    const uint16_t dpiX = parts ? options.symbol.printDpiX : content.singleParams.printResolutionX;
    const uint16_t dpiY = parts ? options.symbol.printDpiY : content.singleParams.printResolutionY;
    PageSurface surface(path, format, sheet, dpiX, dpiY);
    bool drawn = surface.ok();
    if (drawn && !parts) {
        *result = DrawOneSymbol(&surface, options.page, content.singleParams, *content.single, progress);
        drawn = *result == DW_OK;
        // PrintGrid does not hand back a position here, so PlaceSingle works it out again from the
        // same offsets for the caption to line up with the frame.
        const Placement at = PlaceSingle(content.singleParams, content.single->height, options.page.left,
                                         options.page.top);
        // A caption whose line would end below the sheet is left out, and the file still counts as
        // written.
        if (drawn && !content.singleCaption.empty() && CaptionFits(at.captionY, surface.surface()->vertRes, dpiY))
            DrawCaption(surface.context(), content.singleCaption, at.x + kBitmapWhiteMargin, at.captionY,
                        SingleCaptionWidth(at, content.single->width, surface.surface()->horzRes), dpiX, dpiY);
    } else if (drawn) {
        // A failure on this path leaves *result at DW_OK; the message comes from the surface.
        drawn = PlaceOnPages(&surface, options.symbol, *content.parts, *content.placements);
    }
    /* a document not finished is never given its name (PageSurface) */
    const bool written = drawn && surface.ok() && surface.Finish();
    if (!written) *error = surface.error();
    return written;
}

} // namespace dw::sheets
