/* Damage on the printed symbol: what the code can carry is corrected (erasures at work),
 * what it cannot ends in -8 or -4, never in a success with other bytes. */
#include "channel/channel.h"
#include "channel/damage.h"
#include "dotweave/reader.h"
#include "support/page_request.h"
#include "tests/support/test_symbol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace {

using dw::PageImage;
using dw::channel::Ink;

struct Case {
    const char *name;
    std::function<void(MonoBitmap &, int32_t w, int32_t h)> damage; /* symbol image w x h at (16, 16) */
    bool corrected;
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

class Damage : public testing::TestWithParam<Case> {};

TEST_P(Damage, CorrectedOrHonestlyRefused) {
    const Case &c = GetParam();
    dw::test::SymbolSpec spec;
    spec.chars = 40;
    spec.level = 60;
    spec.length = 2000;
    spec.seed = 11;
    dw::test::Symbol symbol;
    ASSERT_TRUE(dw::test::MakeSymbol(spec, &symbol));
    MonoBitmap &bitmap = symbol.bitmap->bitmap;
    const std::vector<uint8_t> &payload = symbol.payload;
    c.damage(bitmap, bitmap.width - 32, bitmap.height - 32);

    dw::channel::ChannelOptions o;
    o.severity = dw::channel::Severity::Mild;
    dw::channel::ChannelResult scan;
    std::string error;
    ASSERT_TRUE(dw::channel::PrintAndScan(bitmap, o, &scan, &error)) << error;
    std::vector<uint8_t> output(DW_MIN_OUTPUT);
    ReadParams r = dw::RequestForPage(scan.page, output.data(), uint32_t(output.size()));
    r.charsPerLine = 40;
    const int32_t result = ReadDotweave(&r);
    const bool exact = result == DW_OK && r.outputLength == payload.size() &&
                       std::memcmp(output.data(), payload.data(), payload.size()) == 0;
    if (result == DW_OK) {
        EXPECT_TRUE(exact) << "success reported with other bytes";
    }
    if (c.corrected) {
        EXPECT_TRUE(exact) << "result " << result;
    } else {
        EXPECT_TRUE(result == DW_ERR_DATA_CRC || result == DW_ERR_HEADER_CRC) << "result " << result;
    }
}

/* One line group is four cell rows of 6 printer dots. */
constexpr int32_t kGroup = 4 * 6;

const Case kCases[] = {
    {"ink_blot", [](MonoBitmap &b, int32_t w, int32_t h) { dw::channel::InkBlot(b, 16 + w * 0.4, 16 + h * 0.5, 40); },
     true},
    {"white_blot",
     [](MonoBitmap &b, int32_t w, int32_t h) { dw::channel::InkBlot(b, 16 + w * 0.7, 16 + h * 0.3, 30, Ink::White); },
     true},
    {"scratch",
     [](MonoBitmap &b, int32_t w, int32_t h) {
         dw::channel::Scratch(b, 16 + w * 0.1, 16 + h * 0.2, 16 + w * 0.9, 16 + h * 0.8, 4, Ink::Black);
     },
     true},
    {"lost_line_group",
     [](MonoBitmap &b, int32_t, int32_t h) { dw::channel::LoseBand(b, 16 + (h / 2 / kGroup) * kGroup, kGroup); },
     true},
    {"lost_two_groups",
     [](MonoBitmap &b, int32_t, int32_t h) {
         dw::channel::LoseBand(b, 16 + (h / 3 / kGroup) * kGroup, 2 * kGroup, Ink::Black);
     },
     true},
    {"lost_half", [](MonoBitmap &b, int32_t, int32_t h) { dw::channel::LoseBand(b, 16 + h / 4, h / 2); }, false},
    {"blot_over_most",
     [](MonoBitmap &b, int32_t w, int32_t h) { dw::channel::InkBlot(b, 16 + w / 2, 16 + h / 2, w * 0.4); }, false},
};

INSTANTIATE_TEST_SUITE_P(Table, Damage, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case> &i) { return std::string(i.param.name); });

/* Damage on the scanned page of a symbol of about 2 x 2 inches at the default 20 % level,
 * medium scan, read without hints: a white band across the whole page (frame included) and
 * discs on the centre, up to what the check bytes can carry as erasures. */
struct ScanCase {
    const char *name;
    std::function<void(PageImage &, double left, double top, double side)> damage;
};

void PrintTo(const ScanCase &c, std::ostream *os) { *os << c.name; }

class ScanDamage : public testing::TestWithParam<ScanCase> {};

TEST_P(ScanDamage, ReadAtTheDefaultLevel) {
    const ScanCase &c = GetParam();
    dw::test::SymbolSpec spec;
    spec.chars = 24;
    spec.level = 20;
    spec.length = 2700; /* 24 x 144: 1.92 x 1.92 inches */
    spec.seed = 5;
    dw::test::Symbol symbol;
    ASSERT_TRUE(dw::test::MakeSymbol(spec, &symbol));
    ASSERT_EQ(symbol.params.lines, 144);
    dw::channel::ChannelOptions o;
    o.severity = dw::channel::Severity::Medium;
    o.seed = 3;
    dw::channel::ChannelResult scan;
    std::string error;
    ASSERT_TRUE(dw::channel::PrintAndScan(symbol.bitmap->bitmap, o, &scan, &error)) << error;
    const double left = scan.corners[0][0], top = scan.corners[0][1], side = scan.corners[2][1] - scan.corners[0][1];
    c.damage(scan.page, left, top, side);

    std::vector<uint8_t> output(DW_MIN_OUTPUT);
    ReadParams r = dw::RequestForPage(scan.page, output.data(), uint32_t(output.size()));
    const int32_t result = ReadDotweave(&r);
    ASSERT_EQ(result, DW_OK);
    EXPECT_EQ(uint32_t{r.outputLength}, symbol.payload.size());
    EXPECT_EQ(std::memcmp(output.data(), symbol.payload.data(), symbol.payload.size()), 0);
}

/* A share of the symbol's area as the radius of a disc. */
double Radius(double side, double share) { return side * std::sqrt(share / 3.14159265358979); }

const ScanCase kScanCases[] = {
    {"white_band_8pc_of_the_height",
     [](PageImage &p, double, double top, double side) {
         dw::channel::LoseBand(p, int32_t(top + side * 0.46), int32_t(side * 0.08));
     }},
    {"white_disc_10pc_on_the_centre",
     [](PageImage &p, double left, double top, double side) {
         dw::channel::InkBlot(p, left + side / 2, top + side / 2, Radius(side, 0.10), Ink::White);
     }},
    {"black_disc_10pc_on_the_centre",
     [](PageImage &p, double left, double top, double side) {
         dw::channel::InkBlot(p, left + side / 2, top + side / 2, Radius(side, 0.10));
     }},
};

INSTANTIATE_TEST_SUITE_P(Table, ScanDamage, testing::ValuesIn(kScanCases),
                         [](const testing::TestParamInfo<ScanCase> &i) { return std::string(i.param.name); });

/* Half of a scanned symbol painted out (its bottom, or its left half): the sampler loses the
 * columns over and over, and each loss must leave its position bounded. The read is refused,
 * never a success with other bytes (the sanitizer build stops at any overflow on the way). */
TEST(ScanDamage, HalfASymbolPaintedOutIsRefused) {
    dw::test::SymbolSpec spec;
    spec.chars = 48;
    spec.level = 20;
    spec.length = 12000;
    spec.seed = 9;
    dw::test::Symbol symbol;
    ASSERT_TRUE(dw::test::MakeSymbol(spec, &symbol));
    for (const bool bottom : {true, false}) {
        SCOPED_TRACE(bottom ? "bottom half" : "left half");
        dw::channel::ChannelOptions o;
        dw::channel::ChannelResult scan;
        std::string error;
        ASSERT_TRUE(dw::channel::PrintAndScan(symbol.bitmap->bitmap, o, &scan, &error)) << error;
        PageImage &page = scan.page;
        const int32_t w = page.width, h = page.height;
        for (int32_t y = bottom ? h / 2 : 0; y < h; ++y)
            std::memset(page.pixels.data() + size_t(y) * page.bytesPerLine, 255, size_t(bottom ? w : w / 2));
        std::vector<uint8_t> output(DW_MIN_OUTPUT);
        ReadParams r = dw::RequestForPage(page, output.data(), uint32_t(output.size()));
        EXPECT_NE(ReadDotweave(&r), DW_OK);
    }
}

} // namespace
