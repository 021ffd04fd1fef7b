/* The short measure of whether a tile looks like cells gives the answer of the full measure,
 * on every tile of pages of every kind and for every noise level the page look passes. */
#include "channel/channel.h"
#include "reader/tile_texture.h"
#include "tests/reader/plain_pages.h"
#include "tests/support/test_symbol.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Page {
    std::vector<uint8_t> pixels;
    uint32_t width = 0, height = 0, bytesPerLine = 0, bitsPerPixel = 8;
    dw::PageView View() const { return dw::PageView{pixels.data(), bytesPerLine, width, height, bitsPerPixel}; }
};

Page FromPlain(const dw::test::PlainPage &p) { return {p.pixels, p.width, p.height, p.bytesPerLine, p.bitsPerPixel}; }

/* A small symbol through the channel, grey or thresholded to 1 bit. */
Page Scanned(dw::channel::Severity severity, bool oneBit) {
    dw::test::SymbolSpec spec;
    spec.chars = 8;
    spec.length = 300;
    spec.seed = 3;
    dw::test::Symbol symbol;
    EXPECT_TRUE(dw::test::MakeSymbol(spec, &symbol));
    dw::channel::ChannelOptions o;
    o.severity = severity;
    o.oneBit = oneBit;
    o.marginInches = 0.3;
    o.seed = 3;
    dw::channel::ChannelResult scan;
    std::string error;
    EXPECT_TRUE(dw::channel::PrintAndScan(symbol.bitmap->bitmap, o, &scan, &error)) << error;
    const dw::PageImage &s = scan.page;
    return {s.pixels, uint32_t(s.width), uint32_t(s.height), uint32_t(s.bytesPerLine), uint32_t(s.bitsPerPixel)};
}

/* Every tile at every eighth of a tile, each noise level: the answers agree, and the page
 * holds tiles of both answers where it should. */
int CompareEveryTile(const Page &page) {
    int cells = 0;
    const dw::PageView v = page.View();
    for (const int32_t noise : {0, 3, 5, 10, 14, 20, 40})
        for (uint32_t y = 0; y + dw::kTileSide <= v.height; y += dw::kTileSide / 8)
            for (uint32_t x = 0; x + dw::kTileSide <= v.width; x += dw::kTileSide / 8) {
                const bool full = dw::LooksLikeCells(dw::MeasureTile(v, x, y), noise);
                EXPECT_EQ(dw::TileLooksLikeCells(v, x, y, noise), full) << x << ", " << y << " noise " << noise;
                cells += full;
            }
    return cells;
}

TEST(TileTexture, ShortMeasureAgreesOnPagesWithoutASymbol) {
    for (const auto kind : {dw::test::PlainKind::Blank, dw::test::PlainKind::Text, dw::test::PlainKind::Photo,
                            dw::test::PlainKind::Noise})
        CompareEveryTile(FromPlain(dw::test::MakePlainPage(kind, 400, 300)));
}

TEST(TileTexture, ShortMeasureAgreesOnScannedSymbols) {
    for (const auto severity : {dw::channel::Severity::Clean, dw::channel::Severity::Harsh})
        for (const bool oneBit : {false, true}) EXPECT_GT(CompareEveryTile(Scanned(severity, oneBit)), 0);
}

/* Random cells of 4 pixels at the two levels, with a little noise. */
Page CellsPage(int dark, int light) {
    Page page;
    page.width = page.height = page.bytesPerLine = 64;
    page.pixels.resize(64 * 64);
    uint32_t state = 1;
    auto next = [&state] { return (state = state * 1103515245u + 12345u) >> 16; };
    bool ink[16][16];
    for (auto &row : ink)
        for (bool &cell : row) cell = next() % 2;
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 64; ++x)
            page.pixels[y * 64 + x] = uint8_t((ink[y / 4][x / 4] ? dark : light) + int(next() % 5) - 2);
    return page;
}

/* Light ink counts only above three times the noise; levels 40 apart count at any noise. */
TEST(TileTexture, LightInkTurnsWithTheNoise) {
    struct Case {
        int dark, light, noise;
        bool cells;
    } const cases[] = {{200, 230, 3, true}, {200, 230, 12, false}, {180, 225, 20, true}, {180, 225, 40, true}};
    for (const Case &c : cases) {
        const Page page = CellsPage(c.dark, c.light);
        const dw::PageView v = page.View();
        EXPECT_EQ(dw::LooksLikeCells(dw::MeasureTile(v, 8, 8), c.noise), c.cells) << c.light - c.dark << " " << c.noise;
        EXPECT_EQ(dw::TileLooksLikeCells(v, 8, 8, c.noise), c.cells) << c.light - c.dark << " " << c.noise;
        CompareEveryTile(page);
    }
}

} // namespace
