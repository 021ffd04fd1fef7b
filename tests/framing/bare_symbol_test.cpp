/* Symbols straight from the writer, the image of the symbol alone with its narrow quiet zone:
 * framed where the frame is, whether the frame lies within a few pixels of the image's edges
 * or the whole symbol spans fewer map cells than the search analyses. */
#include "dotweave/framing.h"
#include "framing/framer.h"
#include "test_page.h"

#include <gtest/gtest.h>

namespace dw {
namespace {

using namespace dw::test;

struct BareCase {
    const char *name;
    uint16_t print, scan, chars;
    uint32_t payload;
    int halvings; /* area-averaged halvings, as a reader reads a page at a lower resolution */
    bool bits;
    int enlargement; /* of the search that finds the frame */
};
void PrintTo(const BareCase &c, std::ostream *os) { *os << c.name; }

class BareSymbols : public testing::TestWithParam<BareCase> {};

/* One candidate, each corner within 5 pixels of the frame's middle, for the image as the
 * writer made it or halved: the margins and the profiles' conventions put the corners up to
 * 4.5 pixels inside, and a corner 8 pixels in (the frame's gap to the first cells at a
 * quarter) would already misplace the reader's cells. */
TEST_P(BareSymbols, FramedWhereTheFrameIs) {
    const BareCase &c = GetParam();
    const Symbol s = MakeSymbol(c.print, c.scan, c.chars, c.payload, 4);
    const MonoBitmap &bitmap = s.bitmap->bitmap;
    GreyPage page(bitmap.width, bitmap.height, 255);
    PlaceBitmap(page, bitmap, Placement{}, 0, 255);
    auto truth = TrueCorners(bitmap, Placement{});
    for (int i = 0; i < c.halvings; ++i) {
        page = Downscale2(page);
        for (PointF &t : truth) t = PointF{t.x / 2, t.y / 2};
    }
    const BitPage bits = ToBits(page);
    Framer framer;
    FrameCorners frames[10];
    int16_t count = 0;
    const int32_t result =
        c.bits ? framer.Run(bits.bits.data(), uint16_t(bits.width), uint16_t(bits.height), uint16_t(bits.bytesPerLine),
                            1, frames, &count)
               : framer.Run(page.pixels.data(), uint16_t(page.width), uint16_t(page.height), uint16_t(page.stride), 8,
                            frames, &count);
    EXPECT_EQ(result, DW_OK);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(framer.Enlargement(), c.enlargement);
    EXPECT_LE(CornerError(frames[0], truth), 5.0)
        << frames[0].x0 << "," << frames[0].y0 << " " << frames[0].x1 << "," << frames[0].y1 << " " << frames[0].x2
        << "," << frames[0].y2 << " " << frames[0].x3 << "," << frames[0].y3 << " true " << truth[0].x << ","
        << truth[0].y << " " << truth[2].x << "," << truth[2].y;
}

INSTANTIATE_TEST_SUITE_P(
    Written, BareSymbols,
    testing::Values(
        /* 18-dot cells, 2912 x 3488 dots: read at a quarter, the frame lies 4 pixels from the
         * image's top-left edges, nearer than the top-left refinement's window reaches back */
        BareCase{"cells_of_18_dots_at_a_quarter", 1200, 200, 20, 2000, 2, false, 1},
        BareCase{"cells_of_18_dots_at_a_quarter_bits", 1200, 200, 20, 2000, 2, true, 1},
        /* 2-dot cells, 160 x 96 pixels: 8 x 5 map cells, found on the image enlarged twice */
        BareCase{"cells_of_2_dots", 300, 600, 8, 100, 0, false, 2},
        BareCase{"cells_of_2_dots_bits", 300, 600, 8, 100, 0, true, 2},
        /* 3-dot cells, 224 x 128 pixels: found on the image itself */
        BareCase{"cells_of_3_dots", 300, 300, 8, 100, 0, false, 1}),
    [](const testing::TestParamInfo<BareCase> &i) { return std::string(i.param.name); });

} // namespace
} // namespace dw
