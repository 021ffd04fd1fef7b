#include "symbol/column_check.h"
#include "symbol/scramble.h"
#include "symbol/symbol_crc.h"
#include "symbol/symbol_header.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace dw {
namespace {

/* The CRC folded one bit at a time, straight from its definition: start at 0, fold in
 * each byte's complement, shift right, XOR 0xEDB88320 when a one falls out. */
uint32_t BitwiseCrc(const uint8_t *data, size_t length) {
    uint32_t crc = 0;
    for (size_t i = 0; i < length; ++i) {
        crc ^= uint8_t(~data[i]);
        for (int k = 0; k < 8; ++k) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return crc;
}

TEST(SymbolCrc32, KnownAnswers) {
    struct Case {
        std::vector<uint8_t> bytes;
        uint32_t crc;
    };
    const Case cases[] = {
        /* the format's own examples: "abc", and no bytes at all */
        {{'a', 'b', 'c'}, 0xCADBBEC2u},
        {{}, 0u},
        /* the usual check input "123456789"; not the common CRC-32's 0xCBF43926, by design
         * (worked out bit by bit from the definition in a side calculation) */
        {{'1', '2', '3', '4', '5', '6', '7', '8', '9'}, 0x20D421B6u},
        /* by hand: 0xFF is folded in as 0 and leaves the zero register alone */
        {{0xFF, 0xFF}, 0u},
        /* by hand: 0x00 is folded in as 0xFF, so the CRC is the table's last entry */
        {{0x00}, 0x2D02EF8Du},
        /* the first 12 bytes of the header in the SymbolHeader test below, bit by bit in a side calculation */
        {{0x44, 0x33, 0x22, 0x11, 0xD2, 0x04, 0x00, 0x00, 0x20, 0x00, 0xC8, 0x00}, 0xA1D4BAA2u},
    };
    for (const Case &c : cases) EXPECT_EQ(SymbolCrc32(c.bytes.data(), c.bytes.size()), c.crc) << c.bytes.size();
}

TEST(SymbolCrc32, EveryTableEntryMatchesTheBitwiseFold) {
    /* one byte b reaches table entry ~b, so the 256 single bytes visit every entry */
    for (uint32_t b = 0; b < 256; ++b) {
        const uint8_t byte = uint8_t(b);
        EXPECT_EQ(SymbolCrc32(&byte, 1), BitwiseCrc(&byte, 1)) << b;
    }
}

TEST(ColumnCheck, CheckLineBytes) {
    struct Case {
        uint8_t b0, b1, b2, expected;
    };
    const Case cases[] = {/* the format's own examples */
                          {0x00, 0x00, 0x00, 0xFF},
                          {0x01, 0x00, 0x00, 0x10},
                          {0x00, 0x00, 0x01, 0x33},
                          {0xFF, 0xFF, 0xFF, 0xA5},
                          /* one high bit in each row, and a mixed column: 24 shift-and-fold steps of the
         * definition, worked out in a side calculation */
                          {0x80, 0x00, 0x00, 0x42},
                          {0x00, 0x80, 0x00, 0x99},
                          {0x00, 0x00, 0x80, 0x72},
                          {0x12, 0x34, 0x56, 0x28},
                          /* the four columns of the block "Dotw" / "eave" / "!!!!", likewise */
                          {'D', 'e', '!', 0xC0},
                          {'o', 'a', '!', 0xA8},
                          {'t', 'v', '!', 0xBF},
                          {'w', 'e', '!', 0x7C}};
    for (const Case &c : cases) {
        EXPECT_EQ(CheckLineByte(c.b0, c.b1, c.b2), c.expected) << int(c.b0) << "," << int(c.b1) << "," << int(c.b2);
        EXPECT_EQ(ColumnCheck(c.b0 | uint32_t{c.b1} << 8 | uint32_t{c.b2} << 16), uint8_t(~c.expected));
    }
    for (uint32_t v : {0x123456u, 0xFFFFFFu, 0x800001u, 0x00A500u})
        EXPECT_EQ(CheckLineByte(uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16)), uint8_t(~ColumnCheck(v))) << v;
}

TEST(Scramble, ZerosBecomeTheKeyRepeatingEveryTenBytes) {
    /* the ASCII codes of the key every printed symbol is scrambled with, "wEaVe4dOtS" */
    const uint8_t key[10] = {0x77, 0x45, 0x61, 0x56, 0x65, 0x34, 0x64, 0x4F, 0x74, 0x53};
    std::vector<uint8_t> buf(25, 0);
    Scramble(buf.data(), buf.size());
    for (size_t i = 0; i < buf.size(); ++i) EXPECT_EQ(buf[i], key[i % 10]) << i;
}

TEST(Scramble, PrefixUndoesAlone) {
    std::vector<uint8_t> payload = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    std::vector<uint8_t> padded = payload;
    padded.resize(40, 0);
    Scramble(padded.data(), padded.size());  /* the whole capacity is scrambled */
    Scramble(padded.data(), payload.size()); /* only the payload is undone */
    EXPECT_TRUE(std::equal(payload.begin(), payload.end(), padded.begin()));
    EXPECT_NE(padded[20], 0) << "the rest stays scrambled";
}

TEST(SymbolHeader, LayoutRoundTripAndCorruption) {
    uint8_t bytes[kHeaderBytes];
    WriteSymbolHeader({0x11223344u, 1234, 32, 200, 0}, bytes);
    /* little-endian fields at 0, 4, 8, 10, then the CRC of the 12 bytes before it (a side
     * calculation from the CRC's definition) */
    const uint8_t expected[kHeaderBytes] = {0x44, 0x33, 0x22, 0x11, 0xD2, 0x04, 0x00, 0x00,
                                            0x20, 0x00, 0xC8, 0x00, 0xA2, 0xBA, 0xD4, 0xA1};
    EXPECT_TRUE(std::equal(bytes, bytes + kHeaderBytes, expected));
    SymbolHeader h{};
    ASSERT_TRUE(ReadSymbolHeader(bytes, &h));
    EXPECT_EQ(h.dataCrc, 0x11223344u);
    EXPECT_EQ(h.dataLength, 1234u);
    EXPECT_EQ(h.checkBytes, 32);
    EXPECT_EQ(h.codewordLength, 200);
    EXPECT_EQ(h.headerCrc, SymbolCrc32(bytes, 12));
    bytes[6] ^= 1;
    EXPECT_FALSE(ReadSymbolHeader(bytes, &h));
}

} // namespace
} // namespace dw
