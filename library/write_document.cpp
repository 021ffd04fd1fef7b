/* dw_write_document: a document packed as the command packs it, planned and drawn on the
 * sheets the command's encode and print make. */
#include "library/handles.h"
#include "sheets/part_caption.h"
#include "sheets/sheet_plan.h"

#include <memory>
#include <span>

namespace {

// Packs, plans and draws in that order, and sets *out only when all three have succeeded, so a
// failure at any step leaves the caller's pointer empty.
int32_t WriteDocument(const uint8_t *bytes, uint32_t length, const char *name, const dw_write_options &options,
                      dw_progress_fn progress, void *user, std::unique_ptr<dw_sheets> *out) {
    if ((bytes == nullptr && length != 0) || name == nullptr) return DW_ERR_BAD_REQUEST;
    if (length > DW_MAX_PAYLOAD) return DW_ERR_TOO_LONG;
    dw::PackOptions pack;
    pack.compress = options.compress;
    // An empty password is passed as null. Otherwise the pointer leads into options.password,
    // which must stay unchanged while the document is packed.
    pack.password = options.password.empty() ? nullptr : options.password.c_str();
    pack.fileName = name;
    dw::PackedDocument packed;
    if (const int32_t r = dw::PackDocument(std::span<const uint8_t>(bytes, length), pack, &packed); r != DW_OK)
        return r;
    // The first check was on the document, this one is on what packing made of it: a document of
    // exactly DW_MAX_PAYLOAD bytes passes the first and fails here if packing adds even one byte.
    if (packed.payload.size() > DW_MAX_PAYLOAD) return DW_ERR_TOO_LONG;

    /* every sheet is a whole page, on paper or as its bitmap: a small document gets larger cells */
    dw::sheets::SheetOptions sheet = options.sheet;
    // Set only in the copy used for planning; the drawing below and the options kept with the
    // sheets have the caller's own value.
    sheet.page.printed = true;
    dw::sheets::SheetPlan plan;
    if (const int32_t r = dw::sheets::PlanSymbols(uint32_t(packed.payload.size()), sheet, true, &plan); r != DW_OK)
        return r;
    auto sheets = std::make_unique<dw_sheets>();
    sheets->options = options.sheet;
    // Without a callback the drawing goes on; with one, only the answer 1 counts as consent.
    const auto drawn = [&](uint32_t done, uint32_t total) {
        return progress == nullptr || progress(user, DW_STAGE_DRAWING, done, total) == 1;
    };
    // length is that of the document as given, not of the packed payload, whose bytes are passed
    // first.
    if (const int32_t r = dw::sheets::MakeSheetSet(packed.payload, plan, options.sheet, name, length,
                                                   dw::sheets::CaptionDate(), nullptr, &sheets->set, drawn);
        r != DW_OK)
        return r;
    *out = std::move(sheets);
    return DW_OK;
}

} // namespace

extern "C" {

// Null options mean the defaults. The caller owns the returned sheets and gives them back to
// dw_sheets_free; on failure the return is null and the reason is in result, if that was given.
DW_API dw_sheets *dw_write_document(const uint8_t *bytes, uint32_t length, const char *name,
                                    const dw_write_options *options, dw_progress_fn progress, void *user,
                                    int32_t *result) {
    std::unique_ptr<dw_sheets> sheets;
    const dw_write_options defaults;
    const int32_t r = dw::library::Guarded(
        [&] { return WriteDocument(bytes, length, name, options ? *options : defaults, progress, user, &sheets); });
    if (result != nullptr) *result = r;
    return r == DW_OK ? sheets.release() : nullptr;
}

DW_API void dw_sheets_free(dw_sheets *sheets) { delete sheets; }

DW_API uint32_t dw_sheets_count(const dw_sheets *sheets) { return sheets ? sheets->set.pages : 0; }

// A set with an empty parts list is a single symbol, so it counts as 1, while a list of 3 parts
// gives 3 and null sheets give 0.
DW_API uint32_t dw_sheets_symbols(const dw_sheets *sheets) {
    return sheets == nullptr ? 0 : sheets->set.parts.empty() ? 1 : uint32_t(sheets->set.parts.size());
}

} /* extern "C" */
