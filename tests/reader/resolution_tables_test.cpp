/* Cell pitch tables, the two estimates and the integer square root, against known answers. */
#include "reader/resolution_tables.h"

#include <gtest/gtest.h>

namespace {

// The first three members stand in the order of CellPitch's arguments. A pitch of -1 means that
// there is no entry for the combination.
struct PitchCase {
    int32_t scan, print, table, pitch;
};

void PrintTo(const PitchCase &c, std::ostream *os) {
    *os << "scan " << c.scan << " print " << c.print << " table " << c.table;
}

class CellPitchTable : public testing::TestWithParam<PitchCase> {};

TEST_P(CellPitchTable, Matches) {
    const PitchCase &c = GetParam();
    EXPECT_EQ(dw::CellPitch(c.scan, c.print, c.table), c.pitch) << c.scan << " / " << c.print;
}

// A scan of 0 gives the answers of 300: 900 for print 1200 and 1800 for 204. Rows of their own
// need the exact print value: 727 gives 990 while 726 and 728 give -1, and 454 gives 912 while 453
// and 455 give 900.
INSTANTIATE_TEST_SUITE_P(
    Known, CellPitchTable,
    testing::Values(
        PitchCase{300, 1200, 0, 900}, PitchCase{0, 1200, 0, 900}, PitchCase{300, 590, 0, 900}, /* normalised to 600 */
        PitchCase{400, 454, 1, 792}, PitchCase{200, 454, 1, -1}, PitchCase{300, 454, 0, 912},  /* not 991 */
        PitchCase{200, 204, 0, 1200}, PitchCase{300, 204, 0, 1800}, PitchCase{0, 204, 0, 1800},
        PitchCase{400, 204, 0, 2400}, PitchCase{300, 100, 0, 900}, PitchCase{200, 100, 0, -1},
        PitchCase{600, 200, 0, 900}, PitchCase{300, 360, 0, 1000}, PitchCase{300, 350, 0, 900}, /* counts as 300 */
        PitchCase{300, 500, 0, -1}, PitchCase{500, 600, 0, -1}, PitchCase{300, 600, 1, -1},
        PitchCase{400, 600, 1, 798}, PitchCase{600, 727, 1, 990}, PitchCase{300, 1190, 1, -1},
        /* rows of their own and their rounded neighbours */
        PitchCase{300, 453, 0, 900}, PitchCase{300, 455, 0, 900}, PitchCase{200, 454, 0, 925},
        PitchCase{600, 454, 0, 1189}, PitchCase{300, 680, 0, 900}, PitchCase{300, 681, 0, 925},
        PitchCase{300, 682, 0, 900}, PitchCase{200, 681, 0, 969}, PitchCase{300, 726, 0, -1},
        PitchCase{300, 727, 0, 990}, PitchCase{300, 728, 0, -1}, PitchCase{200, 727, 0, 908},
        PitchCase{300, 908, 0, -1}, PitchCase{300, 909, 0, 991}, PitchCase{300, 910, 0, -1},
        PitchCase{400, 909, 0, 924}, PitchCase{300, 1199, 0, 900}, PitchCase{300, 1201, 0, 900},
        PitchCase{300, 453, 1, -1}, PitchCase{300, 454, 1, 792}, PitchCase{400, 681, 1, 881},
        PitchCase{400, 727, 1, 825}, PitchCase{300, 726, 1, -1}, PitchCase{300, 909, 1, 792},
        PitchCase{300, 910, 1, -1}, PitchCase{300, 1200, 1, 825}, PitchCase{400, 727, 0, 990},
        PitchCase{600, 727, 0, 990}, PitchCase{600, 681, 0, 1057}, PitchCase{300, 727, 1, 867},
        /* 190 to 289 count as 200, 290 to 389 as 300 */
        PitchCase{400, 189, 0, -1}, PitchCase{400, 190, 0, 1200}, PitchCase{200, 289, 0, 900},
        PitchCase{200, 290, 0, 1000}, PitchCase{200, 389, 0, 1000}, PitchCase{200, 390, 0, 900}));

// A frame without tilt, its corners in the order top left, top right, bottom left, bottom right.
// Width 0 is allowed, to test a top edge without length.
ReadFrame Level(int32_t width, int32_t height) {
    return ReadFrame{{100, 50}, {100 + width, 50}, {100, 50 + height}, {100 + width, 50 + height}, 128};
}

TEST(EstimateCharsPerLine, FromTheTopEdge) {
    /* u = 1200 * 30000 / 7200 = 5000, q = 5100 * 100 / 40000 = 12 */
    EXPECT_EQ(dw::EstimateCharsPerLine(Level(1200, 300), 1200, 300, 0), 48);
    // By the same sums, 20 pixels give u = 83 and q = 183 * 100 / 40000 = 0, which leaves no
    // characters.
    EXPECT_EQ(dw::EstimateCharsPerLine(Level(20, 300), 1200, 300, 0), DW_ERR_BAD_REQUEST);
    /* 88 characters of 8 cells of 3 pixels */
    EXPECT_EQ(dw::EstimateCharsPerLine(Level(88 * 24, 300), 1200, 300, 0), DW_ERR_BAD_REQUEST);
    // The widest symbol accepted: u = 8400, q = 8500 * 100 / 40000 = 21, and 4 * 21 = 84. The 88
    // above gives q = 22.
    EXPECT_EQ(dw::EstimateCharsPerLine(Level(84 * 24, 300), 1200, 300, 0), 84);
    // Print 500 at scan 300 has a pitch of -1 in the table above, so there is no cell size to
    // count with.
    EXPECT_EQ(dw::EstimateCharsPerLine(Level(1200, 300), 500, 300, 0), DW_ERR_BAD_REQUEST);
    EXPECT_EQ(dw::EstimateCharsPerLine(Level(0, 300), 1200, 300, 0), DW_ERR_BAD_REQUEST);
    /* a tilted edge counts a little longer: dx + dy^2 / (2 dx) */
    ReadFrame tilted = Level(1170, 300);
    tilted.tr.y += 270; /* 1170 + 72900 / 2340 = 1201 */
    EXPECT_EQ(dw::EstimateCharsPerLine(tilted, 1200, 300, 0), 48);
}

// With width 600 and 48 characters, r is the height times 0.48, cut to a whole number and then
// rounded to the nearest multiple of 24. 108 lies halfway between 96 and 120 and goes up. A height
// of 20 gives r = 9, but 24 is the least answer, also for a frame of width 0.
TEST(EstimateLines, FromTheProportions) {
    EXPECT_EQ(dw::EstimateLines(Level(600, 200), 48), 96);
    EXPECT_EQ(dw::EstimateLines(Level(600, 20), 48), 24);
    EXPECT_EQ(dw::EstimateLines(Level(0, 200), 48), 24);
    EXPECT_EQ(dw::EstimateLines(Level(600, 206), 48), 96);  /* r = 98 rounds to 96 */
    EXPECT_EQ(dw::EstimateLines(Level(600, 212), 48), 96);  /* r = 101 */
    EXPECT_EQ(dw::EstimateLines(Level(600, 225), 48), 120); /* r = 108 */
}

// The answers for numbers that aren't squares are neither rounded down nor to the nearest: 8 gives
// 2 and 15 gives 3, but 3 gives 2 and 99 gives 10. Replacing the function with a rounded std::sqrt
// would fail here.
TEST(IntegerSqrt, KnownAnswers) {
    const int32_t cases[][2] = {{10000, 100}, {2, 1},   {8, 2}, {15, 3},         {24, 4},
                                {3, 2},       {99, 10}, {0, 0}, {1000000, 1000}, {1, 1}};
    for (const auto &c : cases) EXPECT_EQ(dw::IntegerSqrt(c[0]), c[1]) << c[0];
}

} // namespace
