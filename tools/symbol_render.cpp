#include "tools/symbol_render.h"

#include "tools/exit_codes.h"
#include "tools/progress.h"
#include "tools/result_text.h"

#include <cstdio>

namespace dw::cli {

int RenderSymbol(const std::vector<uint8_t> &payload, const SymbolOptions &options, RenderedSymbol *out) {
    if (payload.size() > DW_MAX_PAYLOAD) {
        std::fprintf(stderr, "dotweave: %zu bytes is more than a symbol holds (%u)\n", payload.size(), DW_MAX_PAYLOAD);
        return kExitTooLong;
    }
    int32_t result = PrepareRequest(options, uint32_t(payload.size()), &out->params);
    uint16_t width = 0, height = 0;
    if (result == DW_OK) result = GetGridParam(&out->params, &width, &height);
    if (result == DW_OK) {
        out->bitmap = std::make_unique<OwnedBitmap>(width, height);
        out->params.data = payload.data();
        out->params.progress = TerminalProgress;
        result = FillGrid(&out->params, &out->bitmap->bitmap);
        EndProgress();
        out->params.data = nullptr;
    }
    if (result != DW_OK) {
        std::fprintf(stderr, "dotweave: %s\n", ResultText(result));
        return ExitCodeFor(result);
    }
    return kExitOk;
}

} // namespace dw::cli
