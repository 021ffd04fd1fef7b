/*
 * Runs PrintGrid on pages held in memory and checks how a bitmap is cut into bands, where it
 * lands, what progress is reported and which error ends the run. MemorySurface keeps both the dots
 * and a list of transfers, so tests can compare the picture and the steps that made it. The
 * fixture points a global at its recorder, so Record may run only between SetUp and TearDown. The
 * recorder gathers calls until it is reset, which tests with several cases do before each run they
 * count.
 */
#include "dotweave/writer.h"
#include "print/memory_surface.h"
#include "test_bitmap.h"

#include <gtest/gtest.h>

#include <vector>

namespace dw {
namespace {

using test::TestBitmap;

/* The progress callback has no user pointer: it reports to this recorder, which
 * answers from a script (1 once the script runs out). */
struct Recorder {
    std::vector<int32_t> events, values;
    std::vector<int32_t> answers;
};
Recorder *gRecorder = nullptr;

int32_t Record(int32_t event, int32_t value, intptr_t detail) {
    EXPECT_EQ(detail, 0);
    gRecorder->events.push_back(event);
    gRecorder->values.push_back(value);
    // The index of this call, taken after the push: the first call reads answers[0].
    const size_t call = gRecorder->values.size() - 1;
    return call < gRecorder->answers.size() ? gRecorder->answers[call] : 1;
}

class PrintGridTest : public ::testing::Test {
protected:
    void SetUp() override { gRecorder = &recorder; }
    void TearDown() override { gRecorder = nullptr; }

    GridParams Params(uint16_t dpi, uint16_t left, uint16_t top) {
        GridParams p{};
        p.printResolutionX = p.printResolutionY = dpi;
        p.printLeft = left;
        p.printTop = top;
        p.progress = &Record;
        return p;
    }

    Recorder recorder;
};

/* Rows [0, rows) of the bitmap are on the page at (x, y); everything else is white. */
void ExpectPage(const MemorySurface &page, const TestBitmap &bm, int32_t x, int32_t y, int32_t rows) {
    int64_t wrong = 0;
    for (int32_t py = 0; py < page.page().height; ++py)
        for (int32_t px = 0; px < page.page().width; ++px) {
            // With rows at 0 no dot is inside, so the whole page has to be white. The bitmap is
            // asked only about dots inside it.
            const bool inside = px >= x && px < x + bm.bitmap.width && py >= y && py < y + rows;
            wrong += page.IsWhite(px, py) != (inside ? bm.IsWhite(px - x, py - y) : true);
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(PrintGridTest, WideBitmapGoesOutInTwoBandsWithProgress) {
    const TestBitmap bm(969, 600, 1, 1);
    // Larger than the bitmap on both axes, so spill to the right or below would be seen.
    MemorySurface page(1000, 640);
    GridParams p = Params(600, 0, 0);
    ASSERT_EQ(PrintGrid(&p, page.surface(), &bm.bitmap), DW_OK);

    ASSERT_EQ(page.transfers().size(), 2u);
    EXPECT_EQ(page.transfers()[0].y, 0);
    EXPECT_EQ(page.transfers()[0].rows, 522); /* 65280 / ((969 + 31) / 8) */
    EXPECT_EQ(page.transfers()[1].y, 522);
    // What is left after the first band: 600 - 522 = 78.
    EXPECT_EQ(page.transfers()[1].rows, 78);
    // The band height stays at the full 522 even when the last band carries fewer rows.
    EXPECT_EQ(page.transfers()[1].bandHeight, 522);
    EXPECT_EQ(recorder.events, (std::vector<int32_t>{103, 103}));
    // Percent of rows including the band at hand: 522 * 100 / 600 = 87, then 600 * 100 / 600 =
    // 100.
    EXPECT_EQ(recorder.values, (std::vector<int32_t>{87, 100}));
    ExpectPage(page, bm, 0, 0, 600);
}

TEST_F(PrintGridTest, PositionInDevicePixels) {
    struct Case {
        uint16_t dpi, left, top;
        int32_t x, y;
    };
    // Position is hundredths of an inch times dpi over 100: 50 * 600 / 100 = 300. In the last case
    // 120000 - 65536 = 54464.
    const Case cases[] = {
        {600, 50, 25, 300, 150},
        {600, 33, 0, 198, 0},
        {150, 1, 3, 1, 4},         /* 1.5 and 4.5 truncate */
        {600, 20000, 1, 54464, 6}, /* 120000 kept to 16 bits */
    };
    for (const Case &c : cases) {
        const TestBitmap bm(37, 20, 1, c.left);
        // Leaves room for the 37 x 20 bitmap at its expected place, with 3 dots to spare on the
        // right and 4 below.
        MemorySurface page(c.x + 40, c.y + 24);
        GridParams p = Params(c.dpi, c.left, c.top);
        ASSERT_EQ(PrintGrid(&p, page.surface(), &bm.bitmap), DW_OK) << c.left;
        ASSERT_EQ(page.transfers().size(), 1u);
        EXPECT_EQ(page.transfers()[0].x, c.x);
        EXPECT_EQ(page.transfers()[0].y, c.y);
        ExpectPage(page, bm, c.x, c.y, 20);
    }
}

TEST_F(PrintGridTest, PrintableAreaBounds) {
    // An exact fit is allowed: 300 + 100 = 400 and 60 + 40 = 100. One dot more on either axis is
    // an error, and if both are over, the width is reported.
    struct Case {
        int32_t width, height, expected;
    };
    /* at 600 dpi, left 50 and top 10 put the bitmap at (300, 60) of a 400 × 100 page */
    const Case cases[] = {
        {100, 40, DW_OK},
        {101, 40, DW_ERR_TOO_WIDE},
        {100, 41, DW_ERR_TOO_HIGH},
        {101, 41, DW_ERR_TOO_WIDE},
    };
    for (const Case &c : cases) {
        const TestBitmap bm(c.width, c.height, 1, 7);
        MemorySurface page(400, 100);
        GridParams p = Params(600, 50, 10);
        recorder = {};
        EXPECT_EQ(PrintGrid(&p, page.surface(), &bm.bitmap), c.expected) << c.width << "x" << c.height;
        // The fit is checked before anything goes out, so a refused bitmap causes no transfer and
        // no progress call.
        EXPECT_EQ(page.transfers().size(), c.expected == DW_OK ? 1u : 0u);
        EXPECT_EQ(recorder.values.size(), c.expected == DW_OK ? 1u : 0u);
    }
}

TEST_F(PrintGridTest, CancelKeepsTheBandsAlreadySent) {
    struct Case {
        std::vector<int32_t> answers;
        size_t transfers;
    };
    // The callback is asked before its band is sent, so {1, 0} leaves one band on the page and {0}
    // none. Only 1 means go on; 2 and -1 cancel as 0 does.
    const Case cases[] = {{{1, 0}, 1}, {{0}, 0}, {{2}, 0}, {{1, -1}, 1}};
    for (const Case &c : cases) {
        const TestBitmap bm(969, 600, 3, 2);
        MemorySurface page(969, 600);
        GridParams p = Params(300, 0, 0);
        recorder = {};
        recorder.answers = c.answers;
        EXPECT_EQ(PrintGrid(&p, page.surface(), &bm.bitmap), DW_ERR_CANCELLED);
        // No call follows the answer that cancelled.
        EXPECT_EQ(recorder.values.size(), c.answers.size());
        ASSERT_EQ(page.transfers().size(), c.transfers);
        ExpectPage(page, bm, 0, 0, c.transfers == 1 ? 522 : 0);
    }
}

TEST_F(PrintGridTest, BitmapThatCannotBeDescribedIsNeverSent) {
    const TestBitmap good(64, 8, 1, 3);
    // Copies the description and spoils one field. The copy still points at the dots of good,
    // which therefore has to outlive the cases.
    auto with = [&](auto change) {
        MonoBitmap b = good.bitmap;
        change(b);
        return b;
    };
    // One fault in each case. For bytesPerLine, 64 dots need 64 / 8 = 8 bytes, so 7 is one too
    // few.
    const MonoBitmap cases[] = {
        with([](MonoBitmap &b) { b.type = 1; }),         with([](MonoBitmap &b) { b.planes = 2; }),
        with([](MonoBitmap &b) { b.bitsPerPixel = 8; }), with([](MonoBitmap &b) { b.bytesPerLine = 7; }),
        with([](MonoBitmap &b) { b.bits = nullptr; }),   with([](MonoBitmap &b) { b.width = 0; }),
        with([](MonoBitmap &b) { b.height = -1; }),
    };
    for (const MonoBitmap &b : cases) {
        MemorySurface page(100, 100);
        GridParams p = Params(600, 0, 0);
        recorder = {};
        EXPECT_EQ(PrintGrid(&p, page.surface(), &b), DW_ERR_BITMAP);
        EXPECT_TRUE(page.transfers().empty());
        EXPECT_TRUE(recorder.values.empty());
    }
    MemorySurface page(100, 100);
    GridParams p = Params(600, 0, 0);
    // A null bitmap counts as a bad bitmap, while null parameters or a null surface make the
    // request itself bad.
    EXPECT_EQ(PrintGrid(&p, page.surface(), nullptr), DW_ERR_BITMAP);
    EXPECT_EQ(PrintGrid(nullptr, page.surface(), &good.bitmap), DW_ERR_BAD_REQUEST);
    EXPECT_EQ(PrintGrid(&p, nullptr, &good.bitmap), DW_ERR_BAD_REQUEST);
    EXPECT_TRUE(page.transfers().empty());
}

TEST_F(PrintGridTest, SurfaceWithoutOrRefusingTransfers) {
    const TestBitmap bm(969, 600, 1, 4);
    GridParams p = Params(600, 0, 0);
    // A size but no transfer function: the bitmap would fit, so the error comes from the missing
    // function alone.
    PrintSurface none = {1000, 1000, nullptr, nullptr};
    EXPECT_EQ(PrintGrid(&p, &none, &bm.bitmap), DW_ERR_DRAWING);

    /* a page that takes the first band and refuses the second */
    int32_t calls = 0;
    // The lambda captures nothing, so that it converts to a plain function pointer; its count
    // travels through the user pointer. It returns 1 for a band taken and 0 for one refused.
    PrintSurface refusing = {1000, 1000, &calls, [](void *user, int32_t, int32_t, const MonoBitmap *, int32_t) {
                                 return ++*static_cast<int32_t *>(user) == 1 ? 1 : 0;
                             }};
    EXPECT_EQ(PrintGrid(&p, &refusing, &bm.bitmap), DW_ERR_DRAWING);
    // The refused band is neither tried again nor followed by another.
    EXPECT_EQ(calls, 2);
}

TEST_F(PrintGridTest, VeryWideBitmapStillAdvancesOneRowABand) {
    // A band has to hold at least one row, or the run would never get past row 0.
    const TestBitmap bm(600000, 2, 5, 5); /* 65280 / 75003 would be 0 rows */
    MemorySurface page(600000, 2);
    GridParams p = Params(600, 0, 0);
    ASSERT_EQ(PrintGrid(&p, page.surface(), &bm.bitmap), DW_OK);
    ASSERT_EQ(page.transfers().size(), 2u);
    EXPECT_EQ(page.transfers()[1].y, 1);
    // One row of two is 50 percent, two of two 100.
    EXPECT_EQ(recorder.values, (std::vector<int32_t>{50, 100}));
    ExpectPage(page, bm, 0, 0, 2);
}

} // namespace
} // namespace dw
