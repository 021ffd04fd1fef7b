/* The whole road through the public libraries: FillGrid -> simulated print and scan ->
 * ReadDotweave with the real frame locator. Every case either reads the payload byte for
 * byte or fails with a code; none may report success with other bytes. */
#include "channel/channel.h"
#include "dotweave/reader.h"
#include "support/page_request.h"
#include "tests/support/test_symbol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using dw::channel::Severity;

struct Case {
    const char *name;
    Severity severity;
    uint16_t print, scan; /* for the writer */
    uint32_t scanned;     /* dpi the page is actually scanned at (0: scan) */
    uint16_t chars, table;
    uint32_t length;
    double rotation; /* NAN: the severity's own */
    bool oneBit, negative, jpeg;
    bool giveChars, giveResolutions;
    bool mustRead; /* false: a known limit, counted but not required */
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

class ChannelRoundTrip : public testing::TestWithParam<Case> {};

TEST_P(ChannelRoundTrip, ReadsExactlyOrFailsHonestly) {
    const Case &c = GetParam();
    dw::test::SymbolSpec spec;
    spec.scan = c.scan;
    spec.printX = spec.printY = c.print;
    spec.chars = c.chars;
    spec.table = c.table;
    spec.length = c.length;
    spec.seed = c.length * 7 + c.chars;
    dw::test::Symbol symbol;
    ASSERT_TRUE(dw::test::MakeSymbol(spec, &symbol));
    const GridParams &g = symbol.params;
    const std::vector<uint8_t> &payload = symbol.payload;

    dw::channel::ChannelOptions o;
    o.severity = c.severity;
    o.printDpi = c.print;
    o.scanDpi = c.scanned ? c.scanned : c.scan;
    o.rotationDegrees = c.rotation;
    o.oneBit = c.oneBit, o.negative = c.negative, o.jpeg = c.jpeg;
    o.seed = c.length;
    dw::channel::ChannelResult scan;
    std::string error;
    ASSERT_TRUE(dw::channel::PrintAndScan(symbol.bitmap->bitmap, o, &scan, &error)) << error;

    std::vector<uint8_t> output(std::max<size_t>(c.length, DW_MIN_OUTPUT), 0xCD);
    ReadParams r = dw::RequestForPage(scan.page, output.data(), uint32_t(output.size()));
    if (c.giveChars) r.charsPerLine = g.charsPerLine;
    if (c.giveResolutions) r.printResolution = c.print, r.scanResolution = c.scan, r.cellTable = int16_t(c.table);
    const int32_t result = ReadDotweave(&r);
    const bool exact = result == DW_OK && r.outputLength == c.length &&
                       std::memcmp(output.data(), payload.data(), c.length) == 0;
    if (result == DW_OK) {
        EXPECT_TRUE(exact) << "success reported with other bytes";
    }
    if (c.mustRead) {
        EXPECT_TRUE(exact) << "result " << result;
    }
    std::printf("  %s: result %d, %s\n", c.name, result, exact ? "read" : "not read");
}

constexpr double kOwn = NAN;
constexpr Severity kMild = Severity::Mild, kMedium = Severity::Medium, kHarsh = Severity::Harsh;

const Case kCases[] = {
    /* name, severity, print, scan, scanned, chars, table, length, rotation, 1-bit, negative, jpeg, chars given, resolutions given, must read */
    {"mild_p600_s300", kMild, 600, 300, 0, 32, 0, 1000, kOwn, false, false, false, false, false, true},
    {"medium_c84_20kB", kMedium, 600, 300, 0, 84, 0, 20000, kOwn, false, false, false, false, false, true},
    {"medium_c84_40kB", kMedium, 600, 300, 0, 84, 0, 40000, kOwn, false, false, false, true, false, true},
    {"medium_p1200_s600", kMedium, 1200, 600, 0, 40, 0, 3000, kOwn, false, false, false, false, false, true},
    {"medium_p300_s300", kMedium, 300, 300, 0, 24, 0, 500, kOwn, false, false, false, false, false, true},
    {"medium_rot3", kMedium, 600, 300, 0, 40, 0, 2000, 3.0, false, false, false, false, false, true},
    {"medium_rotm3", kMedium, 600, 300, 0, 40, 0, 2000, -3.0, false, false, false, false, false, true},
    {"medium_1bit", kMedium, 600, 300, 0, 40, 0, 2000, kOwn, true, false, false, false, false, true},
    {"medium_jpeg", kMedium, 600, 300, 0, 40, 0, 2000, kOwn, false, false, true, false, false, true},
    {"medium_chars_given", kMedium, 600, 300, 0, 40, 0, 2000, kOwn, false, false, false, true, false, true},
    {"medium_resolutions_given", kMedium, 600, 300, 0, 40, 0, 2000, kOwn, false, false, false, false, true, true},
    {"fax_p300_s200_mild", kMild, 300, 204, 200, 32, 0, 700, kOwn, false, false, false, false, false, true},
    {"compact_p600_s400", kMedium, 600, 400, 0, 32, 1, 1200, kOwn, false, false, false, false, false, true},
    /* Cells of many pixels are read at half resolution, cells of 1.5 pixels (whose width the
     * trial reads miss) by whole reads at each width, and resolutions that are not the
     * symbol's design are dropped for a read without them. */
    {"s200_scanned_600", kMedium, 600, 200, 600, 32, 0, 2000, kOwn, false, false, false, false, false, true},
    {"fax_scanned_600_1bit", kMild, 600, 204, 600, 32, 0, 700, kOwn, true, false, false, false, false, true},
    {"s300_scanned_1200", kMild, 600, 300, 1200, 24, 0, 600, kOwn, false, false, false, false, false, true},
    {"cells_of_1_5_pixels_clean", Severity::Clean, 600, 600, 300, 32, 0, 3000, kOwn, false, false, false, false,
     false, true},
    {"compact_s400_scanned_300_design_given", kMild, 600, 400, 300, 24, 1, 1000, kOwn, false, false, false, false,
     true, true},
    {"harsh_level", kHarsh, 600, 300, 0, 40, 0, 2000, 0.0, false, false, false, false, false, true},
    {"harsh_own_rotation", kHarsh, 600, 300, 0, 40, 0, 2000, kOwn, false, false, false, false, false, false},
    {"harsh_1bit_jpeg", kHarsh, 600, 300, 0, 40, 0, 2000, kOwn, true, false, true, false, false, false},
    {"negative", kMild, 600, 300, 0, 40, 0, 2000, kOwn, false, true, false, true, false, true},
    {"negative_no_hints_1bit", kMedium, 600, 300, 0, 32, 0, 1500, kOwn, true, true, false, false, false, true},
    /* At the edge of readability: over a dozen channel seeds each of these fails now and then
     * (fax at medium severity about one in eleven; compact cells of 2.75 pixels and characters
     * of 21 to 22 pixels up to three in eleven), so they may fail but never misread. */
    {"fax_p300_s200", kMedium, 300, 204, 200, 32, 0, 700, kOwn, false, false, false, false, false, false},
    {"compact_p1200_s300_resolutions", kMedium, 1200, 300, 0, 28, 1, 800, kOwn, false, false, false, false, true,
     false},
    {"small_chars_code3", kMedium, 600, 300, 250, 24, 0, 700, kOwn, false, false, false, true, false, false},
    {"small_chars_1bit_code4", kMedium, 600, 300, 260, 24, 0, 700, kOwn, true, false, false, true, false, false},
    /* 1-bit scans of such characters at 270 dpi fail about one symbol in sixteen when the
     * payload changes as well as the channel seed */
    {"small_chars_1bit_code4_s270", kMedium, 600, 300, 270, 24, 0, 700, kOwn, true, false, false, true, false, false},
    {"c4_1B", kMild, 600, 300, 0, 4, 0, 1, kOwn, false, false, false, false, false, false},
};

INSTANTIATE_TEST_SUITE_P(Table, ChannelRoundTrip, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case> &i) { return std::string(i.param.name); });

TEST(ChannelRoundTrip, CrispOneBitScanThatLostTheBorder) {
    /* Half a scan pixel of phase on a sharp 1-bit scan: the 2-dot border falls as grey on two
     * pixels and thresholds away, and the frame locator frames the texture a few cells in. */
    dw::test::SymbolSpec spec;
    spec.chars = 12;
    spec.length = 200;
    spec.level = 20;
    spec.seed = 13;
    dw::test::Symbol symbol;
    ASSERT_TRUE(dw::test::MakeSymbol(spec, &symbol));
    for (const double margin : {0.751667, 0.7525}) {
        dw::channel::ChannelOptions o;
        o.severity = Severity::Clean;
        o.rotationDegrees = 0;
        o.marginInches = margin;
        o.oneBit = true;
        o.seed = 13101;
        dw::channel::ChannelResult scan;
        std::string error;
        ASSERT_TRUE(dw::channel::PrintAndScan(symbol.bitmap->bitmap, o, &scan, &error)) << error;
        std::vector<uint8_t> output(DW_MIN_OUTPUT, 0);
        ReadParams r = dw::RequestForPage(scan.page, output.data(), uint32_t(output.size()));
        ASSERT_EQ(ReadDotweave(&r), DW_OK) << "margin " << margin;
        EXPECT_EQ(uint32_t{r.outputLength}, symbol.payload.size());
        EXPECT_EQ(std::memcmp(output.data(), symbol.payload.data(), symbol.payload.size()), 0);
    }
}

} // namespace
