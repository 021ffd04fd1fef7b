/*
 * Sizes the symbol of a payload, allocates a bitmap of that size and has FillGrid draw into it,
 * dropping the bitmap when that fails.
 */
#include "sheets/symbol_drawing.h"

#include "sheets/symbol_request.h"

namespace dw::sheets {

int32_t DrawSymbol(const std::vector<uint8_t> &payload, const SymbolOptions &options, ProgressCallback progress,
                   DrawnSymbol *out) {
    // Checked before the size is narrowed to 32 bits below.
    if (payload.size() > DW_MAX_PAYLOAD) return DW_ERR_TOO_LONG;
    int32_t result = PrepareRequest(options, uint32_t(payload.size()), &out->params);
    uint16_t width = 0, height = 0;
    if (result == DW_OK) result = GetGridParam(&out->params, &width, &height);
    if (result != DW_OK) return result;
    out->bitmap = std::make_unique<OwnedBitmap>(width, height);
    out->params.data = payload.data();
    out->params.progress = progress;
    result = FillGrid(&out->params, &out->bitmap->bitmap);
    // The record outlives this call, so it must not keep a pointer to the caller's payload.
    out->params.data = nullptr;
    out->params.progress = nullptr;
    if (result != DW_OK) out->bitmap.reset();
    return result;
}

} // namespace dw::sheets
