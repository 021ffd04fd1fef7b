/* The polarity table: the centre of the frame against the mean of its four corners, with
 * the light pixels of each 32 x 32 square set by hand. */
#include "reader/polarity.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/* A dark 8-bit page with the frame's corners at (16, 16), (208, 16), (16, 112), (208, 112);
 * its centre is (112, 64). Every square lies inside the page: 32 rows of 4 groups. */
struct Page {
    static constexpr uint32_t kWidth = 256, kHeight = 128;
    std::vector<uint8_t> pixels = std::vector<uint8_t>(kWidth * kHeight, 0);
    dw::PageView view{pixels.data(), kWidth, kWidth, kHeight, 8};

    /* The first `light` pixels of the square around (x, y), row by row, made light. */
    void Light(int x, int y, int light) {
        for (int i = 0; i < light; ++i) pixels[size_t(y - 16 + i / 32) * kWidth + size_t(x - 16 + i % 32)] = 200;
    }
};

const ReadFrame kFrame{{16, 16}, {208, 16}, {16, 112}, {208, 112}, 128};

struct PolarityCase {
    const char *what;
    int tl, tr, br, bl, centre; /* light pixels of 1024 */
    bool complement;
};

TEST(Polarity, CentreAgainstTheMeanOfTheCorners) {
    /* measure = 100 x light pixels / (32 rows x 4 groups), so 512 -> 400, 513 -> 400,
     * 514 -> 401, 511 -> 399, 1024 -> 800 */
    const PolarityCase cases[] = {
        {"centre equal to the corners", 512, 512, 512, 512, 512, false},
        {"centre one above", 512, 512, 512, 512, 514, true},
        {"centre one below", 512, 512, 512, 512, 511, false},
        {"centre lighter within the same measure", 512, 512, 512, 512, 513, false},
        {"mean 400.75 truncates to 400", 514, 514, 514, 512, 514, true},
        {"mean 401 exactly", 514, 514, 514, 514, 514, false},
        {"one ink corner: mean 600, centre 601", 0, 1024, 1024, 1024, 770, true},
        {"one ink corner: mean 600, centre 600", 0, 1024, 1024, 1024, 769, false},
        {"a negative: ink corners, half-light centre", 0, 0, 0, 0, 512, true},
        {"a normal page: paper corners", 900, 900, 900, 900, 512, false},
    };
    for (const PolarityCase &c : cases) {
        Page page;
        page.Light(kFrame.tl.x, kFrame.tl.y, c.tl);
        page.Light(kFrame.tr.x, kFrame.tr.y, c.tr);
        page.Light(kFrame.br.x, kFrame.br.y, c.br);
        page.Light(kFrame.bl.x, kFrame.bl.y, c.bl);
        page.Light(112, 64, c.centre);
        dw::RowTable rows;
        ASSERT_TRUE(dw::BuildRowTable(page.view, &rows));
        uint8_t table[256];
        dw::BuildPolarityTable(page.view, rows, kFrame, table);
        for (int v : {0, 0x0F, 0xA5, 0xFF}) EXPECT_EQ(table[v], c.complement ? 255 - v : v) << c.what << ", byte " << v;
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
        {-16, 64, 0}, {400, 64, 0},     /* nothing of the square inside */
    };
    for (const auto &c : cases) EXPECT_EQ(dw::FillMeasure(page.view, rows, c.x, c.y, 128), c.measure) << c.x << "," << c.y;
}

} // namespace
