#include "symbol/column_check.h"
#include "symbol/scramble.h"
#include "symbol/symbol_crc.h"
#include "symbol/symbol_header.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace dw {
namespace {

TEST(SymbolCrc32, KnownAnswers) {
    const uint8_t abc[] = {'a', 'b', 'c'};
    EXPECT_EQ(SymbolCrc32(abc, 3), 0xCADBBEC2u);
    EXPECT_EQ(SymbolCrc32(nullptr, 0), 0u);
}

TEST(ColumnCheck, CheckLineBytes) {
    struct Case {
        uint8_t b0, b1, b2, expected;
    };
    const Case cases[] = {
        {0x00, 0x00, 0x00, 0xFF}, {0x01, 0x00, 0x00, 0x10},
        {0x00, 0x00, 0x01, 0x33}, {0xFF, 0xFF, 0xFF, 0xA5}};
    for (const Case &c : cases)
        EXPECT_EQ(CheckLineByte(c.b0, c.b1, c.b2), c.expected) << int(c.b0) << "," << int(c.b1) << "," << int(c.b2);
    for (uint32_t v : {0x123456u, 0xFFFFFFu, 0x800001u, 0x00A500u})
        EXPECT_EQ(CheckLineByte(uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16)), uint8_t(~ColumnCheck(v))) << v;
}

TEST(Scramble, RepeatsEveryTenBytesAndPrefixesUndoAlone) {
    std::vector<uint8_t> buf(25, 0);
    Scramble(buf.data(), buf.size());
    EXPECT_EQ(buf[10], static_cast<uint8_t>(kScrambleKey[0]));
    EXPECT_EQ(buf[0], buf[20]);

    std::vector<uint8_t> payload = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    std::vector<uint8_t> padded = payload;
    padded.resize(40, 0);
    Scramble(padded.data(), padded.size()); /* the whole capacity is scrambled */
    Scramble(padded.data(), payload.size()); /* only the payload is undone */
    EXPECT_TRUE(std::equal(payload.begin(), payload.end(), padded.begin()));
}

TEST(SymbolHeader, RoundTripAndCorruption) {
    uint8_t bytes[kHeaderBytes];
    WriteSymbolHeader({0x11223344u, 1234, 32, 200, 0}, bytes);
    EXPECT_EQ(bytes[0], 0x44);
    EXPECT_EQ(bytes[4], 0xD2);
    EXPECT_EQ(bytes[5], 0x04);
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
