/* Pages as scanners and printers deliver them: put on the glass another way up, in light or
 * grey ink, scanned dark, under a gradient of light or a shadow, printed with thin toner. Each reads byte for byte
 * without hints through the public library. */
#include "channel/channel.h"
#include "dotweave/reader.h"
#include "support/page_request.h"
#include "tests/support/test_symbol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace {

using Distort = std::function<void(dw::PageImage &)>;

uint8_t &At(dw::PageImage &p, int32_t x, int32_t y) {
    return p.pixels[size_t(y) * size_t(p.bytesPerLine) + size_t(x)];
}

/* A quarter turn counter-clockwise. */
void Turn(dw::PageImage &p) {
    dw::PageImage turned = dw::BlankPage(p.height, p.width, 8);
    for (int32_t y = 0; y < p.height; ++y)
        for (int32_t x = 0; x < p.width; ++x) At(turned, y, p.width - 1 - x) = At(p, x, y);
    p = std::move(turned);
}

void Turns(dw::PageImage &p, int n) {
    for (int i = 0; i < n; ++i) Turn(p);
}

void Mirror(dw::PageImage &p) {
    for (int32_t y = 0; y < p.height; ++y) std::reverse(&At(p, 0, y), &At(p, 0, y) + p.width);
}

/* The channel's ink and paper (medium: 40 and 225) moved to the given levels. */
Distort Levels(int ink, int paper) {
    return [=](dw::PageImage &p) {
        for (uint8_t &v : p.pixels) v = uint8_t(std::clamp(ink + (int(v) - 40) * (paper - ink) / 185, 0, 255));
    };
}

Distort Light(const std::function<double(double, double)> &share) {
    return [=](dw::PageImage &p) {
        for (int32_t y = 0; y < p.height; ++y)
            for (int32_t x = 0; x < p.width; ++x)
                At(p, x, y) = uint8_t(std::lround(At(p, x, y) * share(double(x) / p.width, double(y) / p.height)));
    };
}

/* Toner so thin that black loses `dots` printer dots at its right and bottom edges. */
void Thin(dw::OwnedBitmap &b, int dots) {
    const MonoBitmap &m = b.bitmap;
    std::vector<uint8_t> thinned = b.pixels;
    for (int32_t y = 0; y < m.height; ++y)
        for (int32_t x = 0; x < m.width; ++x) {
            bool edge = false;
            for (int k = 1; k <= dots; ++k)
                edge = edge || x + k >= m.width || y + k >= m.height || b.White(x + k, y) || b.White(x, y + k);
            if (!b.White(x, y) && edge)
                thinned[size_t(y) * size_t(m.bytesPerLine) + size_t(x / 8)] |= uint8_t(0x80u >> (x % 8));
        }
    b.pixels = thinned;
    b.bitmap.bits = b.pixels.data();
}

struct Case {
    const char *name;
    double rotation; /* in the scan, before the distortion */
    Distort distort;
    int thinnedDots = 0;
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

class PagesAsTheyCome : public testing::TestWithParam<Case> {};

TEST_P(PagesAsTheyCome, ReadExactly) {
    const Case &c = GetParam();
    dw::test::SymbolSpec spec;
    /* near square: a symbol three times as wide as high reads turned by 15 degrees, not 20 */
    spec.chars = 12;
    spec.length = 800;
    spec.level = 20;
    spec.seed = 41;
    dw::test::Symbol symbol;
    ASSERT_TRUE(dw::test::MakeSymbol(spec, &symbol));
    Thin(*symbol.bitmap, c.thinnedDots);
    dw::channel::ChannelOptions o;
    o.severity = dw::channel::Severity::Medium;
    o.rotationDegrees = c.rotation;
    o.seed = 41;
    dw::channel::ChannelResult scan;
    std::string error;
    ASSERT_TRUE(dw::channel::PrintAndScan(symbol.bitmap->bitmap, o, &scan, &error)) << error;
    c.distort(scan.page);

    std::vector<uint8_t> output(DW_MIN_OUTPUT, 0);
    ReadParams r = dw::RequestForPage(scan.page, output.data(), uint32_t(output.size()));
    ASSERT_EQ(ReadDotweave(&r), DW_OK);
    ASSERT_EQ(uint32_t{r.outputLength}, symbol.payload.size());
    EXPECT_EQ(std::memcmp(output.data(), symbol.payload.data(), symbol.payload.size()), 0);
}

const Case kCases[] = {
    {"turned_90", 1.2, [](dw::PageImage &p) { Turns(p, 1); }},
    {"turned_180", -1.2, [](dw::PageImage &p) { Turns(p, 2); }},
    {"turned_270", 1.2, [](dw::PageImage &p) { Turns(p, 3); }},
    {"mirrored", 1.2, Mirror},
    {"mirrored_and_turned_90", -1.2, [](dw::PageImage &p) { Mirror(p), Turns(p, 1); }},
    {"turned_50_degrees", -40, [](dw::PageImage &p) { Turns(p, 1); }},
    {"grey_ink_160_on_paper_245", 1.2, Levels(160, 245)},
    {"dark_scan_30_to_130", 1.2, Levels(30, 130)},
    {"light_falling_to_a_quarter", 1.2, Light([](double x, double) { return 1 - 0.75 * x; })},
    {"shadow_band_of_depth_0_6", 1.2, Light([](double x, double) { return std::fabs(x - 0.5) < 0.12 ? 0.4 : 1.0; })},
    {"toner_thinned_by_two_dots", 1.2, [](dw::PageImage &) {}, 2},
};

INSTANTIATE_TEST_SUITE_P(Table, PagesAsTheyCome, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case> &i) { return std::string(i.param.name); });

} // namespace
