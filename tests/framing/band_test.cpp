/* A white band across a symbol (a scanner's dropout) near one of its edges: the strip it
 * cuts off is too thin to be analysed on its own, and its last ink rows can spoil the edge
 * of the larger part. The symbol is framed, whole at its own outline or as the part beyond
 * the band, which the reader reads as a frame cut by a band. */
#include "dotweave/framing.h"
#include "test_page.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace dw {
namespace {

using namespace dw::test;

constexpr uint8_t kInk = 30, kPaper = 235;
/* half a read unit of 8 cells of 3 pixels, as the page tests allow */
constexpr double kTolerance = 12;

struct BandCase {
    const char *name;
    bool rows;  /* a band of rows across the page, else of columns down it */
    int offset; /* first lost line, from the frame's top (rows) or left (columns) outline */
    int lines;
    bool bits;
};

void PrintTo(const BandCase &c, std::ostream *os) { *os << c.name; }

/* The lines [first, first + count) of the page lost to white. */
void LoseToWhite(GreyPage &page, bool rows, int first, int count) {
    for (int i = first; i < first + count; ++i)
        for (int j = 0; j < (rows ? page.width : page.height); ++j) (rows ? page.At(j, i) : page.At(i, j)) = 255;
}

class Bands : public testing::TestWithParam<BandCase> {};

TEST_P(Bands, SymbolIsFramedAtItsOutlineOrBeyondTheBand) {
    const BandCase &c = GetParam();
    const Symbol s = MakeSymbol(300, 300, 24, 2600, 7);
    GreyPage page(1050, 1050, kPaper);
    const Placement where{{220.4, 210.7}, 0.8};
    PlaceBitmap(page, s.bitmap->bitmap, where, kInk, kPaper);
    Blur(page);
    const std::array<PointF, 4> truth = TrueCorners(s.bitmap->bitmap, where);
    const double edge = c.rows ? std::max(truth[0].y, truth[1].y) : std::max(truth[0].x, truth[3].x);
    LoseToWhite(page, c.rows, int(edge) + c.offset, c.lines);

    ::FrameCorners frames[DW_MAX_FRAMES];
    int16_t count = -1;
    if (c.bits) {
        const BitPage b = ToBits(page);
        ASSERT_EQ(AutoFrame(b.bits.data(), b.width, b.height, b.bytesPerLine, 1, frames, &count), DW_OK);
    } else {
        ASSERT_EQ(AutoFrame(page.pixels.data(), page.width, page.height, page.stride, 8, frames, &count), DW_OK);
    }
    ASSERT_EQ(count, 1);
    const ::FrameCorners &f = frames[0];
    const PointF found[4] = {{f.x0 + 0.5, f.y0 + 0.5},
                             {f.x1 + 0.5, f.y1 + 0.5},
                             {f.x2 + 0.5, f.y2 + 0.5},
                             {f.x3 + 0.5, f.y3 + 0.5}};
    const double bandEnd = int(edge) + c.offset + c.lines;
    for (int i = 0; i < 4; ++i) {
        /* the corners on the band's side: top left and top right, or top left and bottom left */
        const bool banded = c.rows ? i < 2 : i == 0 || i == 3;
        const double along = c.rows ? found[i].x - truth[i].x : found[i].y - truth[i].y;
        const double across = c.rows ? found[i].y : found[i].x, edgeTrue = c.rows ? truth[i].y : truth[i].x;
        EXPECT_LE(std::fabs(along), kTolerance) << "corner " << i;
        const bool atOutline = std::fabs(across - edgeTrue) <= kTolerance;
        const bool atBand = banded && across >= bandEnd - 1 && across <= bandEnd + kTolerance;
        EXPECT_TRUE(atOutline || atBand)
            << "corner " << i << " at " << across << ", outline " << edgeTrue << ", band ends " << bandEnd;
    }
}

/* Strips of 21 to 55 pixels: one to three map cells, textured after the smoothing or not. */
INSTANTIATE_TEST_SUITE_P(FrameLocator, Bands,
                         testing::Values(BandCase{"strip_of_21_px_above", true, 21, 24, false},
                                         BandCase{"strip_of_30_px_above", true, 30, 24, false},
                                         BandCase{"strip_of_48_px_above_wide_band", true, 48, 30, false},
                                         BandCase{"strip_of_55_px_above", true, 55, 24, false},
                                         BandCase{"strip_of_55_px_above_1_bit", true, 55, 24, true},
                                         BandCase{"strip_of_25_px_left", false, 25, 24, false},
                                         BandCase{"strip_of_50_px_left", false, 50, 24, false}),
                         [](const testing::TestParamInfo<BandCase> &i) { return std::string(i.param.name); });

} // namespace
} // namespace dw
