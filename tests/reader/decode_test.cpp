/* Decoding and verification on symbol streams made by the writer's encoder: erasures at
 * work, header and payload failures, the output bound. */
#include "reader/decode.h"
#include "symbol/codec.h"
#include "symbol/symbol_header.h"
#include "writer/encoder.h"
#include "writer/geometry.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

/* The data lines of an encoded symbol in symbol order, as a clean read leaves them. */
struct Stream {
    uint32_t chars = 0, lines = 0;
    std::vector<uint8_t> payload, data, status;
};

// Runs the writer's own geometry and encoder, then picks the data lines out of the cell image. The
// payload is seeded by its length, so equal arguments give equal streams. EXPECT is used because
// gtest's ASSERT macros do not compile in a function that returns a value.
Stream Encode(uint32_t length, uint16_t chars) {
    Stream s;
    std::mt19937 rng(length);
    s.payload.resize(length);
    for (auto &b : s.payload) b = uint8_t(rng());
    GridParams p{};
    p.scanResolution = 300;
    p.printResolutionX = p.printResolutionY = 600;
    p.requestedCharsPerLine = chars;
    p.data = s.payload.data();
    p.dataLength = length;
    dw::EccParams ecc;
    EXPECT_EQ(dw::ComputeGeometry(&p, &ecc, nullptr, nullptr), DW_OK);
    dw::CellImage cells;
    cells.bytesPerRow = ecc.charsPerLine;
    // Three data lines take four cell rows: 48 lines give 64 rows.
    cells.rows = ecc.lines * 4 / 3;
    cells.bits.assign(size_t{cells.bytesPerRow} * cells.rows, 0xFF);
    EXPECT_EQ(dw::EncodeSymbol(p, ecc, &cells), DW_OK);
    s.chars = ecc.charsPerLine, s.lines = ecc.lines;
    s.data.assign(dw::kMaxSymbolBytes, 0);
    s.status.assign(dw::kMaxSymbolBytes, 0xAA);
    for (uint32_t l = 0; l < s.lines; ++l) {
        const uint8_t *row = cells.Row(l / 3 * 4 + l % 3);
        std::copy(row, row + s.chars, s.data.begin() + long(l * s.chars));
        std::fill_n(s.status.begin() + long(l * s.chars), s.chars, l < 3 ? 203 : 0);
    }
    return s;
}

/* Data lines [first, first + count) read as garbage, with the given status. */
void Spoil(Stream &s, uint32_t first, uint32_t count, uint8_t status) {
    std::mt19937 rng(first * 31 + count);
    for (uint32_t i = first * s.chars; i < (first + count) * s.chars; ++i) {
        s.data[i] ^= uint8_t(1 + rng() % 255);
        s.status[i] = status;
    }
}

std::vector<std::pair<int32_t, int32_t>> events;
int32_t zeroTo = 0;
// Answers 1, or 0 for the event chosen in zeroTo. Tests and callback share both globals: Decode
// empties the log, TearDown resets zeroTo.
int32_t Record(int32_t event, int32_t value, intptr_t) {
    events.emplace_back(event, value);
    return event == zeroTo ? 0 : 1;
}

struct Decoded {
    int32_t result;
    // Keeps this value unless DecodeSymbol stores a length, which is how the tests see that none
    // was reported.
    uint32_t length = 0xFFFFFFFF;
    std::vector<uint8_t> output;
};

// The buffer is at least as long as the payload even when the stated capacity is smaller, so a
// payload written in spite of the bound shows as changed 0xCD bytes and not as a heap overrun. The
// stream's buffers are passed writable, so each decode here gets its own Stream.
Decoded Decode(Stream &s, uint32_t capacity = DW_MIN_OUTPUT) {
    events.clear();
    Decoded d;
    d.output.assign(std::max<size_t>(capacity, s.payload.size()), 0xCD);
    dw::Progress progress(Record);
    d.result = dw::DecodeSymbol(s.data.data(), s.status.data(), s.chars, s.lines,
                                dw::OutputArea{d.output.data(), capacity, &d.length}, progress);
    return d;
}

bool Exact(const Decoded &d, const Stream &s) {
    return d.result == DW_OK && d.length == s.payload.size() &&
           std::equal(s.payload.begin(), s.payload.end(), d.output.begin());
}

class DecodeTest : public testing::Test {
protected:
    // Runs after a failed assertion too, so a cancelling zeroTo cannot leak into the next test.
    void TearDown() override { zeroTo = 0; }
};

TEST_F(DecodeTest, CleanStream) {
    Stream s = Encode(3000, 40);
    const Decoded d = Decode(s);
    EXPECT_TRUE(Exact(d, s));
    EXPECT_EQ(events, (std::vector<std::pair<int32_t, int32_t>>{{104, 1}}));
    EXPECT_EQ(d.output[3000], 0xCD) << "nothing past the payload";
}

TEST_F(DecodeTest, ErasedLinesAreCorrectedWhereErrorsAloneAreNot) {
    /* a third of the lines lost: beyond half the check bytes, within all of them */
    for (uint8_t status : {uint8_t(255), uint8_t(251), uint8_t(243), uint8_t(0), uint8_t(34), uint8_t(0xAA)}) {
        // Stream and garbage are identical in each round, so the status alone decides: 255 and 251
        // count as erasures, the other four do not. An erasure uses up one check byte and an error
        // at an unknown place two, which is why the same loss fits the code only when it is
        // marked.
        Stream s = Encode(800, 32);
        ASSERT_GE(s.lines, 48u);
        Spoil(s, 3, s.lines / 3, status);
        const Decoded d = Decode(s);
        if (status == 255 || status == 251) {
            EXPECT_TRUE(Exact(d, s)) << "status " << int(status) << ": " << d.result;
        } else {
            EXPECT_NE(d.result, DW_OK) << "status " << int(status) << " is no erasure";
            EXPECT_TRUE(d.result == DW_ERR_DATA_CRC || d.result == DW_ERR_HEADER_CRC) << d.result;
        }
    }
}

TEST_F(DecodeTest, BeyondTheCodeNeverASuccess) {
    Stream s = Encode(800, 32);
    // Either error is accepted below, since the header's codeword may be lost as well as the
    // payload.
    Spoil(s, 0, s.lines * 2 / 3, 255);
    const Decoded d = Decode(s);
    EXPECT_TRUE(d.result == DW_ERR_DATA_CRC || d.result == DW_ERR_HEADER_CRC) << d.result;
}

TEST_F(DecodeTest, HeaderFailureRaises102AndWritesNothing) {
    Stream s = Encode(500, 24);
    std::mt19937 rng(5);
    // The header's codeword is the first 48 bytes in interleaved order. All of them are changed
    // without touching the status, so the damage is not announced as erasures.
    for (uint32_t i = 0; i < 48; ++i) s.data[dw::InterleavePosition(i, s.chars, s.lines)] ^= uint8_t(1 + rng() % 255);
    const Decoded d = Decode(s);
    EXPECT_EQ(d.result, DW_ERR_HEADER_CRC);
    EXPECT_EQ(events, (std::vector<std::pair<int32_t, int32_t>>{{102, 16}}));
    EXPECT_EQ(d.length, 0xFFFFFFFFu);
    EXPECT_EQ(d.output[0], 0xCD);
}

/* Rewrites the stream's header codeword with other fields and a valid CRC. */
template <typename Change>
void ForgeHeader(Stream &s, Change change) {
    const dw::EccParams record = dw::HeaderEccParams();
    uint8_t codeword[dw::kHeaderCodewordBytes], bytes[dw::kHeaderBytes];
    for (uint32_t i = 0; i < dw::kHeaderCodewordBytes; ++i)
        codeword[i] = s.data[dw::InterleavePosition(i, s.chars, s.lines)];
    ASSERT_EQ(dw::EccDecode(codeword, nullptr, bytes, &record), 1);
    dw::SymbolHeader header{};
    ASSERT_TRUE(dw::ReadSymbolHeader(bytes, &header));
    change(header);
    dw::WriteSymbolHeader(header, bytes);
    ASSERT_EQ(dw::EccEncode(bytes, codeword, &record), 1);
    for (uint32_t i = 0; i < dw::kHeaderCodewordBytes; ++i)
        s.data[dw::InterleavePosition(i, s.chars, s.lines)] = codeword[i];
}

void ForgeLength(Stream &s, uint32_t length) {
    ForgeHeader(s, [length](dw::SymbolHeader &h) { h.dataLength = length; });
}

TEST_F(DecodeTest, HeaderDescribingNoCodeIsAHeaderFailure) {
    // Each row breaks the rule 0 < checkBytes < codewordLength <= 255 somewhere: 40 and 40 leave
    // 40 - 40 = 0 data bytes per codeword, 41 and 40 a negative number. The rows with length 0
    // cannot be caught by a check of the payload size alone.
    const struct {
        const char *what;
        uint16_t checkBytes, codewordLength;
        uint32_t length; /* an empty payload fits any number of codewords */
    } cases[] = {
        {"no check bytes", 0, 200, 500},
        {"codewords of no bytes", 0, 0, 500},
        {"codewords of no bytes, empty payload", 0, 0, 0},
        {"check bytes but codewords of no bytes, empty payload", 40, 0, 0},
        {"only check bytes, empty payload", 40, 40, 0},
        {"more check bytes than the codeword", 41, 40, 500},
        {"codewords longer than 255 bytes", 40, 256, 500},
        {"codewords as long as the field allows, empty payload", 40, 65535, 0},
    };
    for (const auto &c : cases) {
        Stream s = Encode(500, 24);
        ForgeHeader(s, [&c](dw::SymbolHeader &h) {
            h.checkBytes = c.checkBytes, h.codewordLength = c.codewordLength, h.dataLength = c.length;
        });
        const Decoded d = Decode(s);
        EXPECT_EQ(d.result, DW_ERR_HEADER_CRC) << c.what;
        EXPECT_EQ(d.length, 0xFFFFFFFFu) << c.what;
        EXPECT_EQ(d.output[0], 0xCD) << c.what;
        EXPECT_EQ(events, (std::vector<std::pair<int32_t, int32_t>>{{102, 16}})) << c.what;
    }
}

TEST_F(DecodeTest, HeaderLengthBeyondTheDecodedAreaIsAHeaderFailure) {
    /* The data codewords deliver count x (n - k) bytes; a stated length up to that is taken
     * (the CRC then judges it), one byte more is refused even though the symbol is larger. */
    const Stream clean = Encode(500, 24);
    const uint32_t total = clean.chars * clean.lines;
    Stream probe = clean;
    ForgeLength(probe, 500);
    ASSERT_TRUE(Exact(Decode(probe), probe)) << "the forged header reads like the real one";
    uint8_t bytes[dw::kHeaderBytes], codeword[dw::kHeaderCodewordBytes];
    for (uint32_t i = 0; i < dw::kHeaderCodewordBytes; ++i)
        codeword[i] = clean.data[dw::InterleavePosition(i, clean.chars, clean.lines)];
    const dw::EccParams record = dw::HeaderEccParams();
    ASSERT_EQ(dw::EccDecode(codeword, nullptr, bytes, &record), 1);
    dw::SymbolHeader header{};
    ASSERT_TRUE(dw::ReadSymbolHeader(bytes, &header));
    // The division drops an incomplete last codeword. For example, 1152 bytes in total with
    // codewords of 200 and 40 check bytes would give 1104 / 200 = 5 codewords of 160 data bytes,
    // an area of 800.
    const uint32_t area = (total - 48) / header.codewordLength * (header.codewordLength - header.checkBytes);
    // Keeps the cases meaningful: area - 1 must stay above the true 500 bytes, or its CRC would
    // match, and total - 48 must lie beyond the area to be refused.
    ASSERT_GT(area, 501u);
    ASSERT_LT(area, total - 48);
    const struct {
        uint32_t length;
        int32_t result;
    } cases[] = {
        {area - 1, DW_ERR_DATA_CRC},     {area, DW_ERR_DATA_CRC},    {area + 1, DW_ERR_HEADER_CRC},
        {total - 48, DW_ERR_HEADER_CRC}, {total, DW_ERR_HEADER_CRC},
    };
    for (const auto &c : cases) {
        Stream s = clean;
        ForgeLength(s, c.length);
        const Decoded d = Decode(s);
        EXPECT_EQ(d.result, c.result) << "length " << c.length << ", area " << area;
        if (c.result == DW_ERR_DATA_CRC) {
            // The codewords are intact, so the first 500 bytes delivered are still the payload;
            // only the forged length makes the CRC fail.
            EXPECT_EQ(d.length, c.length);
            EXPECT_TRUE(std::equal(clean.payload.begin(), clean.payload.end(), d.output.begin()));
        } else {
            EXPECT_EQ(d.length, 0xFFFFFFFFu) << "length " << c.length;
            EXPECT_EQ(events, (std::vector<std::pair<int32_t, int32_t>>{{102, 16}})) << "length " << c.length;
        }
    }
}

TEST_F(DecodeTest, PayloadFailureDeliversTheBytesWithMinus8) {
    Stream s = Encode(500, 24);
    // Marks the header's places so that the damage below spares them: the header must decode
    // before the payload's CRC can be judged.
    std::vector<bool> header(s.chars * s.lines, false);
    for (uint32_t i = 0; i < 48; ++i) header[dw::InterleavePosition(i, s.chars, s.lines)] = true;
    std::mt19937 rng(9);
    for (uint32_t i = 0; i < s.chars * s.lines; ++i)
        if (!header[i] && rng() % 2) s.data[i] ^= uint8_t(1 + rng() % 255);
    const Decoded d = Decode(s);
    EXPECT_EQ(d.result, DW_ERR_DATA_CRC);
    EXPECT_EQ(d.length, 500u);
    EXPECT_NE(std::vector<uint8_t>(d.output.begin(), d.output.begin() + 500), std::vector<uint8_t>(500, 0xCD))
        << "the decoded bytes are delivered";
    EXPECT_NE(std::vector<uint8_t>(d.output.begin(), d.output.begin() + 500), s.payload);
    EXPECT_EQ(d.output[500], 0xCD);
    EXPECT_EQ(events.back(), (std::pair<int32_t, int32_t>{104, DW_ERR_DATA_CRC}));
}

TEST_F(DecodeTest, PayloadLargerThanTheOutputIsRefused) {
    // The payload exceeds DW_MIN_OUTPUT, and the refusal comes with neither 102 nor 104 raised. A
    // capacity of exactly 70000 is then enough.
    Stream s = Encode(70000, 84);
    Decoded d = Decode(s);
    EXPECT_EQ(d.result, DW_ERR_BAD_REQUEST);
    EXPECT_EQ(d.length, 0xFFFFFFFFu);
    EXPECT_EQ(d.output, std::vector<uint8_t>(d.output.size(), 0xCD)) << "nothing written";
    EXPECT_TRUE(events.empty());
    Stream again = Encode(70000, 84);
    EXPECT_TRUE(Exact(Decode(again, 70000), again));
}

TEST_F(DecodeTest, ZeroAnswerTo104CancelsAfterDelivery) {
    Stream s = Encode(300, 16);
    // Payload and length are already stored when 104 is raised, so the answer 0 changes only the
    // result.
    zeroTo = 104;
    const Decoded d = Decode(s);
    EXPECT_EQ(d.result, DW_ERR_CANCELLED);
    EXPECT_EQ(d.length, 300u);
    EXPECT_TRUE(std::equal(s.payload.begin(), s.payload.end(), d.output.begin()));
}

} // namespace
