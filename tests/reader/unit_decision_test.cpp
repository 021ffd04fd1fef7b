/* The store table, the row check and the search offsets of the unit decision. */
#include "reader/unit_decision.h"
#include "symbol/column_check.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// The row length, and so the step from one byte of a unit to the next one down: p1 lies kChars
// behind p0.
constexpr uint32_t kChars = 4;

/* A reading with codeword A (upper group) and B (lower group) correct or not. */
std::vector<uint8_t> Reading(uint8_t seed, bool upperOk, bool lowerOk) {
    // Three data bytes and their check byte, then three more and theirs; the two zeros hold the
    // places of the checks set below.
    std::vector<uint8_t> b = {
        seed, uint8_t(seed + 1), uint8_t(seed + 2), 0, uint8_t(seed + 3), uint8_t(seed + 4), uint8_t(seed + 5), 0};
    // Flipping the lowest bit of the matching check byte spoils the codeword for any seed and
    // leaves its three data bytes as they were.
    b[3] = uint8_t(dw::CheckLineByte(b[0], b[1], b[2]) ^ (upperOk ? 0 : 1));
    b[7] = uint8_t(dw::CheckLineByte(b[4], b[5], b[6]) ^ (lowerOk ? 0 : 1));
    return b;
}

// A failed lower codeword adds 2 and a failed upper one 32, so both together give 34.
TEST(UnitType, FromTheTwoCodewords) {
    EXPECT_EQ(dw::UnitType(Reading(7, true, true).data()), 0);
    EXPECT_EQ(dw::UnitType(Reading(7, true, false).data()), 2);
    EXPECT_EQ(dw::UnitType(Reading(7, false, true).data()), 32);
    EXPECT_EQ(dw::UnitType(Reading(7, false, false).data()), 34);
}

struct StoreCase {
    int t;           /* type of the new reading */
    // Either a type (0, 2, 32, 34), as a unit leaves it on its lower group, or 0xAA, the fill this
    // test gives untouched status bytes.
    uint8_t earlier; /* status left at p0 by the previous band */
    bool agree0;     /* the new byte at p0 equals the earlier one */
    bool agree1;     /* likewise at p1 */
    bool firstBand;
    // The final status at p0, and the one that p1 and p2 share.
    uint8_t code0, code12;
    // True when the three earlier bytes stay in the data and the new upper group is dropped.
    bool keepsEarlier;
};

void PrintTo(const StoreCase &c, std::ostream *os) {
    *os << "t " << c.t << " after " << int(c.earlier) << (c.firstBand ? " in the first band" : "");
}

class StoreTable : public testing::TestWithParam<StoreCase> {};

TEST_P(StoreTable, FinalStatusAndKeptReading) {
    const StoreCase &c = GetParam();
    std::vector<uint8_t> data(6 * kChars, 0), status(6 * kChars, 0xAA);
    const std::vector<uint8_t> b = Reading(40, c.t == 0 || c.t == 2, c.t == 0 || c.t == 32);
    ASSERT_EQ(dw::UnitType(b.data()), c.t);
    const uint32_t pos = 1; /* column 1 */
    // The new upper bytes are 40, 41 and 42, so 0x11 and 0x22 stand for disagreement. The byte at
    // p2 differs in every case, yet its status must equal that of p1: it has no say in the choice.
    const uint8_t earlier[3] = {uint8_t(c.agree0 ? b[0] : 0x11), uint8_t(c.agree1 ? b[1] : 0x22), 0x33};
    for (int k = 0; k < 3; ++k) data[pos + k * kChars] = earlier[k];
    status[pos] = status[pos + kChars] = status[pos + 2 * kChars] = c.earlier;

    dw::StoreUnit(data.data(), status.data(), pos, kChars, b.data(), c.t, c.firstBand);
    EXPECT_EQ(status[pos], c.code0);
    EXPECT_EQ(status[pos + kChars], c.code12);
    EXPECT_EQ(status[pos + 2 * kChars], c.code12);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(data[pos + k * kChars], c.keepsEarlier ? earlier[k] : b[k]) << "byte " << k;
    // Index k + 1 steps over the upper check byte b[3]. The type written here is the earlier
    // status that a following band meets at its p0.
    for (int k = 3; k < 6; ++k) {
        EXPECT_EQ(data[pos + k * kChars], b[k + 1]);
        EXPECT_EQ(status[pos + k * kChars], c.t) << "lower group is provisional";
    }
    EXPECT_EQ(status[0], 0xAA) << "other columns untouched";
}

// With type 0 after {0, 32, true, false}, 40 meets 40 at p0 and gives 202, 41 meets 0x22 at p1 and
// gives 201 for p1 and p2, and the new bytes stay. After an earlier status of 0 the old bytes stay
// instead, and a disagreement shows as 200.
INSTANTIATE_TEST_SUITE_P(
    Codes, StoreTable,
    testing::Values(
        StoreCase{0, 0xAA, false, false, true, 203, 203, false}, StoreCase{0, 0, true, true, false, 0, 0, true},
        StoreCase{0, 0, false, true, false, 200, 0, true}, StoreCase{0, 0, true, false, false, 0, 200, true},
        StoreCase{0, 2, true, true, false, 202, 202, false}, StoreCase{0, 34, false, false, false, 201, 201, false},
        StoreCase{0, 32, true, false, false, 202, 201, false}, StoreCase{2, 0, true, true, false, 194, 194, true},
        StoreCase{2, 0, false, false, false, 242, 242, true}, StoreCase{2, 32, true, true, false, 243, 243, false},
        StoreCase{2, 0xAA, true, true, true, 243, 243, false}, StoreCase{32, 0, false, false, false, 250, 250, true},
        StoreCase{32, 34, false, false, false, 251, 251, false},
        StoreCase{34, 0, false, false, false, 254, 254, true}, StoreCase{34, 32, false, false, false, 199, 199, true},
        StoreCase{34, 34, false, false, false, 255, 255, false}, StoreCase{34, 2, true, true, false, 255, 255, false},
        StoreCase{34, 0xAA, false, false, true, 255, 255, false}));

// The limit rounds down: 84 characters allow 12.6, so 12 pass and 13 fail, and 4 characters allow
// 0.6, so a single doubtful one fails the row.
TEST(RowCheck, AtMostThreeTwentiethsDoubtful) {
    struct Case {
        uint32_t chars, doubtful;
        bool passes;
    } cases[] = {{40, 6, true}, {40, 7, false}, {4, 0, true}, {4, 1, false}, {84, 12, true}, {84, 13, false}};
    for (const Case &c : cases) {
        std::vector<uint8_t> status(c.chars, 203);
        for (uint32_t i = 0; i < c.doubtful; ++i) status[i] = (i % 2) ? 255 : 0xAA;
        EXPECT_EQ(dw::RowCheck(status.data(), c.chars), c.passes) << c.chars << " with " << c.doubtful;
    }
}

// Keeping the earlier bytes does not imply acceptance: 199 keeps them and is rejected. Of the
// provisional types only 0 is accepted.
TEST(RowCheck, AcceptedAndRejectedCodes) {
    for (int code : {0, 194, 200, 201, 202, 203, 242, 250, 254}) EXPECT_TRUE(dw::AcceptedStatus(uint8_t(code)));
    for (int code : {199, 243, 251, 255, 2, 32, 34, 0xAA}) EXPECT_FALSE(dw::AcceptedStatus(uint8_t(code)));
}

TEST(SearchOffsets, AllDistinctWithinFourRows) {
    std::set<std::pair<int, int>> seen;
    int rowFour = 0;
    for (const dw::Offset &o : dw::kSearchOffsets) {
        EXPECT_TRUE(seen.insert({o.dx, o.dy}).second) << int(o.dx) << "," << int(o.dy);
        EXPECT_FALSE(o.dx == 0 && o.dy == 0);
        EXPECT_LE(std::abs(o.dx), 3);
        EXPECT_LE(std::abs(o.dy), 4);
        rowFour += std::abs(o.dy) == 4;
    }
    EXPECT_EQ(rowFour, 14);
    // Columns -3 to 3 and rows -4 to 4 make 63 places, 62 without the centre, so distinct offsets
    // within these limits must cover them all; the 14 above are the two outer rows of 7.
    EXPECT_EQ(seen.size(), 62u);
    EXPECT_EQ(dw::kSearchOffsets[0].dx, -1);
    EXPECT_EQ(dw::kSearchOffsets[3].dx, 1);
    EXPECT_EQ(dw::kSearchOffsets[28].dy, -3); /* attempt 29, the last within extent 30 */
}

} // namespace
