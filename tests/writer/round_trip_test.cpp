/* FillGrid bitmaps read back by sampling their cell centres: every check line holds, and
 * the header, codewords, CRCs and scramble give back the payload byte for byte. */
#include "tests/support/test_symbol.h"
#include "writer/symbol_sampler.h"

#include <gtest/gtest.h>

namespace {

// One symbol to make and read back. A zero in chars, width or height leaves that dimension to the
// others or to the payload; name becomes the end of the test's name.
struct Case {
    const char *name;
    uint16_t scan, px, py, table, chars, width, height;
    uint32_t flags, length, level;
};

class RoundTrip : public testing::TestWithParam<Case> {};

TEST_P(RoundTrip, PayloadComesBackExactly) {
    const Case &c = GetParam();
    dw::test::SymbolSpec spec;
    spec.scan = c.scan, spec.printX = c.px, spec.printY = c.py, spec.table = c.table, spec.chars = c.chars;
    spec.width = c.width, spec.height = c.height, spec.flags = c.flags;
    // The length doubles as the seed, so each case gets the same payload on every run.
    spec.length = c.length, spec.level = c.level, spec.seed = c.length;
    dw::test::Symbol symbol;
    ASSERT_TRUE(dw::test::MakeSymbol(spec, &symbol));
    const GridParams &p = symbol.params;
    // The level asked for is a minimum; room left over in the symbol may go to more check bytes.
    EXPECT_GE(p.eccLevel, c.level);

    const auto cells = dw::SampleCells(symbol.bitmap->bitmap, symbol.dX, symbol.dY, p.charsPerLine, p.lines);
    const dw::SampledSymbol s = dw::DecodeCells(cells, p.charsPerLine, p.lines);
    EXPECT_EQ(s.badCheckLines, 0);
    // Without a good header DecodeCells returns early with its other results still at their
    // defaults, so the comparisons below would mean nothing.
    ASSERT_TRUE(s.headerOk);
    EXPECT_EQ(s.header.dataLength, c.length);
    EXPECT_EQ(s.header.checkBytes, p.checkBytes);
    EXPECT_EQ(s.header.codewordLength, p.codewordLength);
    EXPECT_TRUE(s.dataCrcOk);
    EXPECT_EQ(s.payload, symbol.payload);
}

// The cases include both character limits, unequal print resolutions, table 1, the fax mode and an
// empty payload. fixed_size asks for 600 x 500 hundredths of an inch: 75 characters cut to 72, and
// 384 lines. The names must be unique and use only letters, digits and underscores, as GoogleTest
// requires.
INSTANTIATE_TEST_SUITE_P(Geometries, RoundTrip,
                         testing::Values(Case{"empty", 300, 600, 600, 0, 12, 0, 0, 0, 0, 20},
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
