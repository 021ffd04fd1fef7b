/* FillGrid bitmaps read back by sampling their cell centres: every check line holds, and
 * the header, codewords, CRCs and scramble give back the payload byte for byte. */
#include "dotweave/writer.h"
#include "support/owned_bitmap.h"
#include "writer/symbol_sampler.h"

#include <gtest/gtest.h>

#include <random>

namespace {

struct Case {
    const char *name;
    uint16_t scan, px, py, table, chars, width, height;
    uint32_t flags, length, level;
};

std::vector<uint8_t> Payload(uint32_t length, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(length);
    for (auto &b : v) b = uint8_t(rng());
    return v;
}

class RoundTrip : public testing::TestWithParam<Case> {};

TEST_P(RoundTrip, PayloadComesBackExactly) {
    const Case &c = GetParam();
    const std::vector<uint8_t> payload = Payload(c.length, c.length);
    GridParams p{};
    p.scanResolution = c.scan;
    p.printResolutionX = c.px;
    p.printResolutionY = c.py;
    p.cellTable = c.table;
    p.requestedCharsPerLine = c.chars;
    p.requestedWidth = c.width;
    p.requestedHeight = c.height;
    p.flags = c.flags;
    p.data = payload.data();
    p.dataLength = c.length;
    p.minEccLevel = c.level;
    uint16_t w = 0, h = 0;
    ASSERT_EQ(GetGridParam(&p, &w, &h), DW_OK);
    EXPECT_GE(p.eccLevel, c.level);
    dw::OwnedBitmap b(w, h);
    ASSERT_EQ(FillGrid(&p, &b.bitmap), DW_OK);

    const int dX = (w - 32) / (p.charsPerLine * 8), dY = (h - 32) / (p.lines * 4 / 3);
    const auto cells = dw::SampleCells(b.bitmap, dX, dY, p.charsPerLine, p.lines);
    const dw::SampledSymbol s = dw::DecodeCells(cells, p.charsPerLine, p.lines);
    EXPECT_EQ(s.badCheckLines, 0);
    ASSERT_TRUE(s.headerOk);
    EXPECT_EQ(s.header.dataLength, c.length);
    EXPECT_EQ(s.header.checkBytes, p.checkBytes);
    EXPECT_EQ(s.header.codewordLength, p.codewordLength);
    EXPECT_TRUE(s.dataCrcOk);
    EXPECT_EQ(s.payload, payload);
}

INSTANTIATE_TEST_SUITE_P(Geometries, RoundTrip, testing::Values(
    Case{"empty", 300, 600, 600, 0, 12, 0, 0, 0, 0, 20},
    Case{"one_byte", 300, 600, 600, 0, 4, 0, 0, 0, 1, 20},
    Case{"chars4", 300, 600, 600, 0, 4, 0, 0, 0, 500, 25},
    Case{"chars84", 300, 600, 600, 0, 84, 0, 0, 0, 20000, 25},
    Case{"print1200_scan600", 600, 1200, 1200, 0, 40, 0, 0, 0, 5000, 30},
    Case{"anisotropic_600x1200", 300, 600, 1200, 0, 32, 0, 0, 0, 3000, 20},
    Case{"compact_table", 300, 909, 909, 1, 48, 0, 0, 0, 7000, 20},
    Case{"fax", 204, 300, 300, 0, 24, 0, 0, 0, 2000, 20},
    Case{"fixed_size", 300, 600, 600, 0, 0, 600, 500, 1, 1000, 10},
    Case{"height_only", 300, 600, 600, 0, 0, 0, 400, 0, 1500, 10},
    Case{"high_level", 300, 300, 300, 0, 16, 0, 0, 0, 777, 100}),
    [](const testing::TestParamInfo<Case> &i) { return std::string(i.param.name); });

} // namespace
