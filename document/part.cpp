/*
 * Cuts a packed document into slices that can each be identified and placed without the others,
 * and reads such slices back. SplitDocument hashes the whole once and repeats that hash and the
 * total length in each trailer, next to the slice's own number and offset. IsDocumentPart looks
 * for the marker alone; ParsePart starts from it and then checks that the fields agree with one
 * another. Whether the slice's bytes are right cannot be told here, since the hash covers the
 * whole.
 */
#include "document/part.h"

#include "dotweave/document.h"

#include <algorithm>
#include <cstring>
#include <sodium.h>

namespace dw {
namespace {

constexpr uint8_t kMarker[4] = {'D', 'W', 'P', 'T'};
constexpr uint8_t kFormat = 1;

void PutLe16(uint8_t *p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void PutLe32(uint8_t *p, uint32_t v) {
    PutLe16(p, v & 0xFFFF);
    PutLe16(p + 2, v >> 16);
}
uint16_t GetLe16(const uint8_t *p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t GetLe32(const uint8_t *p) { return uint32_t(GetLe16(p)) | uint32_t(GetLe16(p + 2)) << 16; }

bool AllZero(const uint8_t *p, size_t n) {
    return std::all_of(p, p + n, [](uint8_t b) { return b == 0; });
}

} // namespace

std::array<uint8_t, kPartHashBytes> WholeHash(std::span<const uint8_t> whole) {
    std::array<uint8_t, kPartHashBytes> hash{};
    crypto_generichash(hash.data(), hash.size(), whole.data(), whole.size(), nullptr, 0);
    return hash;
}

uint32_t PartsNeeded(size_t wholeLength, size_t payloadCapacity) {
    if (payloadCapacity <= kTrailerBytes) return 0;
    const size_t slice = payloadCapacity - kTrailerBytes;
    // Rounds up: a capacity of 1,080 leaves slices of 1,000 bytes, so a whole of 2,500 needs 3
    // parts. A whole that fits one slice gives 1, a count SplitDocument refuses.
    return uint32_t((wholeLength + slice - 1) / slice);
}

int32_t SplitDocument(std::span<const uint8_t> whole, uint16_t count, std::vector<std::vector<uint8_t>> *payloads) {
    // With more parts than bytes some slices would be empty, and ParsePart refuses an empty slice.
    if (!payloads || count < 2 || count > whole.size() || whole.size() > DW_MAX_PAYLOAD) return DW_ERR_BAD_REQUEST;
    const auto hash = WholeHash(whole);
    std::vector<std::vector<uint8_t>> out;
    size_t offset = 0;
    for (uint16_t number = 1; number <= count; ++number) {
        /* the first (length mod count) slices are one byte longer */
        const size_t length = whole.size() / count + (number <= whole.size() % count ? 1 : 0);
        // Ten bytes in 3 parts give slices of 4, 3 and 3 bytes at offsets 0, 4 and 7.
        std::vector<uint8_t> payload(whole.begin() + std::ptrdiff_t(offset),
                                     whole.begin() + std::ptrdiff_t(offset + length));
        // Zeroed first, because ParsePart demands zeros in the bytes not set below (16, 18, 19 and
        // 60 to 79).
        uint8_t trailer[kTrailerBytes] = {};
        std::memcpy(trailer, hash.data(), 8);
        PutLe16(trailer + 8, number);
        PutLe16(trailer + 10, count);
        std::memcpy(trailer + 12, kMarker, sizeof kMarker);
        trailer[17] = kFormat;
        PutLe32(trailer + 20, uint32_t(whole.size()));
        PutLe32(trailer + 24, uint32_t(offset));
        std::memcpy(trailer + 28, hash.data(), hash.size());
        payload.insert(payload.end(), trailer, trailer + kTrailerBytes);
        out.push_back(std::move(payload));
        offset += length;
    }
    *payloads = std::move(out);
    return DW_OK;
}

bool IsDocumentPart(std::span<const uint8_t> decoded) {
    // The size test must come first: on shorter data the subtraction would point before the start.
    return decoded.size() >= kTrailerBytes &&
           std::memcmp(decoded.data() + decoded.size() - kTrailerBytes + 12, kMarker, sizeof kMarker) == 0;
}

int32_t ParsePart(std::span<const uint8_t> decoded, DocumentPart *part) {
    if (!part || !IsDocumentPart(decoded)) return DW_ERR_HEADER_CRC;
    const size_t sliceLength = decoded.size() - kTrailerBytes;
    const uint8_t *t = decoded.data() + sliceLength;
    DocumentPart p;
    std::memcpy(p.id.data(), t, p.id.size());
    p.number = GetLe16(t + 8);
    p.count = GetLe16(t + 10);
    p.wholeLength = GetLe32(t + 20);
    p.offset = GetLe32(t + 24);
    std::memcpy(p.hash.data(), t + 28, p.hash.size());
    // The order matters where offsets are compared: offset <= wholeLength is settled first, so the
    // unsigned subtraction after it cannot wrap. In a whole of 10 bytes, a slice at offset 7 may
    // hold 3 bytes but not 4.
    const bool valid = t[16] == 0 && t[17] == kFormat && AllZero(t + 18, 2) && AllZero(t + 60, 20) && p.count >= 2 &&
                       p.number >= 1 && p.number <= p.count && p.wholeLength <= DW_MAX_PAYLOAD && sliceLength >= 1 &&
                       p.offset <= p.wholeLength && sliceLength <= p.wholeLength - p.offset &&
                       std::memcmp(p.id.data(), p.hash.data(), p.id.size()) == 0;
    if (!valid) return DW_ERR_PART_TRAILER;
    p.slice.assign(decoded.begin(), decoded.begin() + std::ptrdiff_t(sliceLength));
    *part = std::move(p);
    return DW_OK;
}

} // namespace dw
