#pragma once
/* The error-correction codec that writer and reader share: Reed-Solomon codewords over
 * GF(256) of at most 255 bytes, and an interleave that spreads every codeword over the
 * whole symbol. */
#include <cstdint>

namespace dw {

struct EccParams {
    uint32_t eccLevel;       /* in: lowest acceptable level, check bytes per 100 data bytes */
    uint32_t dataLength;     /* in: payload bytes */
    uint32_t headerLength;   /* in: 48, the header codeword in front of the data */
    uint32_t charsPerLine;   /* in/out: 0 = the codec chooses */
    uint32_t lines;          /* in/out: 0 = the codec chooses */
    uint32_t codewordLength; /* out: n */
    uint32_t checkBytes;     /* out */
    uint32_t dataBytes;      /* out: n - checkBytes */
    uint32_t codewordCount;  /* out: (charsPerLine * lines - 48) / n */
    uint32_t capacity;       /* out: payload bytes the data codewords carry */
};

enum { kEccTooLong = -21, kEccBadParams = -20 };

/* Largest number of bytes a symbol may hold: the reader samples into buffers of this size. */
inline constexpr uint32_t kMaxSymbolBytes = 327680;

/* The record of the header codeword: 16 data bytes and 32 check bytes. */
EccParams HeaderEccParams();

/* Chooses the codeword structure, and the characters per line or lines left at 0, for
 * the payload at no less than eccLevel. A free dimension is made as small as the payload
 * allows; the room of a fixed size goes to the strongest protection that fits (at most
 * 100 %). Returns 1, kEccTooLong when the payload does not fit, kEccBadParams. */
int32_t EccCapacity(EccParams *params);

/* Writes codewordCount codewords of codewordLength bytes to dst, codeword i protecting
 * src bytes i * dataBytes onwards (data first, check bytes behind). Returns 1 or kEccBadParams. */
int32_t EccEncode(const uint8_t *src, uint8_t *dst, const EccParams *params);

/* Corrects codewordCount received codewords into dataBytes bytes each. erasures (may be
 * null) has one byte per received byte, non-zero for an unreliable one. A codeword with
 * more erasures than check bytes is decoded without them; an uncorrectable codeword is
 * left as received, for the CRC to judge. Returns 1 or kEccBadParams. */
int32_t EccDecode(const uint8_t *received, const uint8_t *erasures, uint8_t *out, const EccParams *params);

/* Mode 1 permutes codewordOrder into symbolOrder, mode 2 the exact inverse; both buffers
 * hold (charQuads * 4) * (lineGroups * 24) bytes. Returns 1, or kEccBadParams. */
int32_t EccInterleave(int mode, uint8_t *codewordOrder, uint8_t *symbolOrder, uint32_t charQuads,
                      uint32_t lineGroups);

/* The symbol position of codeword-order byte i (what mode 1 does to one byte). */
uint32_t InterleavePosition(uint32_t i, uint32_t charsPerLine, uint32_t lines);

} // namespace dw
