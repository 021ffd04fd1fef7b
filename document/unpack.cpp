/*
 * Turns decoded bytes back into a document: the trailer is split off, and its flags decide whether
 * the rest is decrypted and then expanded. Both steps work on one private copy of the bytes and
 * replace it only when they succeed. Decryption has to come first, because expansion reads a block
 * header at the start of the body. The result is filled in after the last step, so a failed call
 * leaves it untouched.
 */
#include "document/pack.h"

#include "dotweave/payload.h"
#include "payload/expand.h"
#include "payload/wipe.h"

namespace dw {
namespace {

/* A password that is wiped when it goes out of scope. */
struct Password {
    std::string text;
    // Room reserved up front lets up to 256 characters be written in place; a reallocation would
    // leave an unwiped copy in freed memory.
    Password() { text.reserve(256); }
    ~Password() { WipeSecret(&text); }
};

/* Decrypts body in place with up to three passwords from the source. */
int32_t Decrypt(std::vector<uint8_t> &body, const DocumentTrailer &trailer, const PasswordSource &askPassword,
                ProgressCallback progress) {
    for (int attempt = 1; attempt <= 3; ++attempt) {
        Password password;
        if (!askPassword || askPassword(attempt, &password.text) != 1) return DW_ERR_CANCELLED;
        std::vector<uint8_t> scratch = body; /* a wrong password leaves garbage behind */
        int32_t result = DecryptData(scratch.data(), uint32_t(scratch.size()), password.text.c_str(),
                                     trailer.checkValue.data(), progress);
        // Only a check value mismatch leads to another question; other errors end the call at
        // once, and a third mismatch leaves the loop.
        if (result == DW_ERR_CHECK_VALUE) continue;
        if (result == DW_OK) body = std::move(scratch);
        return result;
    }
    return DW_ERR_CHECK_VALUE;
}

/* Replaces a CompressedBlock body by what it expands to. */
int32_t Expand(std::vector<uint8_t> &body, ProgressCallback progress) {
    uint32_t size = 0;
    // A body no longer than the header has nothing to expand, so its size is not even asked for.
    int32_t result = body.size() > DW_BLOCK_HEADER_BYTES ? GetDecompressedSize(body.data(), &size)
                                                         : int32_t{DW_NOT_COMPRESSED};
    if (result != DW_OK) return result;
    std::vector<uint8_t> document(size - DW_BLOCK_HEADER_BYTES);
    uint32_t length = 0;
    result = ExpandBlock(body.data(), uint32_t(body.size()), document.data(), uint32_t(document.size()), &length,
                         progress);
    if (result != DW_OK) return result;
    body = std::move(document);
    return DW_OK;
}

} // namespace

int32_t UnpackDocument(std::span<const uint8_t> decoded, const PasswordSource &askPassword, ProgressCallback progress,
                       UnpackedDocument *out) {
    if (!out) return DW_ERR_BAD_REQUEST;
    DocumentTrailer trailer;
    std::span<const uint8_t> document;
    int32_t result = SplitDecoded(decoded, &trailer, &document);
    if (result != DW_OK) return result;
    std::vector<uint8_t> body(document.begin(), document.end());
    if (trailer.encrypted == 1 && (result = Decrypt(body, trailer, askPassword, progress)) != DW_OK) return result;
    if (trailer.compressed == 1 && (result = Expand(body, progress)) != DW_OK) return result;
    out->bytes = std::move(body);
    out->fileName = trailer.fileName;
    out->compressed = trailer.compressed == 1;
    out->encrypted = trailer.encrypted == 1;
    return DW_OK;
}

} // namespace dw
