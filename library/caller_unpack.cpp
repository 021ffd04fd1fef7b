/*
 * Unpacks decoded bytes with the caller's password, turns one result code into another and checks
 * the stored name before handing the document over.
 */
#include "library/caller_unpack.h"

#include "document/file_name.h"
#include "library/caller_password.h"

namespace dw::library {

int32_t UnpackForCaller(std::span<const uint8_t> decoded, const dw_reader &reader, UnpackedDocument *out) {
    // A local takes the result, so a failure leaves *out as it was.
    UnpackedDocument document;
    int32_t result = UnpackDocument(decoded, AskCaller(reader), nullptr, &document);
    if (result == DW_ERR_HEADER_CRC) return DW_ERR_NOT_DOCUMENT;
    if (result != DW_OK) return result;
    if (!IsPlainFileName(document.fileName)) return DW_ERR_BAD_REQUEST;
    *out = std::move(document);
    return DW_OK;
}

} // namespace dw::library
