/* The sampler on a clean page with a known frame: set-up checks, geometry, bands, the
 * trial read's early stop, the unit search and its extents. */
#include "reader/polarity.h"
#include "reader/resolution_tables.h"
#include "reader/sampler.h"
#include "reader/test_page.h"
#include "reader/unit_decision.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

class SamplerTest : public testing::Test {
protected:
    void SetUp() override {
        dw::test::SymbolSpec spec;
        spec.chars = 12, spec.length = 30; /* 12 characters, 24 lines */
        ASSERT_TRUE(dw::test::MakeSymbol(spec, &symbol));
        ASSERT_EQ(symbol.params.lines, 24);
        page = dw::test::RenderPage(symbol.bitmap->bitmap, symbol.dX, symbol.dY, dw::test::PageSpec{});
        view = dw::PageView{page.pixels.data(), page.bytesPerLine, page.width, page.height, 8};
        ASSERT_TRUE(dw::BuildRowTable(view, &rows));
        dw::BuildPolarityTable(view, rows, page.frame, polarity);
    }
    dw::SamplerInput Input(const ReadFrame &frame, bool trial) {
        dw::SamplerInput in;
        in.page = &view;
        in.rows = &rows;
        in.frame = frame;
        in.polarity = polarity;
        in.data = data.data();
        in.status = status.data();
        in.capacity = uint32_t(data.size());
        in.trial = trial;
        in.progress = &progress;
        return in;
    }

    static std::vector<std::pair<int32_t, intptr_t>> events;
    static int32_t Record(int32_t event, int32_t value, intptr_t detail) {
        if (event == DW_EV_READ_BAND) events.emplace_back(value, detail);
        return 1;
    }

    dw::test::Symbol symbol;
    dw::test::Page page;
    dw::PageView view;
    dw::RowTable rows;
    uint8_t polarity[256];
    std::vector<uint8_t> data = std::vector<uint8_t>(65520), status = std::vector<uint8_t>(65520);
    dw::Progress progress{Record};
};
std::vector<std::pair<int32_t, intptr_t>> SamplerTest::events;

TEST_F(SamplerTest, RejectsFramesOutsideTheImageAndBadWidths) {
    const int32_t w = int32_t(page.width), h = int32_t(page.height);
    struct Case {
        int32_t tlx, trx, tly, trY, chars, result;
    } cases[] = {
        {100, 100, 20, 20, 12, DW_ERR_BAD_REQUEST},   /* TL.x = TR.x */
        {100, w + 1, 20, 20, 12, DW_ERR_BAD_REQUEST}, /* TR.x beyond the sampled width */
        {100, w, 20, 20, 12, 1},                      /* TR.x at the sampled width */
        {-1, 300, 20, 20, 12, DW_ERR_BAD_REQUEST},    /* TL.x negative */
        {0, 300, 20, 20, 12, 1},
        {100, 300, -1, 20, 12, DW_ERR_BAD_REQUEST}, /* TL.y above */
        {100, 300, 0, 20, 12, 1},
        {100, 300, h, 20, 12, 1}, /* TL.y at the height */
        {100, 300, h + 1, 20, 12, DW_ERR_BAD_REQUEST},
        {100, 300, 20, -1, 12, DW_ERR_BAD_REQUEST}, /* TR.y above */
        {100, 300, 20, 0, 12, 1},
        {100, 300, 20, h, 12, 1},
        {100, 300, 20, h + 1, 12, DW_ERR_BAD_REQUEST}, /* TR.y below */
        {100, 300, 20, 20, 3, DW_ERR_BAD_REQUEST},
        {100, 300, 20, 20, 4, 1},
        {100, 300, 20, 20, 84, 1},
        {100, 300, 20, 20, 85, DW_ERR_BAD_REQUEST},
        {100, 104, 20, 20, 12, DW_ERR_BAD_REQUEST}, /* a character narrower than a pixel */
    };
    for (const Case &c : cases) {
        ReadFrame f = page.frame;
        f.tl = {c.tlx, c.tly}, f.tr = {c.trx, c.trY};
        dw::Sampler s(Input(f, false));
        EXPECT_EQ(s.SetUp(c.chars, 24), c.result)
            << c.tlx << " " << c.trx << " " << c.tly << " " << c.trY << " " << c.chars;
    }
    for (const Case &c : cases) {
        if (c.result == 1) continue;
        ReadFrame f = page.frame;
        f.tl = {c.tlx, c.tly}, f.tr = {c.trx, c.trY};
        dw::Sampler s(Input(f, false));
        int32_t lines = 24;
        EXPECT_EQ(s.Read(c.chars, &lines), DW_ERR_BAD_REQUEST) << c.tlx << " " << c.trx << " " << c.chars;
    }
    /* the bottom corners are not tested */
    ReadFrame f = page.frame;
    f.bl = {-50, 100000}, f.br = {100000, -5};
    dw::Sampler s(Input(f, false));
    EXPECT_EQ(s.SetUp(12, 24), 1);
}

TEST_F(SamplerTest, LevelFrameHasNoSkewAndCleanReadCoversEveryLine) {
    dw::Sampler s(Input(page.frame, false));
    ASSERT_EQ(s.SetUp(12, 24), 1);
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(s.geometry().skewX[k], 0);
        EXPECT_EQ(s.geometry().skewY[k], 0);
    }
    for (int i = 0; i < 12; ++i) EXPECT_EQ(s.geometry().colY[i], 0);
    EXPECT_EQ(s.geometry().unit, 24); /* 8 cells of 3 pixels */
    EXPECT_EQ(s.geometry().group, 12);

    events.clear();
    int32_t lines = 24;
    dw::Sampler reader(Input(page.frame, false));
    ASSERT_EQ(reader.Read(12, &lines), 1);
    EXPECT_EQ(lines, 24);
    /* bands at f = 0, 3, ..., 18, seven of them, cover lines 0 to 23, all clean */
    ASSERT_EQ(events.size(), 7u);
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].first, 1);
        EXPECT_EQ(events[i].second, intptr_t(3 * i));
    }
    /* first band's upper group 203, later groups confirmed 0, the last group provisional 0 */
    for (int j = 0; j < 12; ++j) {
        EXPECT_EQ(status[j], 203);
        EXPECT_EQ(status[3 * 12 + j], 0);
        EXPECT_EQ(status[23 * 12 + j], 0);
    }
    EXPECT_EQ(status[24 * 12], 0xAA);
    EXPECT_EQ(reader.tracking().clean, 7 * 12);
}

TEST_F(SamplerTest, FirstBandStartsOneGroupAboveTheTopLeft) {
    /* yStart = TL.y - G, also above the image (the samples are clamped, not the band's
     * start), so that the first band's units are expected at TL.y however near the top the
     * frame lies. The whole frame moved up keeps G = 12. */
    for (int32_t top : {0, 1, 11, 12, 13, 20}) {
        ReadFrame f = page.frame;
        const int32_t up = f.tl.y - top;
        for (ReadPoint *p : {&f.tl, &f.tr, &f.bl, &f.br}) p->y -= up;
        dw::Sampler s(Input(f, false));
        ASSERT_EQ(s.SetUp(12, 24), 1);
        ASSERT_EQ(s.geometry().group, 12);
        EXPECT_EQ(s.tracking().yStart, top - 12) << "TL.y " << top;
        EXPECT_EQ(s.tracking().yCur, top);
        EXPECT_EQ(s.tracking().xStart, f.tl.x);
    }
}

/* A page cut just above the frame reads the same bytes as the whole page: the first band
 * is not pushed down when less than a line group of paper lies above the symbol. */
TEST_F(SamplerTest, AFrameAtTheTopOfTheImageReadsLikeOneBelowIt) {
    int32_t lines = 24;
    dw::Sampler whole(Input(page.frame, false));
    ASSERT_EQ(whole.Read(12, &lines), 1);
    const std::vector<uint8_t> wholeData = data, wholeStatus = status;
    for (const int32_t above : {0, 2, 6}) {
        const int32_t cut = page.frame.tl.y - above;
        ASSERT_GT(cut, 0);
        dw::PageView cropped{view.pixels + size_t(cut) * view.bytesPerLine, view.bytesPerLine, view.width,
                             view.height - uint32_t(cut), 8};
        dw::RowTable croppedRows;
        ASSERT_TRUE(dw::BuildRowTable(cropped, &croppedRows));
        ReadFrame f = page.frame;
        for (ReadPoint *p : {&f.tl, &f.tr, &f.bl, &f.br}) p->y -= cut;
        dw::SamplerInput in = Input(f, false);
        in.page = &cropped;
        in.rows = &croppedRows;
        dw::Sampler s(in);
        lines = 24;
        ASSERT_EQ(s.Read(12, &lines), 1) << above;
        EXPECT_EQ(lines, 24);
        EXPECT_EQ(data, wholeData) << above << " rows above the frame";
        EXPECT_EQ(status, wholeStatus) << above << " rows above the frame";
    }
}

TEST_F(SamplerTest, BandStartIsMeasuredBackFromAnEarlyFoundUnit) {
    /* The frame is given 2 pixels too high and the first `lost` units of the band are noise.
     * When the first unit found is at most the sixth, the band's start is measured back from
     * it (found at (0, +1), the first displacement within a pixel of the cells); a later one
     * leaves the start where the frame put it. */
    const struct {
        int32_t lost;
        bool measuredBack;
    } cases[] = {{1, true}, {5, true}, {6, false}};
    const int32_t unit = (page.frame.tr.x - page.frame.tl.x) / 12;
    for (const auto &c : cases) {
        std::vector<uint8_t> saved = page.pixels;
        std::mt19937 rng(uint32_t(c.lost) + 7);
        for (int32_t y = page.frame.tl.y - 1; y < page.frame.tl.y - 1 + 24; ++y)
            for (int32_t x = page.frame.tl.x - 1; x < page.frame.tl.x - 1 + c.lost * unit; ++x)
                page.pixels[size_t(y) * page.bytesPerLine + size_t(x)] = rng() % 2 ? 255 : 0;
        ReadFrame f = page.frame;
        for (ReadPoint *p : {&f.tl, &f.tr, &f.bl, &f.br}) p->y -= 2;
        dw::Sampler s(Input(f, false));
        ASSERT_EQ(s.SetUp(12, 24), 1);
        s.Band(0);
        for (int32_t j = 0; j < 12; ++j)
            ASSERT_EQ(status[size_t(j)] == 203, j >= c.lost) << "unit " << j << ", lost " << c.lost;
        EXPECT_EQ(s.tracking().yStart, c.measuredBack ? f.tl.y + 1 : f.tl.y) << c.lost << " units lost";
        page.pixels = saved;
    }
}

TEST_F(SamplerTest, TrialStopsAfterTheFirstCleanBand) {
    dw::Sampler s(Input(page.frame, true));
    int32_t lines = 24;
    EXPECT_EQ(s.Read(12, &lines), 12);
    EXPECT_EQ(status[5 * 12], 0);    /* band 0 wrote lines 0 to 5 */
    EXPECT_EQ(status[6 * 12], 0xAA); /* and nothing below */
}

TEST_F(SamplerTest, TrialOfAWrongWidthScoresLittle) {
    dw::Sampler s(Input(page.frame, true));
    int32_t lines = dw::EstimateLines(page.frame, 16);
    EXPECT_LE(s.Read(16, &lines), 4);
}

struct SearchCase {
    int32_t shift, shiftY; /* expected position off the cell centres, pixels */
    int extent;
    int32_t result, movedBy, movedByY;
};

void PrintTo(const SearchCase &c, std::ostream *os) {
    *os << "shift (" << c.shift << ", " << c.shiftY << ") extent " << c.extent;
}

class UnitSearch : public SamplerTest, public testing::WithParamInterface<SearchCase> {};

TEST_P(UnitSearch, FindsTheUnitWithinItsExtent) {
    const SearchCase &c = GetParam();
    dw::Sampler s(Input(page.frame, false));
    ASSERT_EQ(s.SetUp(12, 24), 1);
    dw::Sampler::Tracking &t = s.tracking();
    t.xCur = t.xLast = page.frame.tl.x + c.shift;
    t.yCur = page.frame.tl.y + c.shiftY;
    EXPECT_EQ(s.DecideUnit(c.extent), c.result);
    if (c.result == 1) {
        EXPECT_EQ(t.xCur, page.frame.tl.x + c.shift + c.movedBy);
        EXPECT_EQ(t.yCur, page.frame.tl.y + c.shiftY + c.movedByY);
        EXPECT_EQ(t.xLast, t.xCur);
        EXPECT_EQ(status[0], 203);
    } else {
        EXPECT_NE(status[0], 203);
        EXPECT_EQ(t.yCur, page.frame.tl.y + c.shiftY);
    }
}

/* Cells are 3 pixels wide and high and sampled at their centres: one pixel off still reads,
 * so a shift picks the first displacement in the search order that brings it back within one. */
INSTANTIATE_TEST_SUITE_P(
    Offsets, UnitSearch,
    testing::Values(SearchCase{0, 0, 63, 1, 0, 0}, SearchCase{1, 0, 63, 1, 0, 0},
                    SearchCase{2, 0, 63, 1, -1, 0},  /* attempt 1, (-1, 0) */
                    SearchCase{-2, 0, 63, 1, 1, 0},  /* attempt 4, (+1, 0) */
                    SearchCase{-4, 0, 63, 1, 3, 0},  /* attempt 32, (+3, 0) */
                    SearchCase{-4, 0, 30, -3, 0, 0}, /* beyond extent 30 */
                    SearchCase{-9, 0, 63, -3, 0, 0},
                    SearchCase{-2, 4, 30, 1, 1, -3}, /* attempt 29, (+1, -3): the last of extent 30 */
                    SearchCase{2, 4, 30, -3, 0, 0},  /* attempt 30, (-1, -3): one beyond */
                    SearchCase{2, 4, 31, 1, -1, -3},
                    SearchCase{4, 5, 63, 1, -3, -4}, /* attempt 62, (-3, -4): the last of all */
                    SearchCase{4, 5, 62, -3, 0, 0}, SearchCase{-4, -5, 63, 1, 3, 4}, /* attempt 60, (+3, +4) */
                    SearchCase{4, 6, 63, -3, 0, 0}));                                /* needs (-3, -5): never tried */

TEST_F(SamplerTest, OddFramesStayInsideTheImage) {
    /* Frames a locator might propose on a bad page: steep, tiny, inverted, far outside at
     * the bottom. Every read either rejects the frame or samples inside the image. */
    std::mt19937 rng(17);
    const int32_t w = int32_t(page.width), h = int32_t(page.height);
    for (int i = 0; i < 200; ++i) {
        auto coord = [&](int32_t lo, int32_t hi) { return lo + int32_t(rng() % uint32_t(hi - lo + 1)); };
        ReadFrame f{{coord(0, w), coord(0, h)},
                    {coord(0, w), coord(0, h)},
                    {coord(-500, w + 500), coord(-500, h + 200)},
                    {coord(-500, w + 500), coord(-500, h + 200)},
                    uint8_t(rng())};
        const bool trial = i % 4 != 0;
        dw::Sampler s(Input(f, trial));
        const int32_t chars = coord(4, 16);
        int32_t lines = 24 * coord(1, 3);
        const int32_t result = s.Read(chars, &lines);
        if (trial) {
            EXPECT_TRUE(result == DW_ERR_BAD_REQUEST || (result >= 0 && result <= 3 * chars)) << result;
        } else {
            EXPECT_TRUE(result == DW_ERR_BAD_REQUEST || result == 1) << result;
            if (result == 1) {
                EXPECT_LE(uint64_t(lines) * uint64_t(chars), data.size());
            }
        }
    }
}

TEST_F(SamplerTest, ClampsAtTheImageBorder) {
    /* A frame at the very edge reads edge pixels again instead of leaving the image. */
    ReadFrame f{{0, 0},
                {int32_t(page.width), 0},
                {0, int32_t(page.height)},
                {int32_t(page.width), int32_t(page.height)},
                128};
    dw::Sampler s(Input(f, false));
    ASSERT_EQ(s.SetUp(12, 24), 1);
    uint8_t b[8];
    s.SampleUnit(-50, -50, b);
    s.SampleUnit(int32_t(page.width) + 50, int32_t(page.height) + 50, b);
    /* the page margins are white: every sample light */
    for (uint8_t v : b) EXPECT_EQ(v, polarity[0xFF]);
}

} // namespace

/* In perspective, a frame within rounding of a parallelogram (3 pixels, or 2 % of its sides:
 * 5 of this frame's 288) is walked as one, exactly as the frame without its bottom-right
 * corner, and reads clean; a corner further off is taken for a keystone. Not in perspective,
 * the corner is not looked at. */
TEST_F(SamplerTest, OnlyAFrameBeyondRoundingIsWalkedThroughTheMap) {
    dw::SamplerInput in = Input(page.frame, false);
    in.perspective = true;
    dw::Sampler plain(in);
    ASSERT_EQ(plain.SetUp(12, 24), 1);
    ASSERT_FALSE(plain.Projective());
    const struct {
        int32_t dx, dy;
        bool projective;
    } cases[] = {{3, 0, false}, {-3, 3, false}, {0, -5, false}, {6, 0, true}, {0, -6, true}, {-12, 9, true}};
    for (const auto &c : cases) {
        ReadFrame f = page.frame;
        f.br.x += c.dx, f.br.y += c.dy;
        in.frame = f;
        dw::Sampler s(in);
        ASSERT_EQ(s.SetUp(12, 24), 1);
        EXPECT_EQ(s.Projective(), c.projective) << c.dx << "," << c.dy;
        dw::SamplerInput flat = in;
        flat.perspective = false;
        dw::Sampler scan(flat);
        ASSERT_EQ(scan.SetUp(12, 24), 1);
        EXPECT_FALSE(scan.Projective()) << "a scan's bottom-right corner plays no part";
        if (c.projective) continue;
        EXPECT_EQ(s.geometry().pitch, plain.geometry().pitch);
        EXPECT_EQ(s.geometry().rowPitch, plain.geometry().rowPitch);
        EXPECT_EQ(s.geometry().lineShift, plain.geometry().lineShift);
        int32_t lines = 24;
        dw::Sampler reader(in);
        EXPECT_EQ(reader.Read(12, &lines), 1);
        EXPECT_EQ(lines, 24);
        for (uint32_t i = 0; i < 24 * 12; ++i) ASSERT_TRUE(dw::AcceptedStatus(status[i])) << i;
    }
}

/* Any four corners, the bottom ones included, read or are refused with -5, in the image or
 * addressed as enlarged: keystones, crossed and folded frames and corners far outside the
 * image alike (the sanitizer build checks that
 * no sample leaves the image and no arithmetic overflows). */
TEST_F(SamplerTest, AnyCornersReadOrAreRefused) {
    std::mt19937 random(26);
    const int32_t w = int32_t(page.width), h = int32_t(page.height);
    std::uniform_int_distribution<int32_t> x(-w / 2, 2 * w), y(-h / 2, 2 * h), near(-40, 40);
    int projective = 0;
    for (int i = 0; i < 300; ++i) {
        ReadFrame f = page.frame;
        if (i % 2 == 0) {
            f.tl = {x(random), y(random)}, f.tr = {x(random), y(random)};
            f.bl = {x(random), y(random)}, f.br = {x(random), y(random)};
        } else {
            /* a keystone near the true frame */
            f.bl.x += near(random), f.br.x += near(random), f.br.y += near(random);
        }
        for (const bool trial : {false, true}) {
            dw::SamplerInput in = Input(f, trial);
            in.need = trial ? 20 : 0;
            in.virtualEnlargement = i % 3 == 0;
            in.perspective = true;
            dw::Sampler s(in);
            int32_t lines = 24;
            const int32_t r = s.Read(12, &lines);
            EXPECT_TRUE(trial ? r >= 0 || r == DW_ERR_BAD_REQUEST : r == 1 || r == DW_ERR_BAD_REQUEST) << r;
            projective += s.Projective();
        }
    }
    EXPECT_GT(projective, 100);
}
