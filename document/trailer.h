#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace dw {

/* Every decoded document ends with this 80-byte record:
 *   0  12  check value of the encrypted bytes (looked at only when encrypted)
 *  12   2  encrypted flag, signed 16-bit little-endian, 0 or 1
 *  14   2  compressed flag, signed 16-bit little-endian, 0 or 1
 *  16  64  file name; a zero byte ends it, a full field is a 64-character name */
inline constexpr size_t kTrailerBytes = 80;
inline constexpr size_t kFileNameField = 64;

struct DocumentTrailer {
    std::array<uint8_t, 12> checkValue{};
    int16_t encrypted = 0;
    int16_t compressed = 0;
    std::string fileName;
};

/* Lays out the trailer's 80 bytes. 1, or -5 when the name is empty or longer than 64 bytes,
 * or a flag is not 0 or 1. */
int32_t BuildTrailer(const DocumentTrailer &trailer, uint8_t out[kTrailerBytes]);

/* Reads 80 trailer bytes. 1, or -4 when a flag is not 0 or 1 or the name is empty. */
int32_t ParseTrailer(const uint8_t bytes[kTrailerBytes], DocumentTrailer *trailer);

/* Splits decoded data into the document (its first length - 80 bytes) and the trailer behind
 * it. 1, or -4 when the data is shorter than 80 bytes or the trailer is invalid. */
int32_t SplitDecoded(std::span<const uint8_t> decoded, DocumentTrailer *trailer, std::span<const uint8_t> *document);

} // namespace dw
