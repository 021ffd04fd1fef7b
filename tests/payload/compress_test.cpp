#include "dotweave/payload.h"
#include "tests/payload/corpus.h"
#include "tests/payload/progress_log.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

namespace dw {
namespace {

using test::ProgressLog;

/* The zlib stream that the compressor is documented to write: level 9, 32 KB window, memLevel 9. */
std::vector<uint8_t> ReferenceStream(const std::vector<uint8_t> &data) {
    z_stream zs{};
    deflateInit2(&zs, 9, Z_DEFLATED, 15, 9, Z_DEFAULT_STRATEGY);
    std::vector<uint8_t> out(deflateBound(&zs, data.size()));
    zs.next_in = const_cast<uint8_t *>(data.data());
    zs.avail_in = uInt(data.size());
    zs.next_out = out.data();
    zs.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

TEST(CompressData, ArgumentsAndTheLengthBound) {
    uint32_t blockLength = 0;
    std::vector<uint8_t> data = test::Text(100);
    EXPECT_EQ(CompressData(nullptr, 100, 0, &blockLength, nullptr), DW_ERR_BAD_REQUEST);
    EXPECT_EQ(CompressData(data.data(), 100, 0, nullptr, nullptr), DW_ERR_BAD_REQUEST);
    EXPECT_EQ(CompressData(data.data(), 0, 0, &blockLength, nullptr), DW_ERR_BAD_REQUEST);

    /* one byte above the bound is refused before anything is read: a short buffer is never touched */
    EXPECT_EQ(CompressData(data.data(), 327681, 0, &blockLength, nullptr), DW_ERR_TOO_LONG);

    std::vector<uint8_t> largest = test::Text(327680);
    std::vector<uint8_t> original = largest;
    ASSERT_EQ(CompressData(largest.data(), 327680, 0, &blockLength, nullptr), DW_OK);
    std::vector<uint8_t> stream = ReferenceStream(original);
    EXPECT_EQ(blockLength, stream.size() + 8);
    EXPECT_TRUE(std::equal(stream.begin(), stream.end(), largest.begin() + 8));
}

TEST(CompressData, BlockStartsWithMagicAndLength) {
    std::vector<uint8_t> data = test::Text(5000);
    uint32_t blockLength = 0;
    ASSERT_EQ(CompressData(data.data(), 5000, 0, &blockLength, nullptr), DW_OK);
    const uint8_t expected[8] = {0x0C, 0x3B, 0xFA, 0x45, 0x88, 0x13, 0x00, 0x00}; /* 5000 = 0x1388 */
    EXPECT_TRUE(std::equal(expected, expected + 8, data.begin()));
    uint32_t size = 0;
    EXPECT_EQ(GetDecompressedSize(data.data(), &size), DW_OK);
    EXPECT_EQ(size, 5008u);
}

TEST(CompressData, IncompressibleInputIsLeftAsItWas) {
    std::vector<uint8_t> data = test::Random(4000);
    const std::vector<uint8_t> original = data;
    uint32_t blockLength = 12345;
    EXPECT_EQ(CompressData(data.data(), 4000, 0, &blockLength, nullptr), DW_NO_GAIN);
    EXPECT_EQ(data, original);
    EXPECT_EQ(blockLength, 12345u);
}

/* Random bytes followed by zeros: each zero adds one byte of input and rarely one of stream,
 * so some count of zeros makes the stream exactly length - 8 and another one byte shorter. */
TEST(CompressData, GainMustBeAtLeastOneByte) {
    const std::vector<uint8_t> head = test::Random(300);
    bool sawEqual = false, sawShorter = false;
    for (size_t zeros = 0; zeros < 400 && !(sawEqual && sawShorter); ++zeros) {
        std::vector<uint8_t> data = head;
        data.resize(head.size() + zeros, 0);
        const std::vector<uint8_t> stream = ReferenceStream(data);
        const long slack = long(data.size()) - 8 - long(stream.size());
        if (slack != 0 && slack != 1) continue;
        std::vector<uint8_t> buffer = data;
        uint32_t blockLength = 0;
        int32_t result = CompressData(buffer.data(), uint32_t(buffer.size()), 0, &blockLength, nullptr);
        if (slack == 0) {
            sawEqual = true;
            EXPECT_EQ(result, DW_NO_GAIN) << data.size();
            EXPECT_EQ(buffer, data);
        } else {
            sawShorter = true;
            ASSERT_EQ(result, DW_OK) << data.size();
            EXPECT_EQ(blockLength, data.size() - 1);
            EXPECT_TRUE(std::equal(stream.begin(), stream.end(), buffer.begin() + 8));
        }
    }
    EXPECT_TRUE(sawEqual);
    EXPECT_TRUE(sawShorter);
}

TEST(CompressData, ProgressCountsInputConsumed) {
    std::vector<uint8_t> data = test::Text(100000);
    ProgressLog log;
    uint32_t blockLength = 0;
    ASSERT_EQ(CompressData(data.data(), 100000, 0, &blockLength, ProgressLog::Callback), DW_OK);
    ASSERT_GE(log.values.size(), 2u);
    for (size_t i = 0; i < log.values.size(); ++i) {
        EXPECT_EQ(log.events[i], 100);
        if (i > 0) {
            EXPECT_GE(log.values[i], log.values[i - 1]);
        }
    }
    EXPECT_EQ(log.values.back(), 100);
    EXPECT_LT(log.values.front(), 100);
}

/* Refusing ends the input, the compressor then finishes a shorter stream "successfully";
 * the run still counts as cancelled and the buffer stays as it was. */
TEST(CompressData, CancelledRunReturnsMinusSevenEvenWhenTheCompressorSucceeds) {
    const std::vector<uint8_t> original = test::Text(100000);
    for (int32_t refusal : {0, 2}) {
        for (bool atLastCall : {false, true}) {
            ProgressLog log;
            uint32_t blockLength = 0;
            std::vector<uint8_t> data = original;
            /* count the calls of an undisturbed run first, to refuse at its last one */
            ASSERT_EQ(CompressData(data.data(), 100000, 0, &blockLength, ProgressLog::Callback), DW_OK);
            const size_t calls = log.events.size();
            data = original;
            log.events.clear();
            log.values.clear();
            log.refuseAt = atLastCall ? calls - 1 : 0;
            log.refusal = refusal;
            EXPECT_EQ(CompressData(data.data(), 100000, 0, &blockLength, ProgressLog::Callback), DW_ERR_CANCELLED);
            EXPECT_EQ(data, original);
            EXPECT_EQ(log.events.size(), atLastCall ? calls : 1u);
        }
    }
}

} // namespace
} // namespace dw
