/*
 * Checks that expanding a compressed block gives back the original bytes, and that damaged,
 * mislabelled or cancelled input ends in the right error code. Block turns a document into a block
 * through CompressData, and the tests use it as it is or patch its header and stream. Expand then
 * runs the reader's sequence, GetDecompressedSize before DecompressData, and returns the outcome
 * in an Expanded. A block starts with four magic bytes and the document length as a little-endian
 * 32-bit number, and the compressed stream follows from byte 8.
 */
#include "dotweave/payload.h"
#include "payload/expand.h"
#include "tests/payload/corpus.h"
#include "tests/payload/progress_log.h"

#include <gtest/gtest.h>

#include <vector>

namespace dw {
namespace {

using test::ProgressLog;

// Compression happens in place, so it works on a copy and the caller's document stays intact for
// comparison. The result is cut to the reported block length. The check is an EXPECT because
// gtest's ASSERT macros cannot be used in a function that returns a value.
std::vector<uint8_t> Block(const std::vector<uint8_t> &document) {
    std::vector<uint8_t> block = document;
    uint32_t blockLength = 0;
    EXPECT_EQ(CompressData(block.data(), uint32_t(block.size()), 0, &blockLength, nullptr), DW_OK);
    block.resize(blockLength);
    return block;
}

// Low byte first: 1000 is 0x3E8 and is stored as E8 03 00 00. The caller must make sure that v has
// four bytes from at on.
void PutLe32(std::vector<uint8_t> &v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i) v[at + i] = uint8_t(x >> (8 * i));
}

/* Expands the way a reader does: both areas exactly as large as GetDecompressedSize says,
 * so any write past them shows under the address sanitizer. */
struct Expanded {
    // The code of the call that ended the sequence; if that was GetDecompressedSize, block and
    // output stay empty and length stays 0.
    int32_t result;
    std::vector<uint8_t> block, output;
    uint32_t length = 0;
};

Expanded Expand(const std::vector<uint8_t> &block, ProgressCallback progress = nullptr) {
    Expanded e{};
    uint32_t size = 0;
    e.result = GetDecompressedSize(block.data(), &size);
    if (e.result != DW_OK) return e;
    e.block = block;
    e.block.resize(size);
    e.output.resize(size);
    // The length passed is that of the compressed block, not the size of the area it now sits in.
    e.result = DecompressData(e.block.data(), e.output.data(), uint32_t(block.size()), &e.length, progress);
    return e;
}

TEST(DecompressData, RoundTripsAreByteExact) {
    const std::vector<std::vector<uint8_t>> documents = {test::Text(300), test::Text(60000), test::Binary(4096),
                                                         test::Text(327680), std::vector<uint8_t>(1000, 'x')};
    for (const auto &document : documents) {
        // The log must exist before Expand runs, because its constructor sets the thread's current
        // log, which Callback dereferences.
        ProgressLog log;
        Expanded e = Expand(Block(document), ProgressLog::Callback);
        ASSERT_EQ(e.result, DW_OK) << document.size();
        ASSERT_EQ(e.length, document.size());
        EXPECT_TRUE(std::equal(document.begin(), document.end(), e.output.begin()));
        EXPECT_TRUE(std::equal(document.begin(), document.end(), e.block.begin())); /* copied back */
        // Stops here on an empty log, since front and back of an empty vector are undefined.
        ASSERT_FALSE(log.values.empty());
        EXPECT_EQ(log.events.front(), 110);
        EXPECT_EQ(log.values.back(), 100);
    }
}

TEST(GetDecompressedSize, AnswersStoredLengthPlusEight) {
    std::vector<uint8_t> block = {0x0C, 0x3B, 0xFA, 0x45, 0, 0, 0, 0};
    uint32_t size = 0;
    PutLe32(block, 4, 1000);
    EXPECT_EQ(GetDecompressedSize(block.data(), &size), DW_OK);
    EXPECT_EQ(size, 1008u);
    // 327680 is the largest length accepted; one more is refused below.
    PutLe32(block, 4, 327680);
    EXPECT_EQ(GetDecompressedSize(block.data(), &size), DW_OK);
    EXPECT_EQ(size, 327688u);

    // A marker value: it must survive the refusals below, which shows that a failed call does not
    // write the size.
    size = 77;
    // In 32 bits 0xFFFFFFF9 + 8 gives 1 and 0xFFFFFFFF + 8 gives 7, so a check made after the
    // addition would let them pass.
    for (uint32_t impossible : {0u, 327681u, 0xFFFFFFF9u, 0xFFFFFFFFu}) { /* the last two would wrap */
        PutLe32(block, 4, impossible);
        EXPECT_EQ(GetDecompressedSize(block.data(), &size), DW_ERR_DECOMPRESS) << impossible;
    }
    EXPECT_EQ(size, 77u);
    // The impossible length from the loop is still in place, so this answer also shows that the
    // magic is tested before the length.
    block[0] = 0x0D;
    EXPECT_EQ(GetDecompressedSize(block.data(), &size), DW_NOT_COMPRESSED);
}

TEST(DecompressData, ArgumentsInTheirOrder) {
    std::vector<uint8_t> block = {0x0C, 0x3B, 0xFA, 0x45, 1, 0, 0, 0, 0x78};
    std::vector<uint8_t> output(16);
    uint32_t length = 0;
    EXPECT_EQ(DecompressData(block.data(), nullptr, 9, &length, nullptr), DW_ERR_MEMORY);
    // Eight bytes are the header alone, with no stream behind it.
    EXPECT_EQ(DecompressData(block.data(), output.data(), 8, &length, nullptr), DW_NOT_COMPRESSED);
    EXPECT_EQ(DecompressData(nullptr, output.data(), 9, &length, nullptr), DW_ERR_BAD_REQUEST);
    EXPECT_EQ(DecompressData(block.data(), output.data(), 9, nullptr, nullptr), DW_ERR_BAD_REQUEST);
    /* nine bytes with the magic and length 1 are taken as a block; this stream is no stream */
    EXPECT_EQ(DecompressData(block.data(), output.data(), 9, &length, nullptr), DW_ERR_DECOMPRESS);
    // The stated length is reported even though the expansion failed.
    EXPECT_EQ(length, 1u);

    /* a payload that CompressData left alone is not a block */
    std::vector<uint8_t> plain = test::Random(100);
    uint32_t size = 0;
    EXPECT_EQ(GetDecompressedSize(plain.data(), &size), DW_NOT_COMPRESSED);
    EXPECT_EQ(DecompressData(plain.data(), output.data(), 100, &length, nullptr), DW_NOT_COMPRESSED);
}

TEST(DecompressData, HostileBlocksFailWithoutWritingPastTheAreas) {
    const std::vector<uint8_t> document = test::Text(5000);
    const std::vector<uint8_t> good = Block(document);
    struct Case {
        const char *what;
        std::vector<uint8_t> block;
    };
    std::vector<Case> cases;
    // Changes only the stated length; the stream stays valid and still yields 5000 bytes.
    auto withLength = [&](uint32_t n) {
        std::vector<uint8_t> b = good;
        PutLe32(b, 4, n);
        return b;
    };
    cases.push_back({"truncated stream", {good.begin(), good.end() - 10}});
    // Keeps the 8 header bytes and the first 2 of the stream.
    cases.push_back({"stream cut after its header", {good.begin(), good.begin() + 10}});
    cases.push_back({"stated one byte short", withLength(4999)});
    cases.push_back({"stated far too short", withLength(100)});
    cases.push_back({"stated one byte long", withLength(5001)});
    {
        std::vector<uint8_t> b = good;
        b.push_back(0);
        cases.push_back({"a byte behind the stream", b});
    }
    {
        std::vector<uint8_t> b = good;
        b[good.size() / 2] ^= 0x10;
        cases.push_back({"one bit flipped", b});
    }
    {
        // The genuine first 8 bytes get this past the magic and length checks, so the refusal has
        // to come from the stream.
        std::vector<uint8_t> b = test::Random(600);
        std::copy(good.begin(), good.begin() + 8, b.begin());
        cases.push_back({"garbage stream", b});
    }
    { /* a valid stream of 100000 zeros that claims to be 100 bytes */
        std::vector<uint8_t> bomb = Block(std::vector<uint8_t>(100000, 0));
        PutLe32(bomb, 4, 100);
        cases.push_back({"expands far beyond its claim", bomb});
    }
    for (const Case &c : cases) {
        Expanded e = Expand(c.block);
        EXPECT_EQ(e.result, DW_ERR_DECOMPRESS) << c.what;
        EXPECT_TRUE(std::equal(c.block.begin(), c.block.end(), e.block.begin())) << c.what << ": block changed";
    }
    // Expand would stop at GetDecompressedSize for these lengths, so DecompressData is called
    // directly to show that it refuses them itself.
    for (uint32_t impossible : {0u, 327681u, 0xFFFFFFFFu}) {
        std::vector<uint8_t> b = withLength(impossible);
        std::vector<uint8_t> output(64);
        uint32_t length = 0;
        EXPECT_EQ(DecompressData(b.data(), output.data(), uint32_t(b.size()), &length, nullptr), DW_ERR_DECOMPRESS)
            << impossible;
    }
}

TEST(ExpandBlock, RefusesAStatedLengthAboveTheOutputRoom) {
    const std::vector<uint8_t> document = test::Text(5000);
    const std::vector<uint8_t> block = Block(document);
    // One byte less than the document needs; the same block must succeed below once the room is
    // exactly 5000.
    std::vector<uint8_t> output(4999);
    uint32_t length = 0;
    EXPECT_EQ(ExpandBlock(block.data(), uint32_t(block.size()), output.data(), 4999, &length, nullptr),
              DW_ERR_DECOMPRESS);
    output.resize(5000);
    ASSERT_EQ(ExpandBlock(block.data(), uint32_t(block.size()), output.data(), 5000, &length, nullptr), DW_OK);
    EXPECT_EQ(output, document);
}

/* A refusal sticks: a callback that changes its mind later does not resume the run. */
TEST(DecompressData, CancelledRunLeavesTheBlockUnchanged) {
    const std::vector<uint8_t> block = Block(test::Text(100000));
    // The log's normal answer is 1; both 0 and 2 must cancel, so a test for zero alone would not
    // do.
    for (int32_t refusal : {0, 2}) {
        ProgressLog log;
        // Only the first call refuses and a later one would be answered 1, so the single event
        // expected below proves that the callback is not asked again.
        log.refuseAt = 0;
        log.refusal = refusal;
        Expanded e = Expand(block, ProgressLog::Callback);
        EXPECT_EQ(e.result, DW_ERR_CANCELLED);
        EXPECT_EQ(log.events.size(), 1u);
        EXPECT_TRUE(std::equal(block.begin(), block.end(), e.block.begin()));
    }
}

} // namespace
} // namespace dw
