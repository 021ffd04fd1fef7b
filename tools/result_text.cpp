#include "tools/result_text.h"

#include "dotweave/dotweave.h"
#include "readroad/page_gathering.h"
#include "tools/exit_codes.h"

namespace dw::cli {

const char *ResultText(int32_t result) {
    switch (result) {
    case DW_OK: return "success";
    case DW_ERR_MEMORY: return "not enough memory, or the error correction failed";
    case DW_ERR_HEADER_CRC: return "the symbol header is damaged beyond repair";
    case DW_ERR_BAD_REQUEST: return "bad request or parameters";
    case DW_ERR_DECOMPRESS: return "the document could not be decompressed";
    case DW_ERR_CANCELLED: return "cancelled";
    case DW_ERR_DATA_CRC: return "the symbol is damaged beyond repair (data CRC failed)";
    case DW_ERR_CHECK_VALUE: return "wrong password, or the data was altered";
    case DW_ERR_IMAGE: return "the image is not readable";
    case DW_ERR_RESOLUTION: return "unsupported pair of scan and print resolution";
    case DW_ERR_CHARS_PER_LINE: return "characters per line must be 4 to 84 and a multiple of 4";
    case DW_ERR_TOO_LONG: return "the payload does not fit a symbol of this size";
    case DW_ERR_DRAWING: return "a drawing resource could not be created";
    case DW_ERR_BITMAP: return "the bitmap is not monochrome of the required size";
    case DW_ERR_TOO_WIDE: return "the symbol is wider than the printable area";
    case DW_ERR_TOO_HIGH: return "the symbol is higher than the printable area";
    case DW_NO_FRAME: return "no symbol found on the page";
    case DW_NO_SYMBOL: return "no symbol on the page (it holds text or pictures)";
    case DW_ERR_NO_CHARS_PER_LINE: return "the characters per line could not be established";
    case DW_ERR_FRAMER_MEMORY: return "not enough memory to locate the symbol";
    case kPartsMissing: return "parts of the document are missing";
    case kOtherDocuments: return "the symbol belongs to another document than the others";
    default: return "unexpected failure";
    }
}

const char *ResultRemedy(int32_t result) {
    switch (result) {
    case DW_NO_FRAME:
        return "scan the whole symbol with its frame and some white around it, at 300 dpi or more";
    case DW_NO_SYMBOL: return "check that this is the page that holds the symbol";
    case DW_ERR_NO_CHARS_PER_LINE:
        return "give the characters per line with -c, or the print and scan resolutions with -p and -s";
    case DW_ERR_HEADER_CRC:
    case DW_ERR_DATA_CRC: return "scan the page again, flat and clean, or at a higher resolution";
    case DW_ERR_IMAGE: return "give a scan as PNG, TIFF, BMP or another image format";
    case DW_ERR_TOO_WIDE:
    case DW_ERR_TOO_HIGH: return "choose a smaller symbol, or larger paper";
    default: return nullptr;
    }
}

std::string ResultMessage(int32_t result) {
    const char *remedy = ResultRemedy(result);
    return std::string(ResultText(result)) + (remedy ? std::string("; ") + remedy : std::string());
}

int ExitCodeFor(int32_t result) {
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
    case DW_ERR_DATA_CRC: return kExitDamaged;
    case DW_ERR_CHECK_VALUE: return kExitPassword;
    case DW_ERR_CANCELLED: return kExitCancelled;
    case kPartsMissing: return kExitPartsMissing;
    case kOtherDocuments: return kExitBadDocument;
    default: return kExitFailure;
    }
}

} // namespace dw::cli
