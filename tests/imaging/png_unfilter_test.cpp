/* Undoing the row filters gives back the rows that were filtered, for every filter, every
 * mix of filters among the sixteen rows undone together, and widths and heights around
 * the vector's sixteen lanes. */
#include <gtest/gtest.h>

#include <algorithm>

#include "imaging/png_unfilter.h"
#include "tests/imaging/png_builder.h"
#include "tests/support/random_bytes.h"

namespace dw::test {
namespace {

/* Filter types row by row: one type for all (0 to 4), or 5: row y takes y % 5, or 6: a
 * seeded draw per row. */
std::vector<uint8_t> Types(int mode, size_t height, uint32_t seed) {
    std::vector<uint8_t> types(height);
    const Bytes draws = RandomBytes(height, seed);
    for (size_t y = 0; y < height; ++y) types[y] = uint8_t(mode < 5 ? mode : mode == 5 ? y % 5 : draws[y] % 5);
    return types;
}

TEST(PngUnfilter, GivesBackTheFilteredRows) {
    uint32_t seed = 1;
    for (size_t rowBytes : {1, 2, 3, 7, 15, 16, 17, 31, 32, 33, 40, 257})
        for (size_t height : {1, 2, 15, 16, 17, 32, 33, 40})
            for (int mode = 0; mode <= 6; ++mode) {
                ++seed;
                Bytes rows = RandomBytes(rowBytes * height, seed);
                if (seed % 3 == 0) /* only black and white: ties everywhere in Paeth's choice */
                    for (uint8_t &v : rows) v = v & 1 ? 255 : 0;
                Bytes data = FilterRows(rows, rowBytes, Types(mode, height, seed));
                ASSERT_TRUE(UnfilterRows(data.data(), rowBytes, height));
                ASSERT_EQ(Bytes(data.begin(), data.begin() + long(rows.size())), rows)
                    << rowBytes << " bytes a row, " << height << " rows, filters " << mode;
            }
}

TEST(PngUnfilter, PaethsChoiceForEveryNeighbourhood) {
    /* For each c, one picture holding every a and b: pixel 2k + 1 of row 2p + 1 has a = p
     * left of it, b = k above it and c above-left. */
    constexpr size_t kSide = 512;
    for (int c = 0; c < 256; ++c) {
        Bytes rows(kSide * kSide);
        for (size_t p = 0; p < 256; ++p)
            for (size_t k = 0; k < 256; ++k) {
                uint8_t *above = &rows[2 * p * kSide + 2 * k], *row = above + kSide;
                above[0] = uint8_t(c), above[1] = uint8_t(k), row[0] = uint8_t(p), row[1] = uint8_t(k ^ p);
            }
        Bytes data = FilterRows(rows, kSide, std::vector<uint8_t>(kSide, 4));
        ASSERT_TRUE(UnfilterRows(data.data(), kSide, kSide));
        ASSERT_TRUE(std::equal(rows.begin(), rows.end(), data.begin())) << "c = " << c;
    }
}

TEST(PngUnfilter, RefusesAnUnknownFilterTypeBeforeChangingAnything) {
    const Bytes rows = RandomBytes(9 * 20, 5);
    for (size_t badRow : {0, 7, 19}) {
        Bytes data = FilterRows(rows, 9, Types(4, 20, 5));
        data[badRow * 10] = 5;
        const Bytes before = data;
        EXPECT_FALSE(UnfilterRows(data.data(), 9, 20)) << badRow;
        EXPECT_EQ(data, before) << badRow;
    }
}

} // namespace
} // namespace dw::test
