/* The page look's measurements on pages with known answers: symbols of known cell pitch
 * through the print-scan channel, and pages without a symbol. */
#include "channel/channel.h"
#include "reader/page_look.h"
#include "tests/reader/plain_pages.h"
#include "tests/support/test_symbol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using dw::channel::Severity;

// The view borrows the pixels, so the page must outlive it. A temporary page is fine only within
// the same full expression, as in the NegativeIsMostlyDark test.
dw::PageView View(const dw::PageImage &p) {
    return dw::PageView{p.pixels.data(), uint32_t(p.bytesPerLine), uint32_t(p.width), uint32_t(p.height),
                        uint32_t(p.bitsPerPixel)};
}

/* A symbol designed for 300 dpi scans (6-dot cells at 600 dpi), scanned at `scanDpi`. */
dw::PageImage ScannedSymbol(uint32_t scanDpi, Severity severity, bool negative = false, bool oneBit = false) {
    dw::test::SymbolSpec spec;
    spec.chars = 24;
    spec.length = 3000;
    spec.seed = 7;
    dw::test::Symbol symbol;
    // EXPECT and not ASSERT, here and below: a fatal assertion returns without a value, which does
    // not compile in a function that returns a page. After a failure the code therefore runs on.
    EXPECT_TRUE(dw::test::MakeSymbol(spec, &symbol));
    dw::channel::ChannelOptions o;
    o.severity = severity;
    o.scanDpi = scanDpi;
    o.negative = negative;
    o.oneBit = oneBit;
    o.marginInches = 0.4;
    o.seed = 7;
    dw::channel::ChannelResult scan;
    std::string error;
    EXPECT_TRUE(dw::channel::PrintAndScan(symbol.bitmap->bitmap, o, &scan, &error)) << error;
    return scan.page;
}

struct PitchCase {
    const char *name;
    uint32_t scanDpi;
    Severity severity;
    bool oneBit;
    // Worked out as 6 x scanDpi / 600 pixels, times ten: a 400 dpi scan gives 4.0 pixels, so 40.
    int32_t tenths; /* the cells' pitch: 6 printer dots at 600 dpi */
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PitchCase; without it a failure prints the case as raw bytes.
void PrintTo(const PitchCase &c, std::ostream *os) { *os << c.name; }

class CellPitch : public testing::TestWithParam<PitchCase> {};

TEST_P(CellPitch, MeasuredWithinAnEighth) {
    const PitchCase &c = GetParam();
    const dw::PageImage page = ScannedSymbol(c.scanDpi, c.severity, false, c.oneBit);
    const dw::PageLook look = dw::LookAtPage(View(page));
    EXPECT_TRUE(look.SymbolTexture()) << look.cellTiles;
    // The division is in whole numbers: 30 allows 3 tenths either way, 60 allows 7 and 120 allows
    // 15.
    EXPECT_NEAR(look.pitchTenths, c.tenths, c.tenths / 8);
    // The expected answer comes from the true pitch, not the measured one: cells of 6 and 12
    // pixels are large, those of 3 and 4 are not.
    EXPECT_EQ(look.LargeCells(), c.tenths >= 60);
    EXPECT_FALSE(look.mostlyDark);
}

// The last argument turns each case's name into part of the test's name, so names must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Scans, CellPitch,
                         testing::Values(PitchCase{"clean_300", 300, Severity::Clean, false, 30},
                                         PitchCase{"medium_300", 300, Severity::Medium, false, 30},
                                         PitchCase{"medium_300_one_bit", 300, Severity::Medium, true, 30},
                                         PitchCase{"mild_400", 400, Severity::Mild, false, 40},
                                         PitchCase{"medium_600", 600, Severity::Medium, false, 60},
                                         PitchCase{"mild_1200", 1200, Severity::Mild, false, 120},
                                         PitchCase{"medium_1200", 1200, Severity::Medium, false, 120},
                                         PitchCase{"harsh_1200", 1200, Severity::Harsh, false, 120}),
                         [](const testing::TestParamInfo<PitchCase> &i) { return std::string(i.param.name); });

struct PlainCase {
    const char *name;
    dw::test::PlainKind kind;
};

void PrintTo(const PlainCase &c, std::ostream *os) { *os << c.name; }

class NoSymbol : public testing::TestWithParam<PlainCase> {};

// Single tiles may pass for cells, on a page of text for instance, as long as they do not add up
// to a symbol's texture.
TEST_P(NoSymbol, ShowsNoCells) {
    const dw::test::PlainPage page = dw::test::MakePlainPage(GetParam().kind, 1240, 1754);
    const dw::PageLook look = dw::LookAtPage(
        dw::PageView{page.pixels.data(), page.bytesPerLine, page.width, page.height, 8});
    EXPECT_FALSE(look.SymbolTexture()) << look.cellTiles << " tiles look like cells";
    // A pitch is reported exactly when at least one tile looks like cells, so 0 can be read as
    // "nothing measured".
    EXPECT_EQ(look.pitchTenths == 0, look.cellTiles == 0);
}

INSTANTIATE_TEST_SUITE_P(Pages, NoSymbol,
                         testing::Values(PlainCase{"blank", dw::test::PlainKind::Blank},
                                         PlainCase{"text", dw::test::PlainKind::Text},
                                         PlainCase{"photo", dw::test::PlainKind::Photo},
                                         PlainCase{"noise", dw::test::PlainKind::Noise}),
                         [](const testing::TestParamInfo<PlainCase> &i) { return std::string(i.param.name); });

TEST(PageLevels, BlankPaperIsEvenAndLight) {
    const dw::test::PlainPage page = dw::test::MakePlainPage(dw::test::PlainKind::Blank, 640, 640);
    const dw::PageLook look = dw::LookAtPage(
        dw::PageView{page.pixels.data(), page.bytesPerLine, page.width, page.height, 8});
    EXPECT_NEAR(look.paper, 230, 12);
    EXPECT_LE(look.paperSpread, 8);
    EXPECT_FALSE(look.mostlyDark);
}

TEST(PageLevels, ChannelScanHasItsInkAndPaper) {
    const dw::PageImage page = ScannedSymbol(300, Severity::Medium);
    const dw::PageLook look = dw::LookAtPage(View(page));
    // The expected levels come from the channel's own table, so they follow when its settings
    // change.
    const dw::channel::SeverityParams &medium = dw::channel::SeverityTable(Severity::Medium);
    /* blurred cells of 3 pixels stop short of solid ink */
    EXPECT_GE(look.ink, medium.inkLevel - 10);
    // The range is lopsided, 10 below and 35 above, because blur can only lift the ink of small
    // cells towards the paper.
    EXPECT_LE(look.ink, medium.inkLevel + 35);
    EXPECT_NEAR(look.paper, medium.paperLevel, 15);
    EXPECT_FALSE(look.UnevenLight());
}

TEST(PageLevels, LightFallingAcrossThePageIsUneven) {
    dw::PageImage page = ScannedSymbol(300, Severity::Medium);
    for (int32_t y = 0; y < page.height; ++y)
        for (int32_t x = 0; x < page.width; ++x) {
            uint8_t &v = page.pixels[size_t(y) * size_t(page.bytesPerLine) + size_t(x)];
            // `0.7 * x` comes first and makes the division floating point; `x / page.width` alone
            // would be 0 everywhere. The light falls from 1.0 at the left to about 0.3 at the
            // right, so a level of 200 ends near 60.
            v = uint8_t(v * (1.0 - 0.7 * x / page.width));
        }
    const dw::PageLook look = dw::LookAtPage(View(page));
    EXPECT_TRUE(look.UnevenLight()) << "spread " << look.paperSpread;
    // Uneven light must not hide the cells: both signs have to show on the same page.
    EXPECT_TRUE(look.SymbolTexture());
}

/* Ink only 30 grey levels darker than the paper, as yellow on white is to a grey scanner. */
TEST(PageLevels, LightInkStillShowsCells) {
    dw::PageImage page = ScannedSymbol(300, Severity::Medium);
    const dw::channel::SeverityParams &medium = dw::channel::SeverityTable(Severity::Medium);
    // Maps the ink level to 220 and the paper level to 250, with the midpoint at 235. Noise can
    // lie beyond either level, and the clamp stops a value above 255 from wrapping round to black.
    for (uint8_t &v : page.pixels)
        v = uint8_t(
            std::clamp(220 + (int(v) - medium.inkLevel) * 30 / (medium.paperLevel - medium.inkLevel), 0, 255));
    const dw::PageLook look = dw::LookAtPage(View(page));
    EXPECT_TRUE(look.SymbolTexture());
    // The tolerance is 4 tenths here, against 3 for the same pitch at full contrast.
    EXPECT_NEAR(look.pitchTenths, 30, 4);
    EXPECT_TRUE(look.UnevenLight()); /* the levels' middle lies far above grey 128 */
}

// Swapping ink and paper must change only the darkness sign; the cells are still recognised as a
// symbol's texture.
TEST(PageLevels, NegativeIsMostlyDark) {
    const dw::PageLook look = dw::LookAtPage(View(ScannedSymbol(300, Severity::Mild, true)));
    EXPECT_TRUE(look.mostlyDark);
    EXPECT_TRUE(look.SymbolTexture());
}

} // namespace
