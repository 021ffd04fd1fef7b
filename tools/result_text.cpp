/*
 * Maps library results to words for the user and to the exit code of the process. The words come
 * from the shared result table; the switch groups results, so several causes can end in one exit
 * code.
 */
#include "tools/result_text.h"

#include "dotweave/document.h"
#include "library/result_table.h"
#include "readroad/page_gathering.h"
#include "tools/exit_codes.h"

namespace dw::cli {

const char *ResultText(int32_t result) { return ResultEntryOf(result).cause; }

const char *ResultRemedy(int32_t result) { return ResultEntryOf(result).remedy; }

std::string ResultMessage(int32_t result) { return dw_result_text(result); }

int ExitCodeFor(int32_t result) {
    // The page-gathering values share this switch with the DW_ results, so their numbers must stay
    // distinct. A result without a case of its own ends as kExitFailure.
    switch (result) {
    case DW_OK: return kExitOk;
    case DW_ERR_TOO_LONG: return kExitTooLong;
    case DW_ERR_RESOLUTION:
    case DW_ERR_CHARS_PER_LINE:
    case DW_ERR_TOO_WIDE:
    case DW_ERR_TOO_HIGH: return kExitGeometry;
    case DW_NO_FRAME:
    case DW_NO_SYMBOL:
    case DW_ERR_NO_CHARS_PER_LINE: return kExitNoSymbol;
    case DW_ERR_HEADER_CRC:
    case DW_ERR_STEEP_VIEW:
    case DW_ERR_BLURRED:
    case DW_ERR_DATA_CRC: return kExitDamaged;
    case DW_ERR_CHECK_VALUE: return kExitPassword;
    case DW_ERR_CANCELLED: return kExitCancelled;
    case kPartsMissing: return kExitPartsMissing;
    case kOtherDocuments:
    case DW_ERR_PART_TRAILER:
    case DW_ERR_NOT_DOCUMENT: return kExitBadDocument;
    default: return kExitFailure;
    }
}

} // namespace dw::cli
