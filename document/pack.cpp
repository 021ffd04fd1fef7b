/*
 * Turns a document into a symbol's payload inside one buffer: the bytes are copied in, compressed,
 * encrypted, and followed by the trailer. The trailer is built last because its flags and check
 * value record what the earlier steps really did, not what the options asked for. The result is
 * moved to *out at the very end, so a failure leaves *out as it was.
 */
#include "document/pack.h"

#include "document/file_name.h"
#include "dotweave/payload.h"

#include <cstring>

namespace dw {

int32_t PackDocument(std::span<const uint8_t> document, const PackOptions &options, PackedDocument *out) {
    if (!out || !IsPlainFileName(options.fileName)) return DW_ERR_BAD_REQUEST;
    if (options.password && options.password[0] == '\0') return DW_ERR_BAD_REQUEST;
    if (document.size() > DW_MAX_PAYLOAD) return DW_ERR_TOO_LONG;

    PackedDocument packed;
    std::vector<uint8_t> &body = packed.payload;
    body.assign(document.begin(), document.end());
    DocumentTrailer trailer;
    trailer.fileName = options.fileName;
    if (options.compress && !body.empty()) {
        uint32_t blockLength = 0;
        int32_t result = CompressData(body.data(), uint32_t(body.size()), 0, &blockLength, options.progress);
        // DW_NO_GAIN is no failure: the body goes on uncompressed and its flag stays 0.
        if (result == DW_OK) {
            body.resize(blockLength);
            packed.compressed = true;
        } else if (result != DW_NO_GAIN) {
            return result;
        }
    }
    if (options.password && !body.empty()) {
        int32_t result = EncryptData(body.data(), uint32_t(body.size()), options.password, trailer.checkValue.data(),
                                     options.progress);
        if (result != DW_OK) return result;
        packed.encrypted = true;
    }
    // The trailer counts towards the limit too: a body of 327,680 bytes passes the first check but
    // would make 327,760 here.
    if (body.size() + kTrailerBytes > DW_MAX_PAYLOAD) return DW_ERR_TOO_LONG;
    trailer.compressed = packed.compressed ? 1 : 0;
    trailer.encrypted = packed.encrypted ? 1 : 0;
    body.resize(body.size() + kTrailerBytes);
    int32_t result = BuildTrailer(trailer, body.data() + body.size() - kTrailerBytes);
    if (result != DW_OK) return result;
    *out = std::move(packed);
    return DW_OK;
}

} // namespace dw
