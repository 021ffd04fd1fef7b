/* The enlargements of normalisation: pixel patterns, emitted counts, gain, and the crop. */
#include "reader/normalise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

/* A 1-bit image whose pixel x of every row is bit `pattern(x)`. */
std::vector<uint8_t> MonoRows(uint32_t width, uint32_t height, uint32_t stride) {
    // A pixel is set when (7 x + 3 r) mod 5 is below 2: row 0 starts 10010, row 1 01001. Each row
    // is the one above moved right by one pixel, so a wrong row shows as well as a wrong column.
    std::vector<uint8_t> pixels(size_t{stride} * height, 0);
    for (uint32_t r = 0; r < height; ++r)
        for (uint32_t x = 0; x < width; ++x)
            if ((x * 7 + r * 3) % 5 < 2) pixels[r * stride + x / 8] |= uint8_t(0x80 >> (x % 8));
    return pixels;
}

bool Bit(const uint8_t *row, uint32_t x) { return (row[x / 8] >> (7 - x % 8)) & 1; }

/* Output pixel x shows input pixel (x / 3) * 2 + (1 if x mod 3 > 0). */
uint32_t Source(uint32_t x) { return x / 3 * 2 + (x % 3 > 0); }

TEST(EnlargeMono, RepeatsEveryOddPixelAndRow) {
    /* an odd height ends on a row shown once, an even one on a row shown twice */
    for (const uint32_t height : {7u, 8u}) {
        // Seven rows give 10, and output row 9 shows input row 6 once; eight give 12, and rows 10
        // and 11 both show row 7.
        const uint32_t width = 16, stride = 2, outHeight = height * 3 / 2;
        std::vector<uint8_t> in = MonoRows(width, height, stride);
        dw::OwnedImage out;
        ASSERT_EQ(dw::EnlargeMono(dw::PageView{in.data(), stride, width, height, 1}, &out), 1);
        EXPECT_EQ(out.view.width, 24u);
        EXPECT_EQ(out.view.height, outHeight);
        EXPECT_EQ(out.view.bytesPerLine, 4u);
        for (uint32_t y = 0; y < outHeight; ++y)
            for (uint32_t x = 0; x < 24; ++x)
                ASSERT_EQ(Bit(&out.pixels[y * 4], x), Bit(&in[Source(y) * stride], Source(x)))
                    << "height " << height << ": " << x << "," << y;
    }
}

TEST(EnlargeMono, IncompleteLastByteKeepsTheFill) {
    // Ten pixels become 10 * 3 / 2 = 15. The first eight complete a byte and are stored; the other
    // seven never complete one.
    const uint32_t width = 10, height = 2, stride = 2;
    std::vector<uint8_t> in(size_t{stride} * height, 0); /* all ink */
    dw::OwnedImage out;
    ASSERT_EQ(dw::EnlargeMono(dw::PageView{in.data(), stride, width, height, 1}, &out), 1);
    EXPECT_EQ(out.view.width, 15u);
    EXPECT_EQ(out.pixels[0], 0x00);
    EXPECT_EQ(out.pixels[1], 0xFF); /* emitted pixels 8 to 14 were never stored */
}

TEST(EnlargeMono, AbsentInput) {
    dw::OwnedImage out;
    EXPECT_EQ(dw::EnlargeMono(dw::PageView{nullptr, 2, 16, 2, 1}, &out), -1);
}

struct EmitCase {
    int ratio;
    int64_t left, columns;
    uint32_t width;
};

TEST(EnlargeGrey, EmittedWidths) {
    std::vector<uint8_t> in(64 * 4, 100);
    const dw::PageView view{in.data(), 64, 64, 4, 8};
    // At ratio 3 an even source column emits two pixels and an odd one emits one, counted from the
    // page's edge and not the crop's. Columns 2 to 6 emit 2 + 1 + 2 + 1 + 2 = 8, but the row holds
    // 5 * 3 / 2 = 7 and the last is dropped; columns 3 to 7 emit exactly 7.
    const EmitCase cases[] = {{3, 2, 4, 6}, {5, 2, 8, 10}, {3, 2, 5, 7}, {3, 3, 5, 7}, {5, 0, 9, 11}};
    for (const EmitCase &c : cases) {
        dw::OwnedImage out;
        ASSERT_EQ(dw::EnlargeGreyRows(view, dw::CropRegion{0, c.left, 4, c.left + c.columns}, c.ratio, &out), 1);
        EXPECT_EQ(out.view.width, c.width);
        EXPECT_EQ(out.view.height, 4u);
        EXPECT_EQ(out.view.bytesPerLine % 4, 0u);
        /* the buffer holds what the pass needs and no pixel went past its row */
        EXPECT_GE(out.pixels.size(), size_t{out.view.bytesPerLine} * out.view.height);
    }
}

TEST(EnlargeGrey, OtherDepthDoesNothing) {
    std::vector<uint8_t> in(64, 100);
    dw::OwnedImage out;
    EXPECT_EQ(dw::EnlargeGreyRows(dw::PageView{in.data(), 8, 64, 8, 1}, dw::CropRegion{0, 0, 8, 64}, 3, &out), 0);
    EXPECT_EQ(dw::EnlargeGreyColumns(dw::PageView{in.data(), 8, 64, 8, 1}, 3, &out), 0);
    EXPECT_EQ(dw::EnlargeGreyColumns(dw::PageView{nullptr, 8, 8, 8, 8}, 3, &out), -1);
}

TEST(EnlargeGrey, UnitGainOnceTheHistoryIsFull) {
    for (int code : {dw::kGreyThreeHalves, dw::kGreyFiveFourths}) {
        std::vector<uint8_t> in(100 * 100, 100);
        const dw::PageView view{in.data(), 100, 100, 100, 8};
        const ReadFrame frame{{30, 30}, {70, 30}, {30, 70}, {70, 70}, 128};
        dw::OwnedImage out;
        ASSERT_EQ(dw::Normalise(code, view, frame, &out), 1);
        // The crop leaves 18 pixels on each side of the frame: 12 to 88 makes 76, enlarged to 114
        // or 95.
        const uint32_t crop = 40 + 36;
        EXPECT_EQ(out.view.width, code == dw::kGreyThreeHalves ? crop * 3 / 2 : crop * 5 / 4);
        EXPECT_EQ(out.view.height, out.view.width);
        /* the first pixels see the zero history; truncation in the two passes costs a few levels */
        EXPECT_LT(out.pixels[0], 50);
        // With ratio 3 weights that add up to 21778, one pass turns 100 into (100 * 21778 + 1024)
        // >> 15 = 66, times 3 / 2 = 99; the second turns 99 into 97. The tolerance of 4 covers
        // this.
        for (uint32_t y = 20; y < out.view.height; y += 7)
            for (uint32_t x = 20; x < out.view.width; x += 5)
                EXPECT_NEAR(out.pixels[y * out.view.bytesPerLine + x], 100, 4) << code << ": " << x << "," << y;
    }
}

TEST(CropAround, ClipsAtTheBordersAndKeepsRotatedCorners) {
    const ReadFrame near{{10, 5}, {200, 8}, {12, 150}, {202, 152}, 128};
    // A margin of 18 surrounds the outermost corners and is cut at the page: 5 - 18 gives 0, and
    // 202 + 18 = 220 is held to 210.
    dw::CropRegion c = dw::CropAround(near, 210, 160);
    EXPECT_EQ(c.top, 0);
    EXPECT_EQ(c.left, 0);
    EXPECT_EQ(c.bottom, 160); /* 152 + 18 past the image */
    EXPECT_EQ(c.right, 210);
    const ReadFrame inside{{40, 30}, {200, 38}, {32, 150}, {192, 158}, 128};
    c = dw::CropAround(inside, 1000, 1000);
    // The frame is slightly turned, so each side follows the corner furthest out: top is 30 - 18 =
    // 12 from the top left corner, left is 32 - 18 = 14 from the bottom left one.
    EXPECT_EQ(c.top, 12);
    EXPECT_EQ(c.left, 14);
    EXPECT_EQ(c.bottom, 176); /* the lower bottom corner */
    EXPECT_EQ(c.right, 218);  /* the further right corner */
    EXPECT_EQ(dw::CropArea(inside), (176 - 12) * (218 - 14));
    /* 19 - 18 = 1 stays, 18 - 18 = 0 is below 1 */
    EXPECT_EQ(dw::CropAround(ReadFrame{{19, 19}, {100, 19}, {19, 80}, {100, 80}, 0}, 500, 500).top, 1);
    EXPECT_EQ(dw::CropAround(ReadFrame{{18, 18}, {100, 18}, {18, 80}, {100, 80}, 0}, 500, 500).left, 0);
}

} // namespace

namespace {

/* The enlargement as the filter is described, one sample pushed at a time through a nine-sample
 * history carried across rows and columns: the reference for the passes that read the taps
 * straight from the image. */
struct Reference {
    // Weight of history entry m for one output phase, scaled by 32768 to match the shift in Out().
    // In the last phase (2 or 4) the largest weight is on entry 4, the middle one, so that output
    // lies four samples behind the newest.
    static const int32_t *Coef(int ratio, int m) {
        static const int32_t c3[9][3] = {{0, 0, -43},          {-176, -208, 116},    {768, 953, -293},
                                         {-2539, -3247, 472},  {8720, 17507, 21299}, {17507, 8720, 472},
                                         {-3247, -2539, -293}, {953, 768, 116},      {-208, -176, -43}};
        static const int32_t c5[9][5] = {{0, 0, 0, 0, 51},
                                         {-60, -194, -315, -334, -138},
                                         {317, 917, 1364, 1268, 351},
                                         {-1323, -3210, -4362, -3721, -566},
                                         {5094, 12353, 19578, 24908, 26870},
                                         {24908, 19578, 12353, 5094, -566},
                                         {-3721, -4362, -3210, -1323, 351},
                                         {1268, 1364, 917, 317, -138},
                                         {-334, -315, -194, -60, 51}};
        return ratio == 3 ? c3[m] : c5[m];
    }
    // Oldest sample first, newest at 8. The zeros it starts with make the first outputs dark.
    int16_t history[9] = {};
    int ratio;
    void Push(uint8_t v) {
        for (int m = 0; m < 8; ++m) history[m] = history[m + 1];
        history[8] = v;
    }
    // The 1024 added before the shift is far below half of 32768, so the result is mostly
    // truncated, not rounded to nearest.
    int32_t Out(int phase) const {
        int32_t sum = 1024;
        for (int m = 0; m < 9; ++m) sum += history[m] * Coef(ratio, m)[phase];
        return sum >> 15;
    }
    // The weights of one phase add up to about 2/3 or 4/5 of 32768, which the factor 3/2 or 5/4
    // makes up for. Some weights are negative, so the result can leave 0 to 255 and is clamped.
    uint8_t Gain(int32_t s) const { return uint8_t(std::clamp(ratio == 3 ? 3 * s / 2 : (5 * s) >> 2, 0, 255)); }
    /* emits the outputs of one pushed sample through put() */
    template <typename Put>
    void Emit(int64_t parity, int *phase, Put put) {
        // Two samples make three outputs: phases 2 and 0 at an even position, phase 1 at an odd
        // one.
        if (ratio == 3) {
            if (parity % 2 == 0) {
                put(Gain(Out(2)));
                put(Gain(Out(0)));
            } else {
                put(Gain(Out(1)));
            }
            return;
        }
        // Four samples make five outputs. From *phase = 0 a sample emits phases 4 and 0 and leaves
        // 3; the next three emit phases 1, 2 and 3 and leave 2, 1 and 0. The caller must keep the
        // value between samples and reset it for each row or column.
        int idx = *phase;
        for (; idx < 5; idx += 4) put(Gain(Out(4 - idx)));
        *phase = idx - 5;
    }
};

std::vector<uint8_t> ReferenceEnlarge(const std::vector<uint8_t> &image, uint32_t stride, dw::CropRegion crop,
                                      int ratio, uint32_t *outWidth, uint32_t *outHeight) {
    const uint32_t cw = uint32_t(crop.right - crop.left), ch = uint32_t(crop.bottom - crop.top);
    const uint32_t w = cw * ratio / (ratio - 1), h = ch * ratio / (ratio - 1);
    std::vector<uint8_t> rows(size_t{w} * ch), out(size_t{w} * h);
    // One filter serves all rows and is not cleared between them, so a row's first outputs mix in
    // the end of the row above.
    Reference f{{}, ratio};
    for (uint32_t r = 0; r < ch; ++r) {
        uint32_t n = 0;
        int phase = 0;
        // i is the position in the page, so the crop's left edge decides the parity; the column
        // pass counts j from 0, whatever crop.top is.
        for (int64_t i = crop.left; i < crop.right; ++i) {
            f.Push(image[size_t(crop.top + r) * stride + size_t(i)]);
            f.Emit(i, &phase, [&](uint8_t v) {
                if (n < w) rows[r * w + n] = v;
                ++n;
            });
        }
    }
    // The column pass has its own history, again zero at first and then carried from column to
    // column.
    Reference g{{}, ratio};
    for (uint32_t c = 0; c < w; ++c) {
        uint32_t n = 0;
        int phase = 0;
        for (uint32_t j = 0; j < ch; ++j) {
            g.Push(rows[j * w + c]);
            g.Emit(j, &phase, [&](uint8_t v) {
                if (n < h) out[n * w + c] = v;
                ++n;
            });
        }
    }
    *outWidth = w, *outHeight = h;
    return out;
}

TEST(EnlargeGrey, MatchesThePushedFilter) {
    std::mt19937 rng(3);
    std::vector<uint8_t> image(64 * 40);
    // About a quarter of the pixels take any value and the rest are 0 or 255, hard edges that can
    // drive the clamp at both ends.
    for (auto &v : image) v = uint8_t(rng() % 4 == 0 ? rng() : (rng() % 2) * 255);
    // The crops mix odd and even edges and include sizes below nine samples, where outputs lean on
    // the carried history: the fifth is a single row high.
    const dw::CropRegion crops[] = {{0, 0, 40, 64}, {3, 5, 37, 60},  {2, 2, 9, 11},
                                    {0, 1, 5, 4},   {10, 7, 11, 30}, {4, 3, 20, 12}};
    for (int code : {dw::kGreyThreeHalves, dw::kGreyFiveFourths}) {
        const int ratio = code == dw::kGreyThreeHalves ? 3 : 5;
        for (const dw::CropRegion &crop : crops) {
            uint32_t w = 0, h = 0;
            const std::vector<uint8_t> expected = ReferenceEnlarge(image, 64, crop, ratio, &w, &h);
            dw::OwnedImage rows, out;
            ASSERT_EQ(dw::EnlargeGreyRows(dw::PageView{image.data(), 64, 64, 40, 8}, crop, ratio, &rows), 1);
            ASSERT_EQ(dw::EnlargeGreyColumns(rows.view, ratio, &out), 1);
            ASSERT_EQ(out.view.width, w);
            ASSERT_EQ(out.view.height, h);
            for (uint32_t y = 0; y < h; ++y)
                for (uint32_t x = 0; x < w; ++x)
                    ASSERT_EQ(out.pixels[y * out.view.bytesPerLine + x], expected[y * w + x])
                        << "ratio " << ratio << " crop " << crop.left << "," << crop.top << " at " << x << "," << y;
        }
    }
}

TEST(CarryIntoEnlargement, LandsWhereTheFilterPutsADarkDot) {
    /* A light page with one dark 3 x 3 dot: the carried centre of the dot must be the darkest
     * point of the enlarged copy, within a pixel, for both grey ratios and dot phases. */
    for (const int code : {dw::kGreyFiveFourths, dw::kGreyThreeHalves})
        for (const int32_t at : {60, 61, 62, 63}) {
            // The four neighbouring dot positions meet both parities of ratio 3 and all four phase
            // steps of ratio 5.
            const uint32_t side = 128;
            std::vector<uint8_t> page(side * side, 230);
            for (int32_t y = at - 1; y <= at + 1; ++y)
                for (int32_t x = at - 1; x <= at + 1; ++x) page[size_t(y) * side + size_t(x)] = 20;
            const dw::PageView in{page.data(), side, side, side, 8};
            const ReadFrame frame{{40, 40}, {90, 40}, {40, 90}, {90, 90}, 128};
            dw::OwnedImage out;
            ASSERT_EQ(dw::Normalise(code, in, frame, &out), 1);
            // All four corners are set to the dot's centre, so x0 and y0 alone carry the answer.
            FrameCorners dot{at, at, at, at, at, at, at, at, 128, 0};
            dot = dw::CarryIntoEnlargement(dot, code, dw::CropAround(frame, side, side));
            uint32_t darkX = 0, darkY = 0;
            uint8_t darkest = 255;
            /* the filter starts from a dark history: the first rows and columns are dark too */
            for (uint32_t y = 16; y + 16 < out.view.height; ++y)
                for (uint32_t x = 16; x + 16 < out.view.width; ++x)
                    if (const uint8_t v = out.view.pixels[size_t(y) * out.view.bytesPerLine + x]; v < darkest)
                        darkest = v, darkX = x, darkY = y;
            EXPECT_NEAR(dot.x0, int32_t(darkX), 1) << "code " << code << ", dot at " << at;
            EXPECT_NEAR(dot.y0, int32_t(darkY), 1) << "code " << code << ", dot at " << at;
        }
}

} // namespace
