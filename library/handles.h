#pragma once
/* What the library's opaque handles hold. */
#include "document/pack.h"
#include "dotweave/document.h"
#include "imaging/page_image.h"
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

namespace dw::library {

/* A symbol of dw_reader_read_symbols, as dw_symbol tells it. */
struct PageSymbol {
    int32_t corners[8]{};
    uint32_t page = 0;
    uint16_t charsPerLine = 0, part = 0, parts = 0;
    std::vector<uint8_t> payload;
};

} // namespace dw::library

struct dw_reader {
    std::vector<dw::PageImage> pages;
    dw_progress_fn progress = nullptr;
    void *progressUser = nullptr;
    dw_password_fn password = nullptr;
    void *passwordUser = nullptr;
    dw::UnpackedDocument document; /* after a read that succeeded */
    uint32_t partCount = 0;        /* after DW_ERR_PARTS_MISSING */
    std::vector<uint16_t> missing;
    uint32_t partsRead = 0;                       /* the symbols the document was put together from */
    std::vector<dw::library::PageSymbol> symbols; /* after dw_reader_read_symbols */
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
