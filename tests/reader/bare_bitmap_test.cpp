/* A symbol image as the writer makes it (the bitmap `encode -f png` writes, no sheet around
 * it) read as it is: 1-bit and sharp, with the writer's 16-dot margin the only paper above
 * the frame, at every cell size the writer's tables give. Large cells are read from a
 * reduced copy, where that margin is a few pixels: less than one line group of the symbol. */
#include "dotweave/reader.h"
#include "support/page_request.h"
#include "tests/support/test_symbol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct BareCase {
    uint16_t scan, print, table, chars;
    uint32_t length;
    int dots; /* printer dots per cell the writer takes for them */
};

void PrintTo(const BareCase &c, std::ostream *os) { *os << c.dots << "-dot cells, " << c.length << " bytes"; }

/* The bitmap's rows as a page the reader takes. */
struct BitmapPage {
    std::vector<uint8_t> pixels;
    uint32_t width, height, bytesPerLine, bitsPerPixel;
};

class BareBitmap : public testing::TestWithParam<BareCase> {};

TEST_P(BareBitmap, ReadsExactly) {
    const BareCase &c = GetParam();
    dw::test::SymbolSpec spec;
    spec.scan = c.scan, spec.printX = spec.printY = c.print, spec.table = c.table;
    spec.chars = c.chars, spec.length = c.length;
    dw::test::Symbol symbol;
    ASSERT_TRUE(dw::test::MakeSymbol(spec, &symbol));
    ASSERT_EQ(symbol.dX, c.dots);
    const MonoBitmap &b = symbol.bitmap->bitmap;
    const BitmapPage page{std::vector<uint8_t>(b.bits, b.bits + size_t(b.bytesPerLine) * size_t(b.height)),
                          uint32_t(b.width), uint32_t(b.height), uint32_t(b.bytesPerLine), 1};
    std::vector<uint8_t> output(DW_MIN_OUTPUT);
    ReadParams request = dw::RequestForPage(page, output.data(), uint32_t(output.size()));
    ASSERT_EQ(ReadDotweave(&request), DW_OK);
    ASSERT_EQ(uint32_t{request.outputLength}, c.length); /* a copy: the packed field is not aligned */
    EXPECT_TRUE(std::equal(symbol.payload.begin(), symbol.payload.end(), output.begin()));
}

INSTANTIATE_TEST_SUITE_P(
    CellSizes, BareBitmap,
    testing::Values(BareCase{600, 300, 0, 20, 2000, 2}, BareCase{300, 300, 0, 8, 100, 3},
                    BareCase{400, 600, 1, 8, 100, 4}, BareCase{200, 300, 0, 8, 100, 5},
                    BareCase{300, 600, 0, 8, 100, 6}, BareCase{400, 1200, 1, 8, 100, 8},
                    BareCase{200, 600, 0, 8, 100, 9}, BareCase{200, 600, 0, 20, 2000, 9},
                    BareCase{300, 1200, 1, 8, 100, 11}, BareCase{300, 1200, 1, 20, 2000, 11},
                    BareCase{300, 1200, 0, 8, 100, 12}, BareCase{300, 1200, 0, 20, 2000, 12},
                    BareCase{200, 1200, 0, 8, 100, 18}),
    [](const testing::TestParamInfo<BareCase> &i) {
        return std::to_string(i.param.dots) + "dots_" + std::to_string(i.param.length) + "bytes";
    });

} // namespace
