/* The polarity table: the middle of the frame (the median of nine points) against the mean
 * of its four corners, with the light pixels of each 32 x 32 square set by hand. */
#include "reader/polarity.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/* A dark 8-bit page with the frame's corners at (16, 16), (208, 16), (16, 208), (208, 208);
 * the nine inside points are at 64, 112 and 160 across and down. Every square lies inside
 * the page and none overlaps another: 32 rows of 4 groups. */
struct Page {
    static constexpr uint32_t kWidth = 256, kHeight = 256;
    std::vector<uint8_t> pixels = std::vector<uint8_t>(kWidth * kHeight, 0);
    dw::PageView view{pixels.data(), kWidth, kWidth, kHeight, 8};

    /* The first `light` pixels of the square around (x, y), row by row, made light. */
    void Light(int x, int y, int light) {
        for (int i = 0; i < light; ++i) pixels[size_t(y - 16 + i / 32) * kWidth + size_t(x - 16 + i % 32)] = 200;
    }
};

const ReadFrame kFrame{{16, 16}, {208, 16}, {16, 208}, {208, 208}, 128};

struct PolarityCase {
    const char *what;
    int tl, tr, br, bl, inside; /* light pixels of 1024; inside: each of the nine points */
    int centre, middleRow;      /* -1: as inside; else the centre point, the three points of the middle row */
    bool complement;
};

TEST(Polarity, MiddleAgainstTheMeanOfTheCorners) {
    /* measure = 100 x light pixels / (32 rows x 4 groups), so 512 -> 400, 513 -> 400,
     * 514 -> 401, 511 -> 399, 1024 -> 800 */
    const PolarityCase cases[] = {
        {"middle equal to the corners", 512, 512, 512, 512, 512, -1, -1, false},
        {"middle one above", 512, 512, 512, 512, 514, -1, -1, true},
        {"middle one below", 512, 512, 512, 512, 511, -1, -1, false},
        {"middle lighter within the same measure", 512, 512, 512, 512, 513, -1, -1, false},
        {"mean 400.75 truncates to 400", 514, 514, 514, 512, 514, -1, -1, true},
        {"mean 401 exactly", 514, 514, 514, 514, 514, -1, -1, false},
        {"one ink corner: mean 600, middle 601", 0, 1024, 1024, 1024, 770, -1, -1, true},
        {"one ink corner: mean 600, middle 600", 0, 1024, 1024, 1024, 769, -1, -1, false},
        {"a negative: ink corners, half-light middle", 0, 0, 0, 0, 512, -1, -1, true},
        {"a normal page: paper corners", 900, 900, 900, 900, 512, -1, -1, false},
        /* damage that covers part of the middle does not turn an undamaged symbol over */
        {"a white blot on the centre", 900, 900, 900, 900, 512, 1024, -1, false},
        {"a white band across the middle", 900, 900, 900, 900, 512, -1, 1024, false},
        {"a negative with an ink blot on the centre", 0, 0, 0, 0, 512, 0, -1, true},
    };
    for (const PolarityCase &c : cases) {
        Page page;
        page.Light(kFrame.tl.x, kFrame.tl.y, c.tl);
        page.Light(kFrame.tr.x, kFrame.tr.y, c.tr);
        page.Light(kFrame.br.x, kFrame.br.y, c.br);
        page.Light(kFrame.bl.x, kFrame.bl.y, c.bl);
        for (int y : {64, 112, 160})
            for (int x : {64, 112, 160}) {
                int light = c.inside;
                if (y == 112 && c.middleRow >= 0) light = c.middleRow;
                if (x == 112 && y == 112 && c.centre >= 0) light = c.centre;
                page.Light(x, y, light);
            }
        dw::RowTable rows;
        ASSERT_TRUE(dw::BuildRowTable(page.view, &rows));
        uint8_t table[256];
        dw::BuildPolarityTable(page.view, rows, kFrame, table);
        for (int v : {0, 0x0F, 0xA5, 0xFF})
            EXPECT_EQ(table[v], c.complement ? 255 - v : v) << c.what << ", byte " << v;
    }
}

TEST(Polarity, FillMeasureOfClippedAndPartialSquares) {
    Page page;
    page.Light(112, 64, 1024);
    dw::RowTable rows;
    ASSERT_TRUE(dw::BuildRowTable(page.view, &rows));
    const struct {
        int64_t x, y;
        uint32_t measure;
    } cases[] = {
        {112, 64, 800}, {100, 64, 500}, /* 20 of 32 columns light */
        {112, 52, 500},                 /* 20 of 32 rows */
        {0, 0, 0},                      /* clipped to 16 x 16 at the corner, all dark */
        {-16, 64, 0},   {400, 64, 0},   /* nothing of the square inside */
    };
    for (const auto &c : cases)
        EXPECT_EQ(dw::FillMeasure(page.view, rows, c.x, c.y, 128), c.measure) << c.x << "," << c.y;
}

} // namespace
