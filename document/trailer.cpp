/*
 * Writes and reads the fixed-size record that follows a document's bytes. BuildTrailer and
 * ParseTrailer must agree on the offsets and on what counts as a valid flag. SplitDecoded finds
 * the record by counting back from the end, since nothing in front of it tells the document's
 * length. Outputs are set only on success.
 */
#include "document/trailer.h"

#include "dotweave/dotweave.h"

#include <algorithm>
#include <cstring>

namespace dw {
namespace {

bool ValidFlag(int16_t flag) { return flag == 0 || flag == 1; }

void PutLe16(uint8_t *p, int16_t v) {
    p[0] = uint8_t(uint16_t(v));
    p[1] = uint8_t(uint16_t(v) >> 8);
}

// The sign is kept, so bytes FF FF read as -1, which ValidFlag refuses.
int16_t GetLe16(const uint8_t *p) { return int16_t(uint16_t(p[0] | p[1] << 8)); }

} // namespace

int32_t BuildTrailer(const DocumentTrailer &trailer, uint8_t out[kTrailerBytes]) {
    const std::string &name = trailer.fileName;
    // A zero byte inside the name would cut it short on reading: "a", zero, "b" would come back as
    // "a".
    if (name.empty() || name.size() > kFileNameField || name.find('\0') != std::string::npos)
        return DW_ERR_BAD_REQUEST;
    if (!ValidFlag(trailer.encrypted) || !ValidFlag(trailer.compressed)) return DW_ERR_BAD_REQUEST;
    // The zeros also end the name, unless it fills all 64 bytes.
    std::memset(out, 0, kTrailerBytes);
    std::memcpy(out, trailer.checkValue.data(), trailer.checkValue.size());
    PutLe16(out + 12, trailer.encrypted);
    PutLe16(out + 14, trailer.compressed);
    std::memcpy(out + 16, name.data(), name.size());
    return DW_OK;
}

int32_t ParseTrailer(const uint8_t bytes[kTrailerBytes], DocumentTrailer *trailer) {
    DocumentTrailer t;
    std::memcpy(t.checkValue.data(), bytes, t.checkValue.size());
    t.encrypted = GetLe16(bytes + 12);
    t.compressed = GetLe16(bytes + 14);
    const uint8_t *field = bytes + 16;
    const uint8_t *end = std::find(field, field + kFileNameField, uint8_t{0});
    t.fileName.assign(reinterpret_cast<const char *>(field), size_t(end - field));
    if (!ValidFlag(t.encrypted) || !ValidFlag(t.compressed) || t.fileName.empty()) return DW_ERR_HEADER_CRC;
    *trailer = std::move(t);
    return DW_OK;
}

int32_t SplitDecoded(std::span<const uint8_t> decoded, DocumentTrailer *trailer, std::span<const uint8_t> *document) {
    if (decoded.size() < kTrailerBytes) return DW_ERR_HEADER_CRC;
    const size_t d = decoded.size() - kTrailerBytes;
    int32_t result = ParseTrailer(decoded.data() + d, trailer);
    // A view into decoded, not a copy, so it is good only as long as those bytes are. Exactly 80
    // bytes give an empty document.
    if (result == DW_OK) *document = decoded.first(d);
    return result;
}

} // namespace dw
