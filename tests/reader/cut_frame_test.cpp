/* A frame cut short by a band: the placements of its lines in the heights it may have been
 * cut from, the lines placed, and the frames drawn from the line groups a read found. */
#include "reader/cut_frame.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using dw::CutPlacement;

std::vector<CutPlacement> Placements(int64_t lines100) {
    CutPlacement out[dw::kMostPlacements];
    const int n = dw::CutPlacements(lines100, out);
    return std::vector<CutPlacement>(out, out + n);
}

struct PlacementCase {
    const char *name;
    int64_t lines100;
    std::vector<std::pair<int32_t, int32_t>> expected; /* whole, above */
};

void PrintTo(const PlacementCase &c, std::ostream *os) { *os << c.name; }

class Placed : public testing::TestWithParam<PlacementCase> {};

TEST_P(Placed, NextTwoHeightsCutAtTheBottomThenAtTheTop) {
    const PlacementCase &c = GetParam();
    const std::vector<CutPlacement> got = Placements(c.lines100);
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].whole, c.expected[i].first) << i;
        EXPECT_EQ(got[i].above, c.expected[i].second) << i;
    }
}

const PlacementCase kPlacementCases[] = {
    /* 128 of 144 lines seen: about 15 lost, so the groups at lines 12 to 18 */
    {"sixteen_lines_short", 12800, {{144, 0}, {144, 12}, {144, 15}, {144, 18}, {168, 0}, {168, 36}, {168, 39}, {168, 42}}},
    /* a whole frame of 144 lines measures 143.25: not placed in its own height again */
    {"whole_frame", 14325, {{168, 0}, {168, 21}, {168, 24}, {168, 27}, {192, 0}, {192, 45}, {192, 48}, {192, 51}}},
    /* a cut of under a line is left to the sampler's search */
    {"less_than_a_line_short", 14250, {{168, 0}, {168, 21}, {168, 24}, {168, 27}, {192, 0}, {192, 45}, {192, 48}, {192, 51}}},
    /* 30 lines seen of 48: the groups lost above never leave fewer than 24 lines */
    {"short_symbol", 3000, {{48, 0}, {48, 15}, {48, 18}, {48, 21}, {72, 0}, {72, 39}, {72, 42}, {72, 45}}},
    {"twenty_lines", 2000, {{24, 0}, {48, 0}, {48, 24}}},
    {"no_pitch", 0, {}},
};

INSTANTIATE_TEST_SUITE_P(Cuts, Placed, testing::ValuesIn(kPlacementCases),
                         [](const testing::TestParamInfo<PlacementCase> &i) { return std::string(i.param.name); });

TEST(CutFrame, LinesNeededCoverEveryPlacement) {
    const std::vector<CutPlacement> p = Placements(12800);
    EXPECT_EQ(dw::LinesNeeded(p.data(), int(p.size())), 168);
    EXPECT_EQ(dw::LinesNeeded(p.data() + 1, 3), 132);
    EXPECT_EQ(dw::LinesNeeded(p.data(), 0), 0);
}

TEST(CutFrame, LinesPlacedBelowTheLostGroupsTheRestErased) {
    constexpr uint32_t kChars = 4;
    constexpr int32_t kSampled = 30;
    std::vector<uint8_t> data(kSampled * kChars), status(kSampled * kChars);
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i + 1), status[i] = i % 7 == 0 ? 0xAA : uint8_t(i % 3);
    const CutPlacement p{48, 6};
    std::vector<uint8_t> placed(48 * kChars, 0x55), placedStatus(48 * kChars, 0x55);
    dw::PlaceLines(data.data(), status.data(), kChars, kSampled, p, placed.data(), placedStatus.data());
    for (uint32_t line = 0; line < 48; ++line)
        for (uint32_t j = 0; j < kChars; ++j) {
            const size_t at = line * kChars + j;
            if (line < 6 || line >= 6 + kSampled) {
                EXPECT_EQ(placed[at], 0) << line;
                EXPECT_EQ(placedStatus[at], 0xFF) << line;
            } else {
                const size_t from = (line - 6) * kChars + j;
                EXPECT_EQ(placed[at], data[from]) << line;
                EXPECT_EQ(placedStatus[at], status[from] == 0xAA ? 0xFF : status[from]) << line;
            }
        }
}

TEST(CutFrame, LinesBeyondTheWholeHeightAreNotPlaced) {
    std::vector<uint8_t> data(40 * 4, 7), status(40 * 4, 0);
    std::vector<uint8_t> placed(24 * 4), placedStatus(24 * 4);
    dw::PlaceLines(data.data(), status.data(), 4, 40, CutPlacement{24, 0}, placed.data(), placedStatus.data());
    EXPECT_EQ(placed, std::vector<uint8_t>(24 * 4, 7));
    EXPECT_EQ(placedStatus, std::vector<uint8_t>(24 * 4, 0));
}

/* The frame found below a band: its top edge runs along the band, level, while the symbol
 * is turned (its bottom edge rises 20 pixels) and its left side leans. */
constexpr ReadFrame kCut{{100, 300}, {500, 300}, {90, 700}, {490, 720}, 128};

TEST(CutFrame, FrameAboveKeepsTheEdgeFoundWholeAndLengthensBothSides) {
    /* lines 3 and 99 of the cut read 384 pixels apart: 4 pixels a line; 24 lines lost above */
    ReadFrame whole{};
    ASSERT_TRUE(dw::FrameFromLine(kCut, 24, {3, 312}, {99, 696}, 1, 1, 1000, 1000, &whole));
    EXPECT_EQ(whole.tl.y, 204); /* line 0 at 312 - 27 x 4 */
    EXPECT_EQ(whole.tr.y, 224); /* the same height on the right: parallel to the bottom edge */
    EXPECT_EQ(whole.tl.x, 102); /* along the leaning left side */
    EXPECT_EQ(whole.tr.x, 501);
    EXPECT_EQ(whole.bl.x, kCut.bl.x);
    EXPECT_EQ(whole.br.y, kCut.br.y);
    EXPECT_EQ(whole.threshold, kCut.threshold);
}

TEST(CutFrame, TopEdgeOnTheLineGroupsTheReadFound) {
    /* line 3 found 16 pixels below the band's edge: line 0 lies 4 pixels below it, and the top
     * edge moves down parallel to itself */
    ReadFrame grid{};
    ASSERT_TRUE(dw::FrameFromLine(kCut, 0, {3, 316}, {99, 700}, 1, 1, 1000, 1000, &grid));
    EXPECT_EQ(grid.tl.y, 304);
    EXPECT_EQ(grid.tr.y, 304);
    EXPECT_EQ(grid.bl.y, kCut.bl.y);
    EXPECT_EQ(grid.br.y, kCut.br.y);
}

TEST(CutFrame, WholeFrameFromAnEnlargedRead) {
    /* the same lines read in an image enlarged by 3/2 */
    ReadFrame whole{};
    ASSERT_TRUE(dw::FrameFromLine(kCut, 24, {3, 468}, {99, 1044}, 3, 2, 1000, 1000, &whole));
    EXPECT_EQ(whole.tl.y, 204);
    EXPECT_EQ(whole.tr.y, 224);
}

TEST(CutFrame, NoFrameWithoutAPitchOrRoomInTheImage) {
    ReadFrame whole{};
    EXPECT_FALSE(dw::FrameFromLine(kCut, -3, {3, 312}, {99, 696}, 1, 1, 1000, 1000, &whole));
    EXPECT_FALSE(dw::FrameFromLine(kCut, 24, {3, 312}, {20, 380}, 1, 1, 1000, 1000, &whole));
    EXPECT_FALSE(dw::FrameFromLine(kCut, 24, {-1, 0}, {99, 696}, 1, 1, 1000, 1000, &whole));
    /* 90 lines above: line 0 would lie above the image */
    EXPECT_FALSE(dw::FrameFromLine(kCut, 90, {3, 312}, {99, 696}, 1, 1, 1000, 1000, &whole));
}

} // namespace
