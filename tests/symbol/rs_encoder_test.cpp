/* Our table-driven encoder against libfec's own, the code that decodes the symbol, and
 * against parity bytes worked out from the generator polynomial. */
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

TEST(RsEncoder, KnownAnswers) {
    struct Case {
        uint32_t check;
        std::vector<uint8_t> data, parity;
    } cases[] = {/* by hand: g(x) = (x + 1)(x + 2) = x^2 + 3x + 2, and x^2 mod g = 3x + 2 */
                 {2, {1}, {0x03, 0x02}},
                 /* by hand: x^4 + 2x^3 + 3x^2 + 4x + 4 vanishes at x = 1 and x = 2 */
                 {2, {1, 2, 3}, {0x04, 0x04}},
                 /* g(x) = (x + 1)(x + 2)(x + 4)(x + 8) under x^8+x^4+x^3+x^2+1, a side calculation */
                 {4, {1}, {0x0F, 0x36, 0x78, 0x40}},
                 /* likewise, with products that wrap round the field polynomial; the codeword has
         * zeros at 1, 2, 4 and 8 */
                 {4, {1, 2, 3}, {0x8B, 0xF3, 0x8E, 0xF6}}};
    for (const Case &c : cases) {
        std::vector<uint8_t> parity(c.check);
        RsEncoder(c.check).Encode(c.data.data(), c.data.size(), parity.data());
        EXPECT_EQ(parity, c.parity) << c.check << " check bytes over " << c.data.size();
    }
}

} // namespace
} // namespace dw
