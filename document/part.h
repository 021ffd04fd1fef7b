#pragma once
/* A document too large for one symbol travels as parts: each symbol carries a slice of the
 * packed document (body and trailer) followed by an 80-byte part trailer in place of the
 * document trailer:
 *   0   8  document id: the first 8 bytes of the whole's BLAKE2b-256
 *   8   2  part number, 1 to count (u16 little-endian)
 *  10   2  count of parts, 2 to 65,535 (u16)
 *  12   4  "DWPT": read as the two flags of a document trailer, 0x5744 and 0x5450,
 *          neither 0 nor 1, so a reader of single symbols refuses the part
 *  16   1  0: an empty file name, refused by such a reader as well
 *  17   1  part format 1
 *  18   2  0
 *  20   4  length of the whole packed document (u32)
 *  24   4  offset of this slice in the whole (u32)
 *  28  32  BLAKE2b-256 of the whole
 *  60  20  0 */
#include "document/trailer.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace dw {

inline constexpr size_t kPartHashBytes = 32;
inline constexpr uint16_t kMaxParts = 65535;

struct DocumentPart {
    std::array<uint8_t, 8> id{};
    uint16_t number = 0;
    uint16_t count = 0;
    uint32_t wholeLength = 0;
    uint32_t offset = 0;
    std::array<uint8_t, kPartHashBytes> hash{};
    std::vector<uint8_t> slice;
};

/* The BLAKE2b-256 of a packed document. */
std::array<uint8_t, kPartHashBytes> WholeHash(std::span<const uint8_t> whole);

/* Cuts a packed document into `count` symbol payloads of nearly equal size, each a slice
 * and its part trailer. 1; -5 count below 2, above 65535 or above the whole's length. */
int32_t SplitDocument(std::span<const uint8_t> whole, uint16_t count, std::vector<std::vector<uint8_t>> *payloads);

/* The number of parts whose payloads (slice and part trailer) stay within
 * `payloadCapacity` bytes; 0 when not even one byte of slice fits. */
uint32_t PartsNeeded(size_t wholeLength, size_t payloadCapacity);

/* True when decoded data ends with the part marker at the place of a document trailer. */
bool IsDocumentPart(std::span<const uint8_t> decoded);

/* Reads a part. 1; -4 not a part; DW_ERR_PART_TRAILER a part trailer that contradicts
 * itself (number outside 1 to count, a count below 2, a slice outside the whole, an id
 * that is not its hash's, unknown format, reserved bytes set). */
int32_t ParsePart(std::span<const uint8_t> decoded, DocumentPart *part);

} // namespace dw
