/*
 * Draws a payload's symbol while showing progress, and turns a failure into a line on standard
 * error and an exit code. A payload over the limit is refused before drawing starts.
 */
#include "tools/symbol_render.h"

#include "tools/exit_codes.h"
#include "tools/progress.h"
#include "tools/result_text.h"

#include <cstdio>

namespace dw::cli {

int RenderSymbol(const std::vector<uint8_t> &payload, const SymbolOptions &options, RenderedSymbol *out) {
    if (payload.size() > DW_MAX_PAYLOAD) {
        std::fprintf(stderr, "dotweave: %zu bytes is more than a symbol holds (%u)\n", payload.size(),
                     DW_MAX_PAYLOAD);
        return kExitTooLong;
    }
    const int32_t result = sheets::DrawSymbol(payload, options, TerminalProgress, out);
    // Comes before the result is looked at, so that an error message does not run on from the
    // progress line.
    EndProgress();
    if (result != DW_OK) {
        std::fprintf(stderr, "dotweave: %s\n", ResultText(result));
        return ExitCodeFor(result);
    }
    return kExitOk;
}

} // namespace dw::cli
