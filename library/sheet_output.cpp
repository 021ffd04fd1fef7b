/* The sheets of a document as bitmaps and as files: PDF or PostScript pages, one TIFF of
 * every sheet, or numbered images. */
#include "imaging/file_bytes.h"
#include "imaging/tiff_pages.h"
#include "library/handles.h"
#include "sheets/output_names.h"
#include "sheets/sheet_bitmap.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

dw::PageImage PageOf(const MonoBitmap &bitmap) {
    dw::PageImage page;
    page.width = bitmap.width;
    page.height = bitmap.height;
    page.bitsPerPixel = 1;
    page.bytesPerLine = bitmap.bytesPerLine;
    page.pixels.assign(bitmap.bits, bitmap.bits + size_t(bitmap.bytesPerLine) * size_t(bitmap.height));
    return page;
}

int32_t WritePages(const dw_sheets &sheets, const std::string &path, dw::PageFormat format) {
    int32_t result = DW_OK;
    std::string error;
    if (dw::sheets::WriteSheets(path, format, dw::SheetSizeOf(sheets.options.page.paper), sheets.options,
                                dw::sheets::ContentOf(sheets.set), nullptr, &result, &error))
        return DW_OK;
    return result != DW_OK ? result : DW_ERR_WRITE;
}

int32_t WriteTiff(const dw_sheets &sheets, const std::string &path) {
    const dw::sheets::SymbolOptions &s = sheets.options.symbol;
    std::vector<dw::PageImage> pages;
    for (uint32_t k = 0; k < sheets.set.pages; ++k) {
        pages.push_back(PageOf(dw::sheets::DrawSheetBitmap(sheets.set, sheets.options, k)->bitmap));
        pages.back().dpiX = s.printDpiX;
        pages.back().dpiY = s.printDpiY;
    }
    std::vector<const dw::PageImage *> list;
    for (const dw::PageImage &page : pages) list.push_back(&page);
    std::vector<uint8_t> file;
    std::string error;
    if (dw::EncodeTiffPages(list, &file, &error) && dw::WriteFileBytes(path, file.data(), file.size(), &error))
        return DW_OK;
    std::remove(path.c_str());
    return DW_ERR_WRITE;
}

int32_t WriteImages(const dw_sheets &sheets, const std::string &path) {
    const dw::sheets::SymbolOptions &s = sheets.options.symbol;
    std::vector<std::string> written;
    for (uint32_t k = 0; k < sheets.set.pages; ++k) {
        written.push_back(dw::sheets::NumberedPath(path, k + 1));
        const auto sheet = dw::sheets::DrawSheetBitmap(sheets.set, sheets.options, k);
        std::string error;
        if (!dw::SaveMonoBitmap(written.back(), sheet->bitmap, s.printDpiX, s.printDpiY, &error)) {
            for (const std::string &f : written) std::remove(f.c_str());
            return DW_ERR_WRITE;
        }
    }
    return DW_OK;
}

} // namespace

extern "C" {

DW_API int32_t dw_sheets_bitmap(const dw_sheets *sheets, uint32_t index, MonoBitmap **bitmap) {
    if (sheets == nullptr || bitmap == nullptr || index >= sheets->set.pages) return DW_ERR_BAD_REQUEST;
    *bitmap = nullptr;
    return dw::library::Guarded([&] {
        const auto sheet = dw::sheets::DrawSheetBitmap(sheets->set, sheets->options, index);
        auto out = std::make_unique<MonoBitmap>(sheet->bitmap);
        out->bits = new uint8_t[sheet->pixels.size()];
        std::memcpy(out->bits, sheet->pixels.data(), sheet->pixels.size());
        *bitmap = out.release();
        return DW_OK;
    });
}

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
        case DW_FORMAT_TIFF: return WriteTiff(*sheets, path);
        case DW_FORMAT_IMAGES: return WriteImages(*sheets, path);
        }
        return DW_ERR_BAD_REQUEST;
    });
}

} // extern "C"
