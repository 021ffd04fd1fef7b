/* Writer -> page -> reader round trips over a table of geometries, compared byte for byte.
 * The frame comes from the placement, so these exercise everything after frame location. */
#include "reader/reader_call.h"
#include "reader/test_page.h"
#include "support/page_request.h"

#include <gtest/gtest.h>

namespace {

using dw::test::FakeLocator;

struct Case {
    const char *name;
    dw::test::SymbolSpec symbol;
    dw::test::PageSpec page;
    bool giveChars = true; /* else found from the resolutions or by the width search */
    bool giveResolutions = false;
    bool memoryShort = false; /* the probe fails: no enlarged copy */
    int expectCode = 0;       /* the normalisation the reader should choose */
};

/* What the reader decides for characters of p pixels (the probe succeeding or not). */
int ExpectedCode(int32_t p, bool oneBit, bool memoryShort) {
    if (p >= 24) return dw::kAsIs;
    if (oneBit) return memoryShort ? dw::kAsIs : dw::kMonoThreeHalves;
    if (memoryShort) return dw::kVirtual;
    return p <= 20 ? dw::kGreyThreeHalves : dw::kGreyFiveFourths;
}

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

class ReaderRoundTrip : public testing::TestWithParam<Case> {};

TEST_P(ReaderRoundTrip, PayloadComesBackExactly) {
    const Case &c = GetParam();
    dw::test::Symbol symbol;
    ASSERT_TRUE(dw::test::MakeSymbol(c.symbol, &symbol));
    dw::test::Page page = dw::test::RenderPage(symbol.bitmap->bitmap, symbol.dX, symbol.dY, c.page);
    const int32_t p = (page.frame.tr.x - page.frame.tl.x) / symbol.params.charsPerLine;
    const int code = ExpectedCode(p, c.page.oneBit, c.memoryShort);
    ASSERT_EQ(code, c.expectCode) << "the case does not test what it says";
    FakeLocator::candidates = {dw::test::ToCandidate(page.frame)};
    FakeLocator::rounds.clear();
    if (code >= dw::kGreyFiveFourths)
        FakeLocator::rounds = {FakeLocator::candidates,
                               {dw::test::ToCandidate(
                                   dw::test::EnlargedFrame(page.frame, code, page.width, page.height))}};
    FakeLocator::result = 1;

    /* Characters to be enlarged are read first in enlarged coordinates on
     * the frame found (one locator call); the enlarged copy, located again, must read too. */
    for (const bool quick : {true, false}) {
        FakeLocator::calls = 0;
        std::vector<uint8_t> output(std::max<size_t>(symbol.payload.size(), DW_MIN_OUTPUT));
        ReadParams request = dw::RequestForPage(page, output.data(), uint32_t(output.size()));
        if (c.giveChars) request.charsPerLine = symbol.params.charsPerLine;
        if (c.giveResolutions) {
            request.printResolution = c.symbol.printX;
            request.scanResolution = c.symbol.scan;
            request.cellTable = int16_t(c.symbol.table);
        }
        dw::ReaderServices services;
        services.locate = FakeLocator::Locate;
        services.probe = c.memoryShort ? dw::test::ProbeFails : dw::test::ProbeSucceeds;
        services.sampleAsEnlargedFirst = quick;
        ASSERT_EQ(dw::ReadSymbol(&request, services), DW_OK) << (quick ? "quick" : "enlarged copy");
        EXPECT_EQ(uint16_t{request.charsPerLine}, symbol.params.charsPerLine);
        ASSERT_EQ(uint32_t{request.outputLength}, symbol.payload.size());
        output.resize(request.outputLength);
        EXPECT_EQ(output, symbol.payload);
        EXPECT_EQ(static_cast<const uint8_t *>(request.image), page.pixels.data());
        const bool sampledAsEnlarged = quick && code >= dw::kGreyFiveFourths;
        EXPECT_EQ(FakeLocator::calls, code >= dw::kGreyFiveFourths && !sampledAsEnlarged ? 2 : 1)
            << (quick ? "quick" : "enlarged copy");
    }
}

dw::test::SymbolSpec Spec(uint16_t scan, uint16_t print, uint16_t chars, uint32_t length, uint16_t table = 0) {
    dw::test::SymbolSpec s;
    s.scan = scan, s.printX = s.printY = print, s.chars = chars, s.length = length, s.table = table;
    s.seed = length + chars;
    return s;
}

dw::test::PageSpec Scale(double scale, double degrees = 0, bool oneBit = false, bool negative = false) {
    dw::test::PageSpec p;
    p.scale = scale, p.rotationDegrees = degrees, p.oneBit = oneBit, p.negative = negative;
    return p;
}

/* Ink and paper against the frame's threshold of 128: a sample is light only when greater. */
dw::test::PageSpec Tones(uint8_t ink, uint8_t paper) {
    dw::test::PageSpec p = Scale(0.5);
    p.ink = ink, p.paper = paper;
    return p;
}

dw::test::SymbolSpec Fax(uint16_t print, uint32_t length) {
    dw::test::SymbolSpec s = Spec(204, print, 0, length);
    s.height = 150;
    return s;
}

constexpr bool kSearch = false, kGiven = true;

const Case kCases[] = {
    /* name, symbol, page, chars given, resolutions given, memory short, code */
    {"p600_s300_c32_100B", Spec(300, 600, 32, 100), Scale(0.5), kGiven, false, false, 0},
    {"p600_s300_c4_1B", Spec(300, 600, 4, 1), Scale(0.5), kGiven, false, false, 0},
    {"p600_s300_c84_20kB", Spec(300, 600, 84, 20000), Scale(0.5), kGiven, false, false, 0},
    {"p600_s300_c64_60kB", Spec(300, 600, 64, 60000), Scale(0.5), kGiven, false, false, 0},
    {"p1200_s600_c40_3kB", Spec(600, 1200, 40, 3000), Scale(0.5), kGiven, false, false, 0},
    {"p300_s300_c24_500B", Spec(300, 300, 24, 500), Scale(1.0), kGiven, false, false, 0},
    {"fax_p300_s200", Fax(300, 700), Scale(2.0 / 3), kGiven, false, false, 0},
    {"rot2", Spec(300, 600, 40, 2000), Scale(0.5, 2.0), kGiven, false, false, 0},
    {"rotm3", Spec(300, 600, 40, 2000), Scale(0.5, -3.0, false), kGiven, false, false, 2},
    {"rot3_1bit", Spec(300, 600, 40, 2000), Scale(0.5, 3.0, true), kGiven, false, false, 4},
    {"negative", Spec(300, 600, 28, 900), Scale(0.5, 0, false, true), kGiven, false, false, 0},
    {"negative_1bit", Spec(300, 600, 28, 900), Scale(0.5, 0, true, true), kGiven, false, false, 0},
    {"width_search", Spec(300, 600, 36, 1500), Scale(0.5, 1.0), kSearch, false, false, 0},
    {"width_from_resolutions", Spec(300, 600, 48, 1500), Scale(0.5), kSearch, true, false, 0},
    {"compact_p600_s400_code2", Spec(400, 600, 32, 1200, 1), Scale(400.0 / 600), kGiven, false, false, 2},
    {"compact_p1200_s300_resolutions", Spec(300, 1200, 28, 800, 1), Scale(0.25), kSearch, true, false, 2},
    {"small_chars_code3", Spec(300, 600, 24, 700), Scale(250.0 / 600, 1.0), kGiven, false, false, 3},
    {"small_chars_virtual", Spec(300, 600, 24, 700), Scale(250.0 / 600), kGiven, false, true, 1},
    {"small_chars_1bit_code4", Spec(300, 600, 24, 700), Scale(260.0 / 600, 0, true), kGiven, false, false, 4},
    {"ink_at_the_threshold", Spec(300, 600, 32, 500), Tones(128, 255), kGiven, false, false, 0},
    {"paper_one_above_the_threshold", Spec(300, 600, 32, 500), Tones(0, 129), kGiven, false, false, 0},
    {"width_search_c4", Spec(300, 600, 4, 1), Scale(0.5), kSearch, false, false, 0}, /* tries 4 and 8 */
    /* cells of 13 pixels: a unit 105 pixels wide, past the skew table's 100 entries */
    {"unit_over_100_pixels", Spec(300, 600, 12, 30), Scale(2.2, 1.0), kGiven, false, false, 0},
};

INSTANTIATE_TEST_SUITE_P(Geometries, ReaderRoundTrip, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case> &i) {
                             std::string n = i.param.name;
                             std::replace(n.begin(), n.end(), '-', 'm');
                             return n;
                         });

/* The payload may exceed the 65,280 bytes every caller provides: the caller says how much
 * room it has, and a payload that does not fit is refused without writing anything. */
TEST(ReaderOutput, CapacityBoundsThePayload) {
    dw::test::Symbol symbol;
    ASSERT_TRUE(dw::test::MakeSymbol(Spec(300, 600, 84, 70000), &symbol));
    dw::test::Page page = dw::test::RenderPage(symbol.bitmap->bitmap, symbol.dX, symbol.dY, Scale(0.5));
    FakeLocator::candidates = {dw::test::ToCandidate(page.frame)};
    FakeLocator::rounds.clear();
    FakeLocator::result = 1;
    dw::ReaderServices services;
    services.locate = FakeLocator::Locate;

    std::vector<uint8_t> output(70000, 0xCD);
    ReadParams request = dw::RequestForPage(page, output.data(), uint32_t(output.size()));
    request.charsPerLine = 84;
    request.outputCapacity = 0; /* the old contract: 65,280 bytes */
    request.outputLength = 12345;
    EXPECT_EQ(dw::ReadSymbol(&request, services), DW_ERR_BAD_REQUEST);
    EXPECT_EQ(uint32_t{request.outputLength}, 12345u);
    EXPECT_EQ(output, std::vector<uint8_t>(70000, 0xCD));

    request = dw::RequestForPage(page, output.data(), uint32_t(output.size()));
    request.charsPerLine = 84;
    ASSERT_EQ(uint32_t{request.outputCapacity}, 70000u);
    ASSERT_EQ(dw::ReadSymbol(&request, services), DW_OK);
    EXPECT_EQ(output, symbol.payload);
}

} // namespace
