/*
 * Checks the geometry the writer computes for a symbol: dots per cell, characters, lines, bitmap
 * and physical size, and the largest payload. Request builds a request, GetGridParam fills the
 * results into the same struct, and the tests compare those fields or the error code. Measure
 * works the cell size back out of the bitmap size, so the resolution tables are tested by their
 * effect. Since GetGridParam writes into its argument, the loops build a fresh request for each
 * case.
 */
#include "dotweave/writer.h"
#include "symbol/codec.h"

#include <gtest/gtest.h>

namespace {

GridParams Request(uint16_t scan, uint16_t px, uint16_t py, uint16_t chars, uint32_t length = 100) {
    // Everything not set here stays zero: table 0, no flags, no requested width or height. A test
    // then adds just the fields it is about.
    GridParams p{};
    p.scanResolution = scan;
    p.printResolutionX = px;
    p.printResolutionY = py;
    p.requestedCharsPerLine = chars;
    p.dataLength = length;
    p.minEccLevel = 10;
    return p;
}

struct Geometry {
    int32_t result;
    int dX, dY; /* derived from the bitmap size */
};

// Takes the request by value, so the caller's struct stays as it was. The 32 is a margin of 16
// dots on both sides; the rest is shared among 8 cells a character, and 4 rows for every 3 lines.
// A 224 x 96 bitmap with 12 characters and 24 lines gives 192 / 96 = 2 and 64 / 32 = 2.
Geometry Measure(GridParams p) {
    uint16_t w = 0, h = 0;
    Geometry g{GetGridParam(&p, &w, &h), 0, 0};
    // charsPerLine and lines are divisors and start at zero, so they are used only after success.
    // A failure keeps 0 and 0, which is what the error rows of the table expect.
    if (g.result == DW_OK) {
        g.dX = (w - 32) / (p.charsPerLine * 8);
        g.dY = (h - 32) / (p.lines * 4 / 3);
    }
    return g;
}

// Table 0 rounds a resolution without a row of its own to the hundred, so 650 is handled as 600
// and gives 6 dots, while 726 becomes 700 and is refused. Table 1 takes exact values only, so 453
// and 455 fail there although 454 works.
TEST(Geometry, DotsPerCellFromTables) {
    struct Case {
        uint16_t scan, px, py, table;
        int32_t result;
        int dX, dY;
    } cases[] = {
        {300, 600, 600, 0, DW_OK, 6, 6},
        {0, 600, 600, 0, DW_OK, 6, 6}, /* scan 0 counts as 300 */
        {300, 250, 250, 0, DW_OK, 2, 2},
        {300, 350, 350, 0, DW_OK, 3, 3}, /* rounded to 200, 300 */
        {300, 650, 650, 0, DW_OK, 6, 6},
        {300, 360, 360, 0, DW_OK, 4, 4}, /* 360 is its own row */
        {400, 300, 300, 0, DW_OK, 3, 3},
        {400, 300, 600, 0, DW_ERR_RESOLUTION, 0, 0}, /* square-only */
        {300, 600, 1200, 0, DW_OK, 6, 12},
        {600, 200, 200, 0, DW_ERR_RESOLUTION, 0, 0},
        {300, 500, 500, 0, DW_ERR_RESOLUTION, 0, 0},
        {250, 600, 600, 0, DW_ERR_RESOLUTION, 0, 0},
        {300, 0, 0, 0, DW_ERR_RESOLUTION, 0, 0},
        {300, 454, 454, 1, DW_OK, 4, 4},
        {0, 1200, 1200, 1, DW_OK, 11, 11},
        {400, 600, 600, 1, DW_OK, 4, 4},
        {300, 600, 600, 1, DW_ERR_RESOLUTION, 0, 0},
        {200, 454, 454, 1, DW_ERR_RESOLUTION, 0, 0},
        {300, 650, 650, 1, DW_ERR_RESOLUTION, 0, 0}, /* no rounding */
        {204, 300, 300, 0, DW_OK, 6, 6},
        {204, 360, 360, 0, DW_OK, 7, 7}, /* fax mode */
        {204, 200, 360, 0, DW_ERR_RESOLUTION, 0, 0},
        {204, 84, 84, 0, DW_ERR_RESOLUTION, 0, 0},
        {204, 801, 801, 0, DW_ERR_RESOLUTION, 0, 0},
        {204, 85, 178, 0, DW_OK, 2, 2},
        {204, 779, 800, 0, DW_OK, 16, 16},
        {204, 179, 278, 0, DW_OK, 4, 4},
        /* rows of their own, and their neighbours, which are rounded to the hundred */
        {300, 453, 453, 0, DW_OK, 4, 4},
        {300, 454, 454, 0, DW_OK, 5, 5},
        {300, 455, 455, 0, DW_OK, 4, 4},
        {300, 680, 680, 0, DW_OK, 6, 6},
        {300, 681, 681, 0, DW_OK, 7, 7},
        {300, 682, 682, 0, DW_OK, 6, 6},
        {300, 726, 726, 0, DW_ERR_RESOLUTION, 0, 0},
        {300, 727, 727, 0, DW_OK, 8, 8},
        {300, 728, 728, 0, DW_ERR_RESOLUTION, 0, 0},
        {300, 908, 908, 0, DW_ERR_RESOLUTION, 0, 0},
        {300, 909, 909, 0, DW_OK, 10, 10},
        {300, 910, 910, 0, DW_ERR_RESOLUTION, 0, 0},
        {200, 454, 454, 0, DW_OK, 7, 7},
        {600, 681, 681, 0, DW_OK, 4, 4},
        {400, 727, 727, 0, DW_OK, 6, 6},
        {600, 909, 909, 0, DW_OK, 5, 5},
        {300, 453, 453, 1, DW_ERR_RESOLUTION, 0, 0},
        {300, 455, 455, 1, DW_ERR_RESOLUTION, 0, 0},
        {600, 681, 681, 1, DW_OK, 3, 3},
        {300, 727, 727, 1, DW_OK, 7, 7},
        {400, 909, 909, 1, DW_OK, 6, 6},
        {300, 908, 908, 1, DW_ERR_RESOLUTION, 0, 0},
        {300, 680, 680, 1, DW_ERR_RESOLUTION, 0, 0},
        /* 190 to 289 count as 200, 290 to 389 as 300 */
        {300, 189, 189, 0, DW_ERR_RESOLUTION, 0, 0},
        {300, 190, 190, 0, DW_OK, 2, 2},
        {200, 289, 289, 0, DW_OK, 3, 3},
        {200, 290, 290, 0, DW_OK, 5, 5},
        {200, 389, 389, 0, DW_OK, 5, 5},
        {200, 390, 390, 0, DW_OK, 6, 6},
    };
    for (const Case &c : cases) {
        // 16 characters and a payload of 100 bytes suit every row, so a result can differ only
        // through the resolutions and the table.
        GridParams p = Request(c.scan, c.px, c.py, 16);
        p.cellTable = c.table;
        const Geometry g = Measure(p);
        // The table is part of the message because the same resolutions can differ by it: 300 with
        // 600x600 works in table 0 and fails in table 1.
        EXPECT_EQ(g.result, c.result) << c.scan << " " << c.px << "x" << c.py << " table " << c.table;
        EXPECT_EQ(g.dX, c.dX) << c.scan << " " << c.px << "x" << c.py;
        EXPECT_EQ(g.dY, c.dY) << c.scan << " " << c.px << "x" << c.py;
    }
}

TEST(Geometry, RequestedCharsPerLine) {
    // 4 and 84 are the two ends of the accepted range.
    for (uint16_t chars : {4, 84}) {
        GridParams p = Request(300, 600, 600, chars);
        EXPECT_EQ(GetGridParam(&p, nullptr, nullptr), DW_OK);
        EXPECT_EQ(p.charsPerLine, chars);
    }
    // 2, 6 and 86 are not multiples of 4; 88 is one, but lies above the limit of 84.
    for (uint16_t chars : {2, 6, 86, 88}) {
        GridParams p = Request(300, 600, 600, chars);
        EXPECT_EQ(GetGridParam(&p, nullptr, nullptr), DW_ERR_CHARS_PER_LINE) << chars;
    }
    // With no characters, width or height there is nothing to size the symbol by, which is a bad
    // request and not a wrong character count.
    GridParams none = Request(300, 600, 600, 0);
    EXPECT_EQ(GetGridParam(&none, nullptr, nullptr), DW_ERR_BAD_REQUEST);
}

TEST(Geometry, LengthLimitsComeFirst) {
    /* An unsupported resolution shows that the length was checked before anything else. */
    GridParams atLimit = Request(300, 500, 500, 16, 327680), over = Request(300, 500, 500, 16, 327681);
    EXPECT_EQ(GetGridParam(&atLimit, nullptr, nullptr), DW_ERR_RESOLUTION);
    EXPECT_EQ(GetGridParam(&over, nullptr, nullptr), DW_ERR_TOO_LONG);
    // Scan 204 has its own, lower limit, 81920 bytes against 327680. 84 dpi is refused in this
    // mode, so it plays the part 500 dpi plays above.
    GridParams faxAtLimit = Request(204, 84, 84, 16, 81920), faxOver = Request(204, 84, 84, 16, 81921);
    EXPECT_EQ(GetGridParam(&faxAtLimit, nullptr, nullptr), DW_ERR_RESOLUTION);
    EXPECT_EQ(GetGridParam(&faxOver, nullptr, nullptr), DW_ERR_TOO_LONG);
}

// Requested sizes are in 1/100 inch, so characters are width x 10 / 80: 136 gives 17, cut to 16 as
// a multiple of 4. A width of 10 gives 1 and is raised to 4; 1000 gives 125 and is lowered to 84.
TEST(Geometry, WidthAndHeightToCharsAndLines) {
    /* 600 dpi print, 300 scan: 6 dots a cell, a character 80/1000 inch wide, a line 13/1000 high. */
    struct Case {
        uint16_t width, height;
        uint32_t flags;
        uint16_t chars, lines;
    } cases[] = {
        {10, 0, 0, 4, 0},     {136, 0, 0, 16, 0},   {1000, 0, 0, 84, 0},  /* clamped, 17 -> 16 */
        {640, 10, 1, 80, 24}, {640, 62, 1, 80, 24}, {640, 63, 1, 80, 48}, /* 47 lines -> 24, 48 -> 48 */
        {0, 63, 0, 0, 48},
    };
    for (const Case &c : cases) {
        GridParams p = Request(300, 600, 600, 0, 10);
        p.requestedWidth = c.width;
        p.requestedHeight = c.height;
        p.flags = c.flags;
        ASSERT_EQ(GetGridParam(&p, nullptr, nullptr), DW_OK) << c.width << "x" << c.height;
        // A zero in the table marks a dimension that the payload decides; it is left unchecked.
        if (c.chars) {
            EXPECT_EQ(p.charsPerLine, c.chars) << c.width;
        }
        if (c.lines) {
            EXPECT_EQ(p.lines, c.lines) << c.height;
        }
    }
}

// A width of 32 gives 32 x 10 / 80 = 4 characters, and a height of 31 gives 31 x 10 / 13 = 23
// lines, raised to 24. So the fourth row asks for exactly 4 x 24, while the first three leave one
// dimension free and must get the next size up.
TEST(Geometry, AFreeDimensionNeverGivesTheUnfoundFourByTwentyFour) {
    /* 10 bytes fit 4 x 24; that symbol is only made when both dimensions are fixed. */
    struct Case {
        uint16_t chars, width, height;
        uint32_t flags;
        uint16_t wantChars, wantLines;
    } cases[] = {
        {4, 0, 0, 0, 4, 48},                      /* lines free */
        {0, 10, 0, 0, 4, 48},                     /* width to 4 characters, lines free */
        {0, 0, 31, 0, 8, 24},                     /* 24 lines, characters free */
        {0, 32, 31, DW_FLAG_HEIGHT_FIXED, 4, 24}, /* both fixed */
        {8, 0, 0, 0, 8, 24},                      /* already large enough */
    };
    for (const Case &c : cases) {
        GridParams p = Request(300, 600, 600, c.chars, 10);
        p.requestedWidth = c.width, p.requestedHeight = c.height, p.flags = c.flags;
        ASSERT_EQ(GetGridParam(&p, nullptr, nullptr), DW_OK) << c.chars << " " << c.width << "x" << c.height;
        EXPECT_EQ(p.charsPerLine, c.wantChars) << c.chars << " " << c.width << "x" << c.height;
        EXPECT_EQ(p.lines, c.wantLines) << c.chars << " " << c.width << "x" << c.height;
    }
}

TEST(Geometry, LineHeightTruncatesDotsTimes1333) {
    /* d = dY x 1333 / print in 1/1000 inch: 9 dots at 600 dpi give 19 (19.995), 6 give 13;
     * lines from a height are height x 10 / d, in whole groups of 24. */
    struct Case {
        uint16_t scan, print, height;
        uint16_t lines, symbolHeight;
    } cases[] = {
        {200, 600, 91, 24, 19 * 24 / 10},
        {200, 600, 92, 48, 19 * 48 / 10}, /* 47.9 and 48.4 lines */
        {300, 600, 62, 24, 13 * 24 / 10},
        {300, 600, 63, 48, 13 * 48 / 10},
    };
    for (const Case &c : cases) {
        GridParams p = Request(c.scan, c.print, c.print, 0, 10);
        // Width and height are both given along with the fixed flag, so the lines follow from the
        // height and not from the 10 byte payload.
        p.requestedWidth = 300;
        p.requestedHeight = c.height;
        p.flags = DW_FLAG_HEIGHT_FIXED;
        ASSERT_EQ(GetGridParam(&p, nullptr, nullptr), DW_OK) << c.scan << " " << c.height;
        EXPECT_EQ(p.lines, c.lines) << c.scan << " " << c.height;
        EXPECT_EQ(p.symbolHeight, c.symbolHeight) << c.scan << " " << c.height;
    }
}

TEST(Geometry, OutputsAreConsistent) {
    GridParams p = Request(300, 600, 600, 40, 2000);
    uint16_t w = 0, h = 0;
    ASSERT_EQ(GetGridParam(&p, &w, &h), DW_OK);
    EXPECT_EQ(p.lines % 24, 0);
    EXPECT_EQ(w, 40 * 8 * 6 + 32);
    // Every 3 lines of data are printed as 4 rows, the fourth being the check line, hence lines x
    // 4 / 3. That is a whole number because lines is a multiple of 24.
    EXPECT_EQ(h, 6 * (p.lines * 4 / 3) + 32);
    EXPECT_EQ(p.symbolWidth, 80 * 40 / 10);
    EXPECT_EQ(p.symbolHeight, 13 * p.lines / 10);
    EXPECT_GT(p.codewordLength, p.checkBytes);
    // The level is the check bytes as a percentage of the data bytes, capped at 100: 20 check
    // bytes in a codeword of 120 give 20 x 100 / 100 = 20. The reported level does not go below
    // the 10 that Request asks for.
    const unsigned level = std::min(100u, p.checkBytes * 100u / (p.codewordLength - p.checkBytes));
    EXPECT_EQ(p.eccLevel, std::max(level, 10u));
    /* the smallest symbol: 24 lines fewer would not carry the payload at the level */
    dw::EccParams smaller{10, 2000, 48, 40, uint32_t(p.lines - 24), 0, 0, 0, 0, 0};
    // Lines grow in steps of 24, so a refusal one step down proves that no shorter symbol of 40
    // characters would do.
    EXPECT_EQ(dw::EccCapacity(&smaller), dw::kEccTooLong);
    // The 9 is planted so that a zero afterwards can only come from the second call, which reuses
    // the struct the first one filled.
    p.dotsPerCell = 9;
    GetGridParam(&p, nullptr, nullptr);
    EXPECT_EQ(p.dotsPerCell, 0) << "every geometry computation clears the override";
}

TEST(Geometry, GridSizeOfThe224By96Bitmap) {
    /* 2 x 2 dots per cell, 12 characters, 24 lines */
    GridParams p = Request(300, 200, 200, 12, 20);
    uint16_t w = 0, h = 0;
    ASSERT_EQ(GetGridParam(&p, &w, &h), DW_OK);
    EXPECT_EQ(p.lines, 24);
    // 12 x 8 cells x 2 dots + 32 = 224, and 24 lines make 32 rows x 2 dots + 32 = 96.
    EXPECT_EQ(w, 224);
    EXPECT_EQ(h, 96);
    ASSERT_EQ(GetGridSize(&p, &w, &h), DW_OK);
    // The physical size takes off 28 dots, not the whole margin of 32: 196 dots at 200 dpi are 98
    // hundredths of an inch, and the height comes to 34.
    EXPECT_EQ(w, (224 - 28) * 100 / 200);
    EXPECT_EQ(h, (96 - 28) * 100 / 200);
    GridParams bad = Request(300, 0, 0, 12, 20);
    EXPECT_EQ(GetGridSize(&bad, &w, &h), DW_ERR_RESOLUTION) << "print resolution 0 must not divide by zero";
}

TEST(Geometry, DataLengthIsTheLargestFittingPayload) {
    GridParams p = Request(300, 600, 600, 0, 77);
    p.requestedWidth = 400;
    p.requestedHeight = 300;
    // The flags and the length of 77 are there to be found unchanged after the call, though the
    // search for the largest payload has to try other lengths.
    p.flags = 0x10;
    int32_t maxLength = 0;
    ASSERT_EQ(GetDataLength(&p, &maxLength), DW_OK);
    EXPECT_EQ(p.flags, 0x10u);
    EXPECT_EQ(p.dataLength, 77u);
    GridParams fits = p, fails = p;
    fits.flags = fails.flags = DW_FLAG_HEIGHT_FIXED;
    // The reported length is 40 bytes below what GetGridParam accepts for the same size: if 1000
    // were the last length to fit, 960 would be reported. One byte more than that limit must fail.
    fits.dataLength = uint32_t(maxLength + 40);
    fails.dataLength = uint32_t(maxLength + 41);
    EXPECT_EQ(GetGridParam(&fits, nullptr, nullptr), DW_OK);
    EXPECT_EQ(GetGridParam(&fails, nullptr, nullptr), DW_ERR_TOO_LONG);

    GridParams nothing = p;
    nothing.scanResolution = 250;
    ASSERT_EQ(GetDataLength(&nothing, &maxLength), DW_OK);
    // An unsupported scan resolution is no error here: nothing fits, so the result is 0 - 40.
    // Callers have to expect a negative length along with DW_OK.
    EXPECT_EQ(maxLength, -40);
}

TEST(Geometry, NullArguments) {
    // Left without values because only the result codes are looked at.
    uint16_t w, h;
    int32_t n;
    EXPECT_EQ(GetGridParam(nullptr, &w, &h), DW_ERR_BAD_REQUEST);
    EXPECT_EQ(GetGridSize(nullptr, &w, &h), DW_ERR_BAD_REQUEST);
    EXPECT_EQ(GetDataLength(nullptr, &n), DW_ERR_BAD_REQUEST);
}

} // namespace
