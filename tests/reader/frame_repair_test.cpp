/* The frames the later reads try: two candidates joined across a band, and a candidate
 * moved onto the outer edge of the texture. */
#include "reader/joined_frame.h"
#include "reader/texture_fit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace {

// Here the corners run clockwise from the top left: x2, y2 is the bottom right and x3, y3 the
// bottom left.
FrameCorners Box(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return FrameCorners{left, top, right, top, right, bottom, left, bottom, 120, 0};
}

// The joined frame takes its outer corners from each part as they are, not a bounding box: top
// corners from the upper part, bottom corners 498 and 102 from the lower. The upper or left part
// must come first. For the refusals, a twentieth of a 400-pixel width is 20, while the left edges
// lie 30 apart and the overlap is 50.
TEST(JoinedFrame, PartsThatLineUp) {
    struct Case {
        const char *what;
        FrameCorners a, b;
        bool joined;
        FrameCorners want;
    } cases[] = {
        {"above and below a band", Box(100, 100, 500, 240), Box(102, 262, 498, 500), true,
         FrameCorners{100, 100, 500, 100, 498, 500, 102, 500, 120, 0}},
        {"left and right of a band", Box(100, 100, 240, 500), Box(262, 98, 500, 502), true,
         FrameCorners{100, 100, 500, 98, 500, 502, 100, 500, 120, 0}},
        {"below is not above", Box(102, 262, 498, 500), Box(100, 100, 500, 240), false, {}},
        {"edges out of line by more than a twentieth", Box(100, 100, 500, 240), Box(130, 262, 500, 500), false, {}},
        {"overlapping by more than a twentieth", Box(100, 100, 500, 300), Box(100, 250, 500, 500), false, {}},
        {"an empty candidate", Box(100, 100, 100, 240), Box(100, 262, 500, 500), false, {}},
    };
    for (const Case &c : cases) {
        FrameCorners joined{};
        ASSERT_EQ(dw::JoinedFrame(c.a, c.b, &joined), c.joined) << c.what;
        // A refused pair has no frame to check; its `want` is only a placeholder.
        if (!c.joined) continue;
        const int32_t got[8] = {joined.x0, joined.y0, joined.x1, joined.y1,
                                joined.x2, joined.y2, joined.x3, joined.y3};
        const int32_t want[8] = {c.want.x0, c.want.y0, c.want.x1, c.want.y1,
                                 c.want.x2, c.want.y2, c.want.x3, c.want.y3};
        for (int i = 0; i < 8; ++i) EXPECT_EQ(got[i], want[i]) << c.what << ", coordinate " << i;
    }
}

/* A white 8-bit page with a block of random dark and light 3-pixel cells from (60, 50) to
 * (359, 208), both inclusive. */
struct TexturedPage {
    static constexpr uint32_t kWidth = 420, kHeight = 260;
    std::vector<uint8_t> pixels = std::vector<uint8_t>(kWidth * kHeight, 235);
    // The view points into `pixels`, so `pixels` must be declared first, and a copied TexturedPage
    // would still view the original's buffer. Tests may overwrite the pixels in place but must not
    // resize them.
    dw::PageView view{pixels.data(), kWidth, kWidth, kHeight, 8};
    // The fixed seed draws the same cells on every run. The last row of cells starts at 206 and
    // the last column at 357, which puts the inclusive edges at 208 and 359.
    TexturedPage() {
        std::mt19937 random(7);
        for (uint32_t y = 50; y < 208; y += 3)
            for (uint32_t x = 60; x < 360; x += 3)
                if (random() & 1)
                    for (uint32_t j = 0; j < 3; ++j)
                        for (uint32_t i = 0; i < 3; ++i) pixels[(y + j) * kWidth + x + i] = 30;
        /* the border on the left and top edges, as the writer draws it */
        for (uint32_t y = 50; y <= 208; ++y) pixels[y * kWidth + 60] = 30;
        // The right and bottom edges get no such line, so there a fit has only the broken outline
        // of the cells to go by.
        for (uint32_t x = 60; x < 360; ++x) pixels[50 * kWidth + x] = 30;
    }
};

// One pixel of slack either way lets an edge count as the last textured pixel or the one after it,
// as 208 and 209 do below.
void ExpectCorners(const FrameCorners &f, const int32_t (&want)[8], const char *what) {
    const int32_t got[8] = {f.x0, f.y0, f.x1, f.y1, f.x2, f.y2, f.x3, f.y3};
    for (int i = 0; i < 8; ++i)
        EXPECT_LE(std::abs(got[i] - want[i]), 1) << what << ", coordinate " << i << ": " << got[i];
}

TEST(FitToTexture, EdgesComeOntoTheTexture) {
    const TexturedPage page;
    const int32_t texture[8] = {60, 50, 359, 50, 359, 208, 60, 208};
    const struct {
        const char *what;
        FrameCorners frame;
    } cases[] = {
        {"already on it", FrameCorners{60, 50, 359, 50, 359, 209, 60, 209, 120, 0}},
        {"inside by 9 pixels", FrameCorners{69, 59, 350, 59, 350, 200, 69, 200, 120, 0}},
        {"outside by 6 pixels", FrameCorners{54, 44, 365, 44, 365, 215, 54, 215, 120, 0}},
        {"inside and leaning", FrameCorners{72, 58, 352, 63, 349, 199, 66, 201, 120, 0}},
    };
    for (const auto &c : cases) {
        // The second fit starts from the result of the first, so a frame that leans and is up to
        // 12 pixels out gets two steps, and one already in place must not drift away.
        FrameCorners fitted = dw::FitToTexture(page.view, dw::FitToTexture(page.view, c.frame));
        ExpectCorners(fitted, texture, c.what);
    }
}

TEST(FitToTexture, AnEdgeWithoutTextureInReachStays) {
    TexturedPage page;
    /* a blank page: nothing to fit to */
    std::fill(page.pixels.begin(), page.pixels.end(), 235);
    // The same frame as "inside by 9 pixels" above, which does move when there is texture; only
    // the blank page makes the difference.
    const FrameCorners frame{69, 59, 350, 59, 350, 200, 69, 200, 120, 0};
    const int32_t same[8] = {69, 59, 350, 59, 350, 200, 69, 200};
    ExpectCorners(dw::FitToTexture(page.view, frame), same, "blank page");
}

// The band also cuts the left border line, so nothing joins the two parts. From below, the top
// edge has to pass the texture left in rows 140 to 149, cross the band and stop at row 50. The
// whole symbol must stay as it is and not grow into the white margin.
TEST(ExtendAcrossGaps, AFrameEndingAtABandGrowsOverTheRest) {
    TexturedPage page;
    /* a white band across rows 120 to 139: 20 rows, under 12 % of the frame's 300-pixel width */
    std::fill(page.pixels.begin() + 120 * TexturedPage::kWidth, page.pixels.begin() + 140 * TexturedPage::kWidth,
              235);
    const int32_t texture[8] = {60, 50, 359, 50, 359, 208, 60, 208};
    const struct {
        const char *what;
        FrameCorners frame;
    } cases[] = {
        {"the part above the band", FrameCorners{60, 50, 359, 50, 359, 119, 60, 119, 120, 0}},
        {"the part below the band, its top inside the texture",
         FrameCorners{60, 150, 359, 150, 359, 208, 60, 208, 120, 0}},
        {"the whole symbol already", FrameCorners{60, 50, 359, 50, 359, 208, 60, 208, 120, 0}},
    };
    // One call must do the whole way, and the edges that were already right must stay within a
    // pixel.
    for (const auto &c : cases) ExpectCorners(dw::ExtendAcrossGaps(page.view, c.frame), texture, c.what);
}

} // namespace
