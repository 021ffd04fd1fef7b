/* The tables made once per codeword shape: one per shape, whoever asks first, and the same
 * codes as tables made afresh. */
#include "symbol/codec.h"
#include "symbol/rs_tables.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>
#include <vector>

namespace dw {
namespace {

TEST(RsTables, OneEncoderPerCheckCountEncodingAsAFreshOne) {
    std::mt19937 rng(3);
    for (uint32_t check : {1u, 2u, 32u, 126u, 254u}) {
        const RsEncoder &shared = SharedRsEncoder(check);
        EXPECT_EQ(&SharedRsEncoder(check), &shared) << check;
        std::vector<uint8_t> data(255 - check), ours(check), fresh(check);
        for (auto &b : data) b = uint8_t(rng());
        shared.Encode(data.data(), data.size(), ours.data());
        RsEncoder(check).Encode(data.data(), data.size(), fresh.data());
        EXPECT_EQ(ours, fresh) << check;
    }
}

TEST(RsTables, OneDecoderPerShape) {
    for (auto [check, n] : {std::pair{32u, 48u}, {1u, 2u}, {254u, 255u}, {40u, 200u}}) {
        void *rs = SharedRsDecoder(check, n);
        ASSERT_NE(rs, nullptr) << check << "/" << n;
        EXPECT_EQ(SharedRsDecoder(check, n), rs);
    }
    /* another shortening of the same code, and another code of the same length */
    EXPECT_NE(SharedRsDecoder(32, 49), SharedRsDecoder(32, 48));
    EXPECT_NE(SharedRsDecoder(33, 48), SharedRsDecoder(32, 48));
}

/* Eight threads start together on shapes no other test uses, so they race to make every
 * table; each damages a codeword of every shape up to half its check bytes and must get
 * its data back. */
TEST(RsTables, ThreadsRacingToMakeTablesAllDecode) {
    std::atomic<bool> go{false};
    std::atomic<int> wrong{0};
    auto work = [&](unsigned seed) {
        std::mt19937 rng(seed);
        while (!go.load()) std::this_thread::yield();
        for (uint32_t check = 3; check <= 61; check += 2) {
            const uint32_t n = 60 + check * 3;
            EccParams p{0, 0, 48, 0, 0, n, check, n - check, 1, n - check};
            std::vector<uint8_t> data(p.dataBytes), coded(n), out(p.dataBytes);
            for (auto &b : data) b = uint8_t(rng());
            if (EccEncode(data.data(), coded.data(), &p) != 1) ++wrong;
            for (uint32_t k = 0; k < check / 2; ++k) coded[(k * 7 + seed) % n] ^= uint8_t(1 + k);
            if (EccDecode(coded.data(), nullptr, out.data(), &p) != 1 || out != data) ++wrong;
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < 8; ++t) threads.emplace_back(work, t);
    go = true;
    for (std::thread &t : threads) t.join();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
} // namespace dw
