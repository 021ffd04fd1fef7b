/* Passes split into row ranges: every row handled once, by one piece, whatever the split. */
#include "framing/split_rows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace dw {
namespace {

// Rows and pieces are crossed so that the split meets its edge cases: 0 pieces still has to cover
// the rows, and 5 rows in 7 pieces may neither repeat nor lose one.
TEST(SplitRows, EveryRowOnceInContiguousPieces) {
    for (const int pieces : {0, 1, 2, 3, 4, 7})
        for (const int64_t count : {int64_t{0}, int64_t{1}, int64_t{5}, int64_t{7016}}) {
            // Atomic, since pieces may run on several threads.
            std::vector<std::atomic<int>> seen(size_t(count) + 1);
            std::vector<int> owner(size_t(count) + 1, -1);
            InPieces(pieces, count, [&](int piece, int64_t first, int64_t last) {
                for (int64_t r = first; r < last; ++r) {
                    ++seen[size_t(r)];
                    owner[size_t(r)] = piece;
                }
            });
            for (int64_t r = 0; r < count; ++r) {
                ASSERT_EQ(seen[size_t(r)].load(), 1) << pieces << " pieces, " << count << " rows, row " << r;
                // Owners that never decrease, with each row seen once, leave every piece a single
                // unbroken range.
                if (r > 0) {
                    ASSERT_LE(owner[size_t(r - 1)], owner[size_t(r)]) << "pieces in order";
                }
            }
        }
}

TEST(SplitRows, SmallPagesStayInOnePieceLargeOnesSplitAtMostFourWays) {
    EXPECT_EQ(PiecesFor(0), 1);
    EXPECT_EQ(PiecesFor(2480 * 3508 / 4), 1);          /* an A5 page at 300 dpi */
    const int large = PiecesFor(int64_t{4960} * 7016); /* A4 at 600 dpi */
    EXPECT_LE(large, 4);
    // With one core, or a count of 0 for unknown, no split can be demanded.
    if (std::thread::hardware_concurrency() >= 2) {
        EXPECT_GE(large, 2);
    }
}

} // namespace
} // namespace dw
