/*
 * Checks how FillGrid draws a symbol into a one-bit bitmap supplied by the caller, along with the
 * cell widener and the filler bytes. The tests build a request with a helper, size a bitmap by
 * hand or through GetGridParam, fill it, and then look at single dots or decode the cells back
 * into the payload. Progress callbacks are plain functions, so they share the globals events and
 * cancelAfter with the tests, which must clear or set these before the fill they measure.
 */
#include "dotweave/writer.h"
#include "support/owned_bitmap.h"
#include "writer/cell_widener.h"
#include "writer/filler.h"
#include "writer/symbol_sampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace {

using dw::OwnedBitmap;

/* 2 x 2 dots per cell, 12 characters, 24 lines: a 224 x 96 bitmap. */
GridParams SmallRequest(const std::vector<uint8_t> &payload) {
    // The bitmap size follows from these values: 12 characters of 8 cells at 2 dots make 192, plus
    // 16 dots on either side, 224. The 24 lines become 32 rows of cells, 64 dots, plus 32, 96.
    GridParams p{};
    p.scanResolution = 300;
    p.printResolutionX = p.printResolutionY = 200;
    p.requestedCharsPerLine = 12;
    // The request points into payload and does not own it, so the vector must outlive the request.
    p.data = payload.data();
    p.dataLength = uint32_t(payload.size());
    p.minEccLevel = 10;
    return p;
}

/* 6 x 6 dots per cell at 600 dpi print, 300 dpi scan. */
GridParams Request600(const std::vector<uint8_t> &payload, uint16_t chars) {
    GridParams p{};
    p.scanResolution = 300;
    p.printResolutionX = p.printResolutionY = 600;
    p.requestedCharsPerLine = chars;
    p.data = payload.data();
    p.dataLength = uint32_t(payload.size());
    p.minEccLevel = 20;
    return p;
}

std::vector<std::pair<int32_t, int32_t>> events;
// Returning 1 lets the work go on.
int32_t Record(int32_t event, int32_t value, intptr_t detail) {
    EXPECT_EQ(detail, 0);
    events.emplace_back(event, value);
    return 1;
}
int cancelAfter = 0;
// The call whose number equals cancelAfter is the first to return 0: with 3, two calls pass and
// the third cancels.
int32_t CancelLater(int32_t, int32_t, intptr_t) { return --cancelAfter > 0 ? 1 : 0; }

TEST(FillGrid, RejectsBitmapsOfAnyOtherShape) {
    const std::vector<uint8_t> payload(20, 7);
    // The first case is the right shape, and the others each change one field of it, so a refusal
    // can be put down to that field.
    struct Case {
        int32_t width, height;
        uint16_t planes, bpp;
        int32_t type;
        int32_t result;
    } cases[] = {
        {224, 96, 1, 1, 0, DW_OK},         {225, 96, 1, 1, 0, DW_ERR_BITMAP}, {224, 95, 1, 1, 0, DW_ERR_BITMAP},
        {224, 96, 1, 8, 0, DW_ERR_BITMAP}, {224, 96, 2, 1, 0, DW_ERR_BITMAP}, {224, 96, 1, 1, 1, DW_ERR_BITMAP},
    };
    for (const Case &c : cases) {
        // Built anew for each case because FillGrid writes to the request, as the dotsPerCell test
        // shows.
        GridParams p = SmallRequest(payload);
        OwnedBitmap b(c.width, c.height);
        b.bitmap.planes = c.planes;
        b.bitmap.bitsPerPixel = c.bpp;
        b.bitmap.type = c.type;
        EXPECT_EQ(FillGrid(&p, &b.bitmap), c.result) << c.width << "x" << c.height << " bpp " << c.bpp;
    }
    GridParams p = SmallRequest(payload);
    EXPECT_EQ(FillGrid(&p, nullptr), DW_ERR_BITMAP);
    OwnedBitmap narrowRows(224, 96);
    // A row of 224 dots needs 28 bytes, so this stride is one byte short.
    narrowRows.bitmap.bytesPerLine = 27;
    EXPECT_EQ(FillGrid(&p, &narrowRows.bitmap), DW_ERR_BITMAP);
    OwnedBitmap noPixels(224, 96);
    noPixels.bitmap.bits = nullptr;
    // A bitmap of the right shape without pixels has an error code of its own.
    EXPECT_EQ(FillGrid(&p, &noPixels.bitmap), DW_ERR_DRAWING);
    EXPECT_EQ(FillGrid(nullptr, &noPixels.bitmap), DW_ERR_BAD_REQUEST);
    GridParams noData = SmallRequest(payload);
    noData.data = nullptr;
    // Request and bitmap are both wrong here, and the request's error is the one returned: it is
    // checked first.
    EXPECT_EQ(FillGrid(&noData, &narrowRows.bitmap), DW_ERR_BAD_REQUEST);
}

TEST(FillGrid, FrameMarginsAndCells) {
    const std::vector<uint8_t> payload(20, 0x5A);
    GridParams p = SmallRequest(payload);
    OwnedBitmap b(224, 96, 3); /* rows padded: the stride, not the width, separates them */
    ASSERT_EQ(FillGrid(&p, &b.bitmap), DW_OK);
    // The area of the cells alone, 192 x 64 dots, starting at dot 16 in both directions.
    const int W = 224 - 32, H = 96 - 32;
    struct Corner {
        int x, y, dx, dy; /* a corner of the bitmap and the direction inwards */
    } corners[] = {{0, 0, 1, 1}, {223, 0, -1, 1}, {0, 95, 1, -1}, {223, 95, -1, -1}};
    for (const Corner &c : corners) {
        EXPECT_FALSE(b.White(c.x + 15 * c.dx, c.y + 15 * c.dy)) << "inner outline";
        EXPECT_FALSE(b.White(c.x + 14 * c.dx, c.y + 14 * c.dy)) << "outer outline";
        EXPECT_TRUE(b.White(c.x + 13 * c.dx, c.y + 13 * c.dy)) << "white margin";
    }
    // Rows 13 and 82 are the margin rows next to the outline. The cells end at row 79 and the
    // outline takes rows 80 and 81.
    for (int x = 0; x < 224; ++x) EXPECT_TRUE(b.White(x, 13) && b.White(x, 96 - 14) && b.White(x, 0));
    for (int y = 14; y <= 17 + H; ++y) EXPECT_FALSE(b.White(14, y) || b.White(17 + W, y));
    /* every cell is a uniform 2 x 2 block */
    for (int y = 16; y < 16 + H; y += 2)
        for (int x = 16; x < 16 + W; x += 2) {
            const bool w = b.White(x, y);
            ASSERT_TRUE(w == b.White(x + 1, y) && w == b.White(x, y + 1) && w == b.White(x + 1, y + 1))
                << x << "," << y;
        }
}

TEST(FillGrid, DotsPerCellOverride) {
    const std::vector<uint8_t> payload(20, 1);
    GridParams p = SmallRequest(payload);
    p.dotsPerCell = 5;
    // 12 characters x 8 cells x 5 dots + 32 = 512 wide, and 32 rows x 5 + 32 = 192 high.
    OwnedBitmap b(12 * 40 + 32, 32 * 5 + 32);
    EXPECT_EQ(FillGrid(&p, &b.bitmap), DW_OK);
    // FillGrid clears the override in the caller's request, so it has to be set again before
    // another call.
    EXPECT_EQ(p.dotsPerCell, 0);
    GridParams badResolution = SmallRequest(payload);
    badResolution.printResolutionX = badResolution.printResolutionY = 500;
    badResolution.dotsPerCell = 5;
    EXPECT_EQ(FillGrid(&badResolution, &b.bitmap), DW_ERR_BAD_REQUEST);
    GridParams noOverride = SmallRequest(payload);
    // The same 500 dpi without the override gives a different error from the one above.
    noOverride.printResolutionX = noOverride.printResolutionY = 500;
    EXPECT_EQ(FillGrid(&noOverride, &b.bitmap), DW_ERR_RESOLUTION);
}

TEST(FillGrid, CellsWiderThanTheTableStillComeOut) {
    /* Up to 64 dots a cell FillGrid widens by table; above, cell by cell. */
    const std::vector<uint8_t> payload = {9, 8, 7, 6, 5, 4, 3, 2, 1};
    for (uint16_t dots : {64, 65}) {
        GridParams p = SmallRequest(payload);
        p.dotsPerCell = dots;
        OwnedBitmap b(12 * 8 * dots + 32, 32 * dots + 32);
        ASSERT_EQ(FillGrid(&p, &b.bitmap), DW_OK) << dots;
        // Compares the top right and bottom left dots of the first cell, its farthest dots across
        // and down.
        EXPECT_EQ(b.White(16 + dots - 1, 16), b.White(16, 16 + dots - 1)) << "one cell, one colour";
        // Reads the cells back at the same size and decodes them, so a cell in the wrong place or
        // colour would show in the check lines or the payload.
        const auto s = dw::DecodeCells(dw::SampleCells(b.bitmap, dots, dots, 12, 24), 12, 24);
        EXPECT_EQ(s.badCheckLines, 0) << dots;
        EXPECT_EQ(s.payload, payload) << dots;
    }
}

TEST(FillGrid, FaxLengthLimitIsAGeometryFailure) {
    const std::vector<uint8_t> payload(81921, 0);
    GridParams p = SmallRequest(payload);
    p.scanResolution = 204;
    // This bitmap is the size for 24 short lines, yet the error is the request's and not
    // DW_ERR_BITMAP.
    OwnedBitmap b(224, 96);
    EXPECT_EQ(FillGrid(&p, &b.bitmap), DW_ERR_BAD_REQUEST);
}

TEST(CellWidener, EveryDotShowsItsCell) {
    /* Up to 64 dots a cell the widener looks bytes up in a table, above it paints runs:
     * both must give dot d the colour of cell d / dots, runs reaching the row's end included. */
    const std::vector<uint8_t> cells = {0xA5, 0x00, 0xFF, 0x81, 0x7E, 0xFE};
    // 64 and 65 stand on either side of the change of method.
    for (uint32_t dots : {1u, 3u, 6u, 64u, 65u, 70u}) {
        dw::CellWidener widener(dots);
        for (size_t count : {size_t{1}, size_t{2}, cells.size()}) {
            // Eight cells of dots dots each fill exactly dots bytes. The row starts white, so a
            // black cell left unpainted counts as wrong.
            std::vector<uint8_t> row(count * dots, 0xFF);
            widener.Widen(cells.data(), uint32_t(count), row.data());
            int wrong = 0;
            for (size_t d = 0; d < count * 8 * dots; ++d) {
                const size_t c = d / dots;
                // The highest bit is the leftmost cell and a set bit is white. At 3 dots a cell,
                // dot 7 belongs to cell 2, and in 0xA5 that bit is set.
                const bool cellWhite = (cells[c / 8] >> (7 - c % 8)) & 1;
                const bool dotWhite = (row[d / 8] >> (7 - d % 8)) & 1;
                wrong += cellWhite != dotWhite;
            }
            EXPECT_EQ(wrong, 0) << dots << " dots a cell, " << count << " bytes";
        }
    }
}

TEST(FillGrid, ProgressRisesTo100) {
    const std::vector<uint8_t> payload(3000, 0x33);
    GridParams p = Request600(payload, 40);
    p.progress = Record;
    uint16_t w, h;
    // Besides the size this fills in p.lines, which the row count at the end relies on.
    ASSERT_EQ(GetGridParam(&p, &w, &h), DW_OK);
    OwnedBitmap b(w, h);
    events.clear();
    ASSERT_EQ(FillGrid(&p, &b.bitmap), DW_OK);
    ASSERT_FALSE(events.empty());
    int last = -1;
    bool scaling = false;
    for (auto [event, value] : events) {
        EXPECT_EQ(event, 102);
        EXPECT_GE(value, last);
        // Set before the check below, so the first value above 50 is already exempt. Bands may
        // report the same percentage twice, encoding may not.
        if (!scaling && value > 50) scaling = true;
        if (!scaling) {
            EXPECT_NE(value, last) << "encoding reports only changes";
        }
        last = value;
    }
    EXPECT_EQ(events.back().second, 100);
    /* encoding ends at 50; the first band follows it */
    const auto atHalf = std::find_if(events.begin(), events.end(), [](auto e) { return e.second == 50; });
    ASSERT_NE(atHalf, events.end()) << "encoding never reported 50";
    ASSERT_NE(atHalf + 1, events.end()) << "no band reported after encoding";
    const int rows = p.lines * 4 / 3;
    // A band is as many whole cell rows as fit in 65280 bytes. A row of dots takes 40 x 8 x 6 / 8
    // = 240 bytes, so 272 dot rows fit, and at 6 dots a cell that is 45 cell rows.
    const int band = (65280 / ((40 * 8 * 6 + 7) / 8)) / 6;
    EXPECT_EQ((atHalf + 1)->second, 50 + std::min(band, rows) * 50 / rows);
}

TEST(FillGrid, CancelledWhileScalingStillDrawsTheFrame) {
    const std::vector<uint8_t> payload(3000, 0x33);
    // 12 characters make a narrow, tall symbol, so that it takes more than one band and the cancel
    // can fall between them.
    GridParams p = Request600(payload, 12);
    uint16_t w, h;
    ASSERT_EQ(GetGridParam(&p, &w, &h), DW_OK);
    p.progress = Record;
    OwnedBitmap counted(w, h);
    events.clear();
    ASSERT_EQ(FillGrid(&p, &counted.bitmap), DW_OK);
    // A first run without cancelling counts the reports up to 50, which belong to encoding, so the
    // second run can be stopped at a known point after them.
    const int encodingEvents = int(
        std::count_if(events.begin(), events.end(), [](auto e) { return e.second <= 50; }));

    OwnedBitmap b(w, h);
    p.progress = CancelLater;
    cancelAfter = encodingEvents + 1; /* the first band is copied, the second is refused */
    EXPECT_EQ(FillGrid(&p, &b.bitmap), DW_ERR_CANCELLED);
    // Dot (15, h - 16) lies on the frame at the bottom left corner, and (16, h - 17) is the first
    // dot of the last row of cells.
    EXPECT_FALSE(b.White(15, h - 16));
    EXPECT_TRUE(b.White(16, h - 17)) << "later bands stay white";
    cancelAfter = 3;
    EXPECT_EQ(FillGrid(&p, &b.bitmap), DW_ERR_CANCELLED) << "cancelled while encoding";
}

TEST(Filler, FreshThreadStartsFromOne) {
    // One step of the generator from state 1: 214013 + 2531011 = 2745024, shifted right by 16
    // gives 41.
    const uint8_t expected = uint8_t(((1u * 214013u + 2531011u) >> 16) & 0x7FFF);
    uint8_t first = 0, second = 0;
    // A new thread has its own generator state, so the result does not depend on filler bytes
    // drawn by earlier tests. The join comes before the values are read.
    std::thread([&] {
        first = dw::NextFillerByte();
        second = dw::NextFillerByte();
    }).join();
    EXPECT_EQ(first, expected);
    // The second step goes on from the full 32-bit state, not from the byte returned, and wraps
    // modulo 2^32.
    const uint32_t s2 = (1u * 214013u + 2531011u) * 214013u + 2531011u;
    EXPECT_EQ(second, uint8_t((s2 >> 16) & 0x7FFF));
}

} // namespace
