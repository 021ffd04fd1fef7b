/* Our table-driven encoder against libfec's own, the code that decodes the symbol. */
#include "symbol/rs_encoder.h"

extern "C" {
#include <fec.h>
}

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace dw {
namespace {

TEST(RsEncoder, MatchesLibfec) {
    struct Case {
        int n, check;
    } cases[] = {{48, 32}, {255, 2}, {255, 126}, {200, 40}, {61, 30}, {100, 1}};
    std::mt19937 rng(9);
    for (const Case &c : cases) {
        void *rs = init_rs_char(8, 0x11d, 0, 1, c.check, 255 - c.n);
        ASSERT_NE(rs, nullptr);
        const RsEncoder encoder(uint32_t(c.check));
        for (int trial = 0; trial < 4; ++trial) {
            std::vector<uint8_t> data(size_t(c.n - c.check)), ours(size_t(c.check)), theirs(size_t(c.check));
            for (auto &b : data) b = trial == 0 ? 0 : uint8_t(rng());
            encoder.Encode(data.data(), data.size(), ours.data());
            encode_rs_char(rs, data.data(), theirs.data());
            EXPECT_EQ(ours, theirs) << c.n << "/" << c.check << " trial " << trial;
        }
        free_rs_char(rs);
    }
}

} // namespace
} // namespace dw
