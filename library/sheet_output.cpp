/* The sheets of a document as bitmaps and as files: PDF or PostScript pages, one TIFF of
 * every sheet, or numbered images. */
#include "library/handles.h"
#include "sheets/part_files.h"
#include "sheets/sheet_bitmap.h"

#include <cstring>
#include <memory>

namespace {

// Sets of pages go out through WriteSheets, which may name its own failure code; when it fails and
// leaves result at DW_OK, the failure is reported as DW_ERR_WRITE, so it cannot pass for success.
int32_t WritePages(const dw_sheets &sheets, const std::string &path, dw::PageFormat format) {
    int32_t result = DW_OK;
    std::string error;
    if (dw::sheets::WriteSheets(path, format, dw::SheetSizeOf(sheets.options.page.paper), sheets.options,
                                dw::sheets::ContentOf(sheets.set), nullptr, &result, &error))
        return DW_OK;
    return result != DW_OK ? result : DW_ERR_WRITE;
}

/* One TIFF of every sheet, or numbered images of them. */
int32_t WriteBitmaps(const dw_sheets &sheets, const std::string &path, bool oneTiff) {
    std::vector<std::unique_ptr<dw::OwnedBitmap>> bitmaps;
    // Every sheet is drawn before the writer is called: all the bitmaps are in memory at once, and
    // a failure to draw comes before any file is written.
    for (uint32_t k = 0; k < sheets.set.pages; ++k)
        bitmaps.push_back(dw::sheets::DrawSheetBitmap(sheets.set, sheets.options, k));
    std::vector<std::string> files;
    std::string error;
    const bool written = dw::sheets::WriteBitmapFiles(path, oneTiff, bitmaps, sheets.options.symbol, &files, &error);
    return written ? int32_t{DW_OK} : int32_t{DW_ERR_WRITE};
}

} // namespace

extern "C" {

// index counts from 0. Refused arguments leave *bitmap untouched; after that it is null until the
// copy is complete, so a failure hands out no half-made bitmap.
DW_API int32_t dw_sheets_bitmap(const dw_sheets *sheets, uint32_t index, MonoBitmap **bitmap) {
    if (sheets == nullptr || bitmap == nullptr || index >= sheets->set.pages) return DW_ERR_BAD_REQUEST;
    *bitmap = nullptr;
    return dw::library::Guarded([&] {
        const auto sheet = dw::sheets::DrawSheetBitmap(sheets->set, sheets->options, index);
        // The copy takes over the drawn sheet's fields, but the sheet dies at the end of this
        // lambda, so bits must get a buffer of its own. It is made with new[], to match the
        // delete[] in dw_bitmap_free.
        auto out = std::make_unique<MonoBitmap>(sheet->bitmap);
        out->bits = new uint8_t[sheet->pixels.size()];
        std::memcpy(out->bits, sheet->pixels.data(), sheet->pixels.size());
        *bitmap = out.release();
        return DW_OK;
    });
}

// For bitmaps from dw_sheets_bitmap, whose two allocations it undoes. The pixels go first, since
// the pointer to them is in the struct.
DW_API void dw_bitmap_free(MonoBitmap *bitmap) {
    if (bitmap == nullptr) return;
    delete[] bitmap->bits;
    delete bitmap;
}

DW_API int32_t dw_sheets_write(const dw_sheets *sheets, const char *path, dw_format format) {
    if (sheets == nullptr || path == nullptr || *path == '\0') return DW_ERR_BAD_REQUEST;
    return dw::library::Guarded([&]() -> int32_t {
        switch (format) {
        case DW_FORMAT_PDF: return WritePages(*sheets, path, dw::PageFormat::Pdf);
        case DW_FORMAT_POSTSCRIPT: return WritePages(*sheets, path, dw::PageFormat::PostScript);
        case DW_FORMAT_TIFF: return WriteBitmaps(*sheets, path, true);
        case DW_FORMAT_IMAGES: return WriteBitmaps(*sheets, path, false);
        }
        // A C caller can pass a number that is none of the four formats; it falls out of the
        // switch to here.
        return DW_ERR_BAD_REQUEST;
    });
}

} /* extern "C" */
