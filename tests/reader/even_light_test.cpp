/* Evening out the light of a page: ink and paper apart around grey 128 wherever they lie,
 * bare paper white, and nothing made of a page that holds no ink. */
#include "reader/even_light.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

constexpr uint32_t kW = 240, kH = 120, kCell = 3;
constexpr int kInk = 40, kPaper = 225;

/* Cells of 3 pixels, ink or paper by a hash of their place, left of `textureEnd`; bare paper
 * after it; every pixel times the light at its place. */
std::vector<uint8_t> Page(uint32_t textureEnd, const std::function<double(uint32_t, uint32_t)> &light) {
    std::vector<uint8_t> page(size_t{kW} * kH);
    for (uint32_t y = 0; y < kH; ++y)
        for (uint32_t x = 0; x < kW; ++x) {
            const uint32_t cell = (x / kCell) * 7919u + (y / kCell) * 104729u;
            const bool ink = x < textureEnd && ((cell * 2654435761u) >> 13) % 2 == 1;
            page[size_t{y} * kW + x] = uint8_t(std::lround((ink ? kInk : kPaper) * light(x, y)));
        }
    return page;
}

bool InkCell(uint32_t x, uint32_t y) {
    const uint32_t cell = (x / kCell) * 7919u + (y / kCell) * 104729u;
    return ((cell * 2654435761u) >> 13) % 2 == 1;
}

TEST(EvenOutLight, InkAndPaperLieApartAcrossAGradientAndAShadow) {
    const struct {
        const char *name;
        std::function<double(uint32_t, uint32_t)> light;
    } cases[] = {
        {"even", [](uint32_t, uint32_t) { return 1.0; }},
        {"gradient to a fifth", [](uint32_t x, uint32_t) { return 1.0 - 0.8 * x / (kW - 1); }},
        {"shadow band of depth 0.75", [](uint32_t x, uint32_t) { return x >= 80 && x < 160 ? 0.25 : 1.0; }},
        {"dark scan", [](uint32_t, uint32_t) { return 0.45; }},
    };
    for (const auto &c : cases) {
        const std::vector<uint8_t> page = Page(kW, c.light);
        dw::OwnedImage evened;
        ASSERT_EQ(dw::EvenOutLight(dw::PageView{page.data(), kW, kW, kH, 8}, &evened), 1) << c.name;
        /* the centre pixel of every cell well inside the page; the levels follow a hard shadow
         * edge within two blocks */
        for (uint32_t y = 10; y + 10 < kH; y += kCell)
            for (uint32_t x = 10; x + 10 < kW; x += kCell) {
                const uint32_t cx = x / kCell * kCell + 1, cy = y / kCell * kCell + 1;
                if (c.name[0] == 's' && (std::abs(int(cx) - 80) < 16 || std::abs(int(cx) - 160) < 16)) continue;
                const int v = evened.pixels[size_t{cy} * kW + cx];
                if (InkCell(cx, cy))
                    ASSERT_LT(v, 64) << c.name << " at " << cx << "," << cy;
                else
                    ASSERT_GT(v, 192) << c.name << " at " << cx << "," << cy;
            }
    }
}

TEST(EvenOutLight, BarePaperBesideTheInkStaysWhite) {
    const std::vector<uint8_t> page = Page(kW / 2, [](uint32_t, uint32_t) { return 1.0; });
    dw::OwnedImage evened;
    ASSERT_EQ(dw::EvenOutLight(dw::PageView{page.data(), kW, kW, kH, 8}, &evened), 1);
    for (uint32_t y = 0; y < kH; ++y)
        for (uint32_t x = kW / 2 + 8; x < kW; ++x) ASSERT_GE(evened.pixels[size_t{y} * kW + x], 250) << x << "," << y;
}

TEST(EvenOutLight, ScanNoiseOnBarePaperIsNotTakenForInk) {
    /* a harsh scanner's noise (about 14 levels) over everything: the bare half must not
     * become speckle, which the frame locator would take for a symbol's texture */
    std::vector<uint8_t> page = Page(kW / 2, [](uint32_t, uint32_t) { return 1.0; });
    uint32_t state = 12345;
    for (uint8_t &v : page) {
        int noise = 0;
        for (int k = 0; k < 4; ++k) noise += int((state = state * 1664525u + 1013904223u) >> 24) - 128;
        v = uint8_t(std::clamp(int(v) * 205 / 225 + noise * 14 / 148, 0, 255));
    }
    dw::OwnedImage evened;
    ASSERT_EQ(dw::EvenOutLight(dw::PageView{page.data(), kW, kW, kH, 8}, &evened), 1);
    size_t dark = 0, bare = 0;
    for (uint32_t y = 0; y < kH; ++y)
        for (uint32_t x = kW / 2 + 8; x < kW; ++x, ++bare) dark += evened.pixels[size_t{y} * kW + x] < 128;
    EXPECT_LT(dark * 200, bare) << dark << " of " << bare << " bare pixels turned dark";
}

TEST(EvenOutLight, NothingIsMadeOfAPageWithoutInkOrOfOneBit) {
    /* a smooth shading from paper to dark holds no ink, however far it falls */
    std::vector<uint8_t> shading(size_t{kW} * kH);
    for (uint32_t y = 0; y < kH; ++y)
        for (uint32_t x = 0; x < kW; ++x) shading[size_t{y} * kW + x] = uint8_t(225 - 200 * x / (kW - 1));
    dw::OwnedImage evened;
    EXPECT_EQ(dw::EvenOutLight(dw::PageView{shading.data(), kW, kW, kH, 8}, &evened), -1);
    const std::vector<uint8_t> mono(size_t{kW / 8} * kH, 0x55);
    EXPECT_EQ(dw::EvenOutLight(dw::PageView{mono.data(), kW / 8, kW, kH, 1}, &evened), -1);
}

} // namespace
