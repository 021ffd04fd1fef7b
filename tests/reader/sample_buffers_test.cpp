/* The sampling buffers a thread keeps between reads: the same pair for reads one after the
 * other, a pair apart for a read inside a read or on another thread. */
#include "reader/reader_call.h"
#include "reader/sample_buffers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace dw {
namespace {

TEST(SampleBuffers, ReadsOneAfterAnotherShareAPair) {
    const uint8_t *data = nullptr, *status = nullptr;
    {
        const SampleBuffers first;
        ASSERT_TRUE(first.Ready());
        data = first.Data(), status = first.Status();
        EXPECT_NE(data, status);
    }
    const SampleBuffers second;
    ASSERT_TRUE(second.Ready());
    EXPECT_EQ(second.Data(), data);
    EXPECT_EQ(second.Status(), status);
}

TEST(SampleBuffers, AReadInsideAReadGetsItsOwnPair) {
    const SampleBuffers outer;
    ASSERT_TRUE(outer.Ready());
    std::fill_n(outer.Data(), kSampleBufferBytes, uint8_t{1});
    std::fill_n(outer.Status(), kSampleBufferBytes, uint8_t{2});
    {
        const SampleBuffers inner;
        ASSERT_TRUE(inner.Ready());
        for (const uint8_t *b : {inner.Data(), inner.Status()})
            EXPECT_TRUE(b != outer.Data() && b != outer.Status());
        std::fill_n(inner.Data(), kSampleBufferBytes, uint8_t{3});
        std::fill_n(inner.Status(), kSampleBufferBytes, uint8_t{4});
    }
    EXPECT_EQ(size_t(std::count(outer.Data(), outer.Data() + kSampleBufferBytes, 1)), kSampleBufferBytes);
    EXPECT_EQ(size_t(std::count(outer.Status(), outer.Status() + kSampleBufferBytes, 2)), kSampleBufferBytes);
    const SampleBuffers again; /* the outer read still holds the kept pair */
    EXPECT_NE(again.Data(), outer.Data());
}

TEST(SampleBuffers, ThreadsKeepPairsApart) {
    const SampleBuffers here;
    ASSERT_TRUE(here.Ready());
    const uint8_t *there = nullptr;
    std::thread other([&] {
        const SampleBuffers buffers;
        if (buffers.Ready()) there = buffers.Data();
    });
    other.join();
    ASSERT_NE(there, nullptr);
    EXPECT_NE(there, here.Data());
}

} // namespace
} // namespace dw
