#pragma once
/* What the library's opaque handles hold. */
#include "document/pack.h"
#include "dotweave/document.h"
#include "imaging/page_image.h"
#include "readroad/page_list.h"
#include "sheets/sheet_set.h"

#include <cstdint>
#include <string>
#include <vector>

struct dw_write_options {
    dw::sheets::SheetOptions sheet;
    bool compress = true;
    std::string password; /* empty: none; wiped when replaced or freed */
};

struct dw_sheets {
    dw::sheets::SheetOptions options;
    dw::sheets::SheetSet set;
};

/* A page given as pixels, kept as a copy; or a page of a file, loaded when it is read. */
struct dw_reader_page {
    dw::PageImage image;
    dw::PageInput file; /* file.path empty: the image */
};

namespace dw::library {

/* A symbol of dw_reader_read_symbols, as dw_symbol tells it. */
struct PageSymbol {
    int32_t corners[8]{};
    uint32_t page = 0;
    uint16_t charsPerLine = 0, part = 0, parts = 0;
    std::vector<uint8_t> payload;
};

/* One document of a many-documents read. */
struct DocumentRead {
    int32_t result = 0;        /* DW_OK: read whole and unpacked */
    std::string name;          /* the stored name, once the symbols read hold it */
    UnpackedDocument document; /* after DW_OK */
    uint32_t partCount = 0;    /* 0: a single symbol */
    std::vector<uint16_t> missing;
};

} // namespace dw::library

struct dw_reader {
    std::vector<dw_reader_page> pages;
    std::vector<std::vector<uint8_t>> partSymbols; /* what the part files added hold, read after the pages */
    dw_progress_fn progress = nullptr;
    void *progressUser = nullptr;
    dw_password_fn password = nullptr;
    void *passwordUser = nullptr;
    dw::UnpackedDocument document; /* after a read that succeeded */
    uint32_t partCount = 0;        /* after DW_ERR_PARTS_MISSING */
    std::vector<uint16_t> missing;
    uint32_t partsRead = 0;                           /* the symbols the document was put together from */
    std::vector<dw::library::PageSymbol> symbols;     /* after dw_reader_read_symbols */
    std::vector<dw::library::DocumentRead> documents; /* after dw_reader_read_documents */
};

namespace dw::library {

/* Runs the call, answering DW_ERR_MEMORY for memory that ran out and DW_ERR_BAD_REQUEST
 * for anything else thrown: nothing crosses the C interface as an exception. */
template <typename Call>
int32_t Guarded(Call call) noexcept {
    try {
        return call();
    } catch (const std::bad_alloc &) {
        return DW_ERR_MEMORY;
    } catch (...) {
        return DW_ERR_BAD_REQUEST;
    }
}

} // namespace dw::library
