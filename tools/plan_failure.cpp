/*
 * Turns a planning result into the sentence shown to the user. Results about length, resolution or
 * sheet size get text built from the options at hand, and the rest fall through to the general
 * result text.
 */
#include "tools/plan_failure.h"

#include "sheets/sheet_fit.h"
#include "tools/length_limits.h"
#include "tools/resolution_pairs.h"
#include "tools/result_text.h"

#include <cstdio>

namespace dw::cli {

std::string PlanFailureText(int32_t result, uint32_t payloadLength, const EncodeOptions &options) {
    if (result == DW_ERR_TOO_LONG) return PayloadTooLongText(payloadLength, options.symbol);
    if (result == DW_ERR_RESOLUTION) return SupportedPairsText(options.symbol);
    if (result == DW_ERR_TOO_WIDE || result == DW_ERR_TOO_HIGH) {
        const sheets::PrintableArea area = sheets::PrintableAreaOf(options.page);
        char size[64];
        // Width and height are in hundredths of an inch: 805 prints as 8.05. The %02u keeps the
        // zero, without which it would read 8.5.
        std::snprintf(size, sizeof size, "%u.%02u x %u.%02u in", area.width / 100, area.width % 100,
                      area.height / 100, area.height % 100);
        return std::string(result == DW_ERR_TOO_WIDE ? "no symbol of these options is narrow enough for"
                                                     : "no symbol of these options is low enough for") +
               " the printable area of the sheet, " + size + " (the paper less --left and --top on each side)";
    }
    return ResultText(result);
}

} // namespace dw::cli
