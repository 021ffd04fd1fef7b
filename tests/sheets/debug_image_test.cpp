/* The debug image carries the key to its colours below the page, unless the page is at
 * the image limits, and a picture that cannot be written is a failure, of the function and
 * of the command. */
#include "tests/support/random_bytes.h"
#include "tests/tools/tool_fixture.h"
#include "sheets/debug_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <tuple>

namespace {

using dw::sheets::DebugLegend;
using dw::sheets::DrawLegend;
using dw::sheets::LegendEntry;
using Colour = std::tuple<uint8_t, uint8_t, uint8_t>;

/* The colours in rows [top, bottom) of RGB rows `width` pixels wide. */
std::set<Colour> ColoursIn(const std::vector<uint8_t> &rgb, int width, int top, int bottom) {
    std::set<Colour> colours;
    for (size_t i = size_t(top) * size_t(width) * 3; i < size_t(bottom) * size_t(width) * 3; i += 3)
        colours.insert({rgb[i], rgb[i + 1], rgb[i + 2]});
    return colours;
}

/* A binary PPM (P6, maxval 255) as the image layer writes it. */
bool ReadPpm(const std::string &path, int *width, int *height, std::vector<uint8_t> *rgb) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> *width >> *height >> maxval;
    in.get();
    if (magic != "P6" || maxval != 255 || *width <= 0 || *height <= 0) return false;
    rgb->resize(size_t(*width) * size_t(*height) * 3);
    return bool(in.read(reinterpret_cast<char *>(rgb->data()), std::streamsize(rgb->size())));
}

TEST(DebugLegend, EverySwatchAndLabelIsDrawnWithinTheWidth) {
    const std::vector<LegendEntry> &legend = DebugLegend();
    ASSERT_EQ(legend.size(), 7u) << "candidate, taken, and the five read states";
    for (int width : {2400, 900, 400}) { /* wide enough for one row, then for fewer */
        int height = 0;
        const std::vector<uint8_t> rgb = DrawLegend(width, legend, &height);
        ASSERT_EQ(rgb.size(), size_t(width) * size_t(height) * 3) << width;
        const std::set<Colour> colours = ColoursIn(rgb, width, 0, height);
        for (const LegendEntry &e : legend)
            EXPECT_TRUE(colours.count({e.r, e.g, e.b})) << width << ": no swatch for " << e.label;
        EXPECT_TRUE(colours.count({0, 0, 0})) << width << ": no label text";
        EXPECT_TRUE(colours.count({255, 255, 255})) << width << ": no white ground";
        /* entries that do not fit the row go on the next one: nothing reaches the right edge */
        const std::set<Colour> edge = [&] {
            std::set<Colour> c;
            for (int y = 0; y < height; ++y) {
                const size_t i = (size_t(y) * size_t(width) + size_t(width - 1)) * 3;
                c.insert({rgb[i], rgb[i + 1], rgb[i + 2]});
            }
            return c;
        }();
        EXPECT_EQ(edge, (std::set<Colour>{{255, 255, 255}})) << width << ": an entry runs off the strip";
    }
}

class DebugImageCommand : public dw::test::ToolFixture {};

TEST_F(DebugImageCommand, LegendLiesBelowThePageAndAFailedWriteFails) {
    Write("doc.txt", {'k', 'e', 'y', '\n'});
    ASSERT_EQ(Run(Tool() + " encode doc.txt -o symbol.png"), 0);
    ASSERT_EQ(Run("gm convert symbol.png -bordercolor white -border 40 page.png"), 0);
    ASSERT_EQ(Run("mkdir out"), 0);
    ASSERT_EQ(Run(Tool() + " decode page.png -o out --debug-image debug.ppm"), 0);
    int width = 0, height = 0, pageWidth = 0, pageHeight = 0;
    std::vector<uint8_t> rgb, page;
    ASSERT_EQ(Run("gm convert page.png page.ppm"), 0);
    ASSERT_TRUE(ReadPpm(dir + "/page.ppm", &pageWidth, &pageHeight, &page));
    ASSERT_TRUE(ReadPpm(dir + "/debug.ppm", &width, &height, &rgb));
    EXPECT_EQ(width, pageWidth);
    ASSERT_GT(height, pageHeight) << "a strip added below the page";
    const std::set<Colour> strip = ColoursIn(rgb, width, pageHeight, height);
    for (const LegendEntry &e : DebugLegend()) EXPECT_TRUE(strip.count({e.r, e.g, e.b})) << e.label;
    /* the page above the strip still shows the read: the frame taken is drawn on it */
    const LegendEntry &taken = DebugLegend()[1];
    EXPECT_TRUE(ColoursIn(rgb, width, 0, pageHeight).count({taken.r, taken.g, taken.b}));

    /* a picture that cannot be written: exit 3, said, and the document not written either */
    ASSERT_EQ(Run("rm out/doc.txt"), 0);
    EXPECT_EQ(Run(Tool() + " decode page.png -o out --debug-image missing/debug.png"), 3);
    EXPECT_FALSE(Exists("out/doc.txt"));
    const auto log = Read("stderr");
    EXPECT_NE(std::string(log.begin(), log.end()).find("debug image"), std::string::npos);
}

} // namespace

namespace {

/* A read that fails shows the read of it that got furthest, where it lay on the page: the
 * later reads (halved, turned, evened) must not leave their frame or map drawn astray. A
 * harsh scan turned by a degree finds its frame and fails every read. */
TEST_F(DebugImageCommand, AFailedReadShowsItsFurthestReadOnTheSymbol) {
    Write("doc.bin", dw::test::RandomBytes(2000, 2));
    ASSERT_EQ(Run(Tool() + " encode doc.bin -o symbol.png -c 40 --paper none"), 0);
    ASSERT_EQ(Run(Channel() + " symbol.png scan.pgm -s harsh -r 1 -S 2 --corners > corners.txt"), 0);
    std::istringstream corners(Text("corners.txt"));
    double x[4], y[4];
    for (int k = 0; k < 4; ++k) ASSERT_TRUE(corners >> x[k] >> y[k]);
    const double left = std::min({x[0], x[1], x[2], x[3]}), right = std::max({x[0], x[1], x[2], x[3]});
    const double top = std::min({y[0], y[1], y[2], y[3]}), bottom = std::max({y[0], y[1], y[2], y[3]});
    ASSERT_EQ(Run("mkdir out"), 0);
    EXPECT_NE(Run(Tool() + " decode scan.pgm -o out --debug-image debug.ppm"), 0);
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(ReadPpm(dir + "/debug.ppm", &width, &height, &rgb));
    /* colour (the frames, the read-status map) only over the symbol, a few pixels either way,
     * down to where the legend strip begins */
    int coloured = 0;
    for (int py = 0; py < int(bottom) + 40 && py < height; ++py)
        for (int px = 0; px < width; ++px) {
            const uint8_t *p = &rgb[(size_t(py) * size_t(width) + size_t(px)) * 3];
            if (p[0] == p[1] && p[1] == p[2]) continue;
            ++coloured;
            ASSERT_TRUE(px >= left - 6 && px <= right + 6 && py >= top - 6 && py <= bottom + 6)
                << "colour at " << px << "," << py;
        }
    EXPECT_GT(coloured, 1000) << "the read is drawn";
}

} // namespace

namespace {

/* A page at both image limits, 2048 x 65535 (65535 rows, 2^27 - 2048 pixels): the strip
 * would take it past both, so the picture is the page alone, and the document is written. */
TEST_F(DebugImageCommand, APageAtTheImageLimitsIsDrawnWithoutItsLegend) {
    Write("doc.txt", {'t', 'a', 'l', 'l', '\n'});
    ASSERT_EQ(Run(Tool() + " encode doc.txt -o symbol.png -q && gm convert symbol.png symbol.pbm"), 0);
    /* the symbol's 1-bit rows at the top left of a white page, written as a binary PBM */
    std::ifstream in(dir + "/symbol.pbm", std::ios::binary);
    std::string magic;
    int symbolWidth = 0, symbolHeight = 0;
    in >> magic >> symbolWidth >> symbolHeight;
    in.get();
    ASSERT_EQ(magic, "P4");
    const size_t symbolRow = size_t(symbolWidth + 7) / 8;
    std::vector<char> symbol(symbolRow * size_t(symbolHeight));
    ASSERT_TRUE(in.read(symbol.data(), std::streamsize(symbol.size())));
    constexpr int kWidth = 2048, kHeight = 65535, kMargin = 64; /* 8-pixel steps: whole bytes */
    ASSERT_LT(symbolWidth + kMargin, kWidth);
    std::ofstream page(dir + "/page.pbm", std::ios::binary);
    page << "P4\n" << kWidth << " " << kHeight << "\n";
    std::vector<char> row(kWidth / 8);
    for (int y = 0; y < kHeight; ++y) {
        std::fill(row.begin(), row.end(), 0); /* 0 is white in a PBM */
        if (y >= kMargin && y < kMargin + symbolHeight)
            for (size_t b = 0; b < symbolRow; ++b) {
                const uint8_t bits = uint8_t(symbol[size_t(y - kMargin) * symbolRow + b]);
                /* the last byte's padding bits are not the symbol's */
                const int used = b + 1 == symbolRow && symbolWidth % 8 ? symbolWidth % 8 : 8;
                row[kMargin / 8 + b] = char(bits & uint8_t(0xFF << (8 - used)));
            }
        page.write(row.data(), std::streamsize(row.size()));
    }
    page.close();
    ASSERT_EQ(Run("mkdir out"), 0);
    ASSERT_EQ(Run(Tool() + " decode page.pbm -o out --debug-image debug.ppm"), 0) << Text("stderr");
    EXPECT_EQ(Text("out/doc.txt"), "tall\n");
    EXPECT_NE(Text("stderr").find("dotweave decode: warning: the debug image has no legend: with it, the image is "
                                  "too large (2048 x "),
              std::string::npos)
        << Text("stderr");
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(ReadPpm(dir + "/debug.ppm", &width, &height, &rgb));
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight) << "the page alone";
    const LegendEntry &taken = DebugLegend()[1];
    EXPECT_TRUE(ColoursIn(rgb, width, 0, kMargin + symbolHeight + 8).count({taken.r, taken.g, taken.b}))
        << "the frame taken is drawn";
}

} // namespace
