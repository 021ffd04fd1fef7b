/* Cell texture counts, the class bounds and the three smoothing filters. */
#include "framing/cell_map.h"
#include "framing/framer.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace dw {
namespace {

/* An 8-bit page converted to the working image; light(x, y) tells which pixels are light. */
struct Image {
    std::vector<uint8_t> grey;
    MemoryBudget budget;
    WorkingImage work;
    Image(int w, int h, const std::function<bool(int, int)> &light) : grey(size_t(w) * size_t(h)) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) grey[size_t(y) * size_t(w) + size_t(x)] = light(x, y) ? 200 : 20;
        EXPECT_TRUE(work.Obtain(uint16_t(w), uint16_t(h), budget));
        work.ConvertGrey(grey.data(), uint16_t(w), 128);
    }
};

TEST(CellClassifier, CountsTransitionsAtThreePixelsAndLightSamples) {
    struct Case {
        const char *name;
        std::function<bool(int, int)> light;
        int h, v, n;
        CellClass cls;
    } cases[] = {
        {"all light", [](int, int) { return true; }, 0, 0, 1 + 324, CELL_FLAT},
        {"all ink", [](int, int) { return false; }, 0, 0, 1, CELL_FLAT},
        /* every pair 3 apart differs across: H = 81 x 4, above the upper bound */
        {"stripes 3 wide", [](int x, int) { return (x / 3) % 2 == 0; }, 324, 0, 1 + 4 * 54, CELL_PLAIN},
        {"one light column", [](int x, int) { return x == 0; }, 36, 0, 37, CELL_TEXTURED},
        {"bars 3 high", [](int, int y) { return (y / 3) % 2 == 0; }, 0, 324, 1 + 4 * 54, CELL_PLAIN},
    };
    for (const Case &c : cases) {
        Image img(18, 18, c.light);
        const CellTexture t = MeasureCell(img.work, 0, 0);
        EXPECT_EQ(t.h, c.h) << c.name;
        EXPECT_EQ(t.v, c.v) << c.name;
        EXPECT_EQ(t.n, c.n) << c.name;
        EXPECT_EQ(ClassifyCell(img.work, 0, 0), c.cls) << c.name;
    }
}

TEST(CellClassifier, CellsInsideTheBufferCountAsCellsAtItsEdges) {
    /* the counts as the samples define them, each read through the bounds-checked At() */
    auto reference = [](const WorkingImage &img, int x, int y) {
        CellTexture t{0, 0, 1};
        for (int j = 0; j < kCell; j += 2)
            for (int i = 0; i < 9; ++i) {
                const uint8_t p = img.At(x + i, y + j);
                if (p != img.At(x + i + kClassifierShift, y + j)) t.h += 4;
                if (p != 0) t.n += 4;
            }
        for (int i = 0; i < kCell; i += 2)
            for (int j = 0; j < 9; ++j)
                if (img.At(x + i, y + j) != img.At(x + i, y + j + kClassifierShift)) t.v += 4;
        return t;
    };
    Image img(61, 47,
              [](int x, int y) { return ((uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u) >> 7) % 3 != 0; });
    for (int y = -20; y < 60; ++y)
        for (int x = -20; x < 75; ++x) {
            const CellTexture got = MeasureCell(img.work, x, y), want = reference(img.work, x, y);
            ASSERT_EQ(got.h, want.h) << x << "," << y;
            ASSERT_EQ(got.v, want.v) << x << "," << y;
            ASSERT_EQ(got.n, want.n) << x << "," << y;
        }
}

/* The counts of the cell at (x, y) taken pixel by pixel: changes 3 pixels across on the
 * first 9 columns of every second row, light samples there, changes 3 pixels down on every
 * second column of the first 9 rows; 4 for each, the light count from 1. */
CellTexture PlainCount(const WorkingImage &work, int x, int y) {
    CellTexture t{0, 0, 1};
    for (int j = 0; j < kCell; j += 2)
        for (int i = 0; i < 9; ++i) {
            t.h += 4 * (work.At(x + i, y + j) != work.At(x + i + 3, y + j));
            t.n += 4 * (work.At(x + i, y + j) != 0);
        }
    for (int j = 0; j < 9; ++j)
        for (int i = 0; i < kCell; i += 2) t.v += 4 * (work.At(x + i, y + j) != work.At(x + i, y + j + 3));
    return t;
}

/* Random pages: the counts of a row of cells, read eight pixels at a time, are those taken
 * pixel by pixel. */
TEST(CellClassifier, ARowOfCellsCountsAsEachCellAlone) {
    /* pages whose last cells end at the image's edge and pages with a spare strip */
    for (const auto &[w, h] : {std::pair{54, 36}, {61, 47}, {127, 80}, {18, 18}}) {
        Image img(w, h, [](int x, int y) {
            return ((uint32_t(x) * 2246822519u ^ uint32_t(y) * 3266489917u) >> 9) % 5 > 1;
        });
        const int cells = w / kCell;
        std::vector<CellTexture> row(static_cast<size_t>(cells));
        for (int cy = 0; cy < h / kCell; ++cy) {
            MeasureCellRow(img.work, cy * kCell, cells, row.data());
            for (int cx = 0; cx < cells; ++cx) {
                const CellTexture want = PlainCount(img.work, cx * kCell, cy * kCell), got = row[size_t(cx)];
                ASSERT_EQ(got.h, want.h) << w << "x" << h << " cell " << cx << "," << cy;
                ASSERT_EQ(got.v, want.v) << w << "x" << h << " cell " << cx << "," << cy;
                ASSERT_EQ(got.n, want.n) << w << "x" << h << " cell " << cx << "," << cy;
            }
        }
    }
}

TEST(CellClassifier, BoundsOfTransitionsAndLightShare) {
    struct Case {
        int h, v, n;
        CellClass cls;
    } cases[] = {
        {80, 0, 1, CELL_PLAIN},     /* 20 differing pairs: no texture */
        {84, 0, 1, CELL_TEXTURED},  /* 21 pairs */
        {256, 0, 1, CELL_TEXTURED}, /* 64 pairs */
        {260, 0, 1, CELL_PLAIN},    /* 65 pairs */
        /* the open bounds themselves, 81 < H < 259, and one step inside */
        {81, 0, 1, CELL_PLAIN},
        {82, 0, 1, CELL_TEXTURED},
        {258, 0, 1, CELL_TEXTURED},
        {259, 0, 1, CELL_PLAIN},
        {0, 81, 1, CELL_PLAIN},
        {0, 82, 1, CELL_TEXTURED},
        {0, 258, 1, CELL_TEXTURED},
        {0, 259, 1, CELL_PLAIN},
        {0, 84, 1, CELL_TEXTURED},
        {0, 260, 1, CELL_PLAIN},
        {16, 16, 100, CELL_FLAT}, /* uniform both ways wins over the light share */
        /* uniform is H < 18 and V < 18 */
        {17, 17, 1, CELL_FLAT},
        {18, 17, 1, CELL_PLAIN},
        {17, 18, 1, CELL_PLAIN},
        {16, 20, 1, CELL_PLAIN},
        {40, 40, 29, CELL_TEXTURED}, /* 7 light samples: m = 26 */
        {40, 40, 25, CELL_PLAIN},    /* 6 light samples: m = 23 */
        /* m = (300 N) / 324 against 25 <= m <= 75, truncated, not rounded */
        {40, 40, 26, CELL_PLAIN},    /* m = 24 (24.07) */
        {40, 40, 27, CELL_TEXTURED}, /* m = 25 exactly */
        {40, 40, 80, CELL_TEXTURED}, /* m = 74 */
        {40, 40, 81, CELL_TEXTURED}, /* m = 75 */
        {40, 40, 82, CELL_TEXTURED}, /* m = 75 (75.93): rounding would make it 76 */
        {40, 40, 83, CELL_PLAIN},    /* m = 76 */
        {40, 40, 85, CELL_PLAIN},    /* m = 78 */
    };
    for (const Case &c : cases) EXPECT_EQ(ClassifyTexture({c.h, c.v, c.n}), c.cls) << c.h << " " << c.v << " " << c.n;
}

/* A map of an all-light image (every cell flat) whose textured layer the test sets. */
struct Map {
    Image img;
    MemoryBudget budget;
    CellMap map;
    Map(int cellsX, int cellsY) : img(cellsX * 18, cellsY * 18, [](int, int) { return true; }) {
        EXPECT_TRUE(map.Build(img.work, budget));
    }
    /* cell (cx, cy) is at map position (cx + 2, cy + 2) */
    void Set(int cx, int cy, uint8_t v = 1) { map.SetTextured(cx + 2, cy + 2, v); }
    int Get(int cx, int cy) const { return map.Textured(cx + 2, cy + 2); }
    int Count() const {
        int n = 0;
        for (int r = 0; r < map.Down(); ++r)
            for (int c = 0; c < map.Across(); ++c) n += map.Textured(c, r);
        return n;
    }
};

TEST(CellMap, FlatImageHasNoTexture) {
    Map m(10, 8);
    EXPECT_EQ(m.map.CellsX(), 10);
    EXPECT_EQ(m.map.Across(), 14);
    EXPECT_EQ(m.map.Down(), 12);
    EXPECT_EQ(m.Count(), 0);
    EXPECT_TRUE(m.map.Flat(2, 2));
    EXPECT_FALSE(m.map.Flat(1, 1)); /* the margin is never classified */
}

TEST(CellMap, TexturedBlockSurvivesAndLonelyCellGoes) {
    /* cells with one light column are textured by their light share */
    Image img(30 * 18, 20 * 18, [](int x, int y) {
        const int cx = x / 18, cy = y / 18;
        const bool block = cx >= 5 && cx < 20 && cy >= 4 && cy < 16;
        const bool lonely = cx == 25 && cy == 10;
        return (block || lonely) ? x % 18 == 0 : true;
    });
    MemoryBudget budget;
    CellMap map;
    ASSERT_TRUE(map.Build(img.work, budget));
    EXPECT_EQ(map.Textured(25 + 2, 10 + 2), 0);
    EXPECT_EQ(map.Textured(12 + 2, 10 + 2), 1);
    EXPECT_EQ(map.Textured(4 + 2, 10 + 2), 0);
}

/* The smoothing stops at the first pass that changes nothing: the layer it leaves is the
 * one all 16 passes give, and one more pass changes nothing. */
TEST(CellMap, SmoothingStopsAtItsFixedPoint) {
    /* a textured block with a ragged edge and scattered textured cells around it */
    Image img(40 * 18, 30 * 18, [](int x, int y) {
        const int cx = x / 18, cy = y / 18;
        const bool block = cx >= 6 && cx < 24 + (cy % 3) && cy >= 5 && cy < 22;
        const bool scattered = (cx * 7 + cy * 11) % 13 == 0;
        return (block || scattered) ? x % 18 == 0 : true;
    });
    MemoryBudget budget;
    CellMap built, full;
    ASSERT_TRUE(built.Build(img.work, budget));
    ASSERT_TRUE(full.Build(img.work, budget));
    for (int r = 0; r < full.Down(); ++r)
        for (int c = 0; c < full.Across(); ++c) full.SetTextured(c, r, full.RawTextured(c, r) ? 1 : 0);
    int changingPasses = 0;
    for (int pass = 0; pass < 16; ++pass) {
        bool changed = full.NeighbourFilter();
        changed = full.MajorityFilter() || changed;
        changed = full.ErosionFilter() || changed;
        changingPasses += changed;
    }
    EXPECT_GT(changingPasses, 0);
    int textured = 0;
    for (int r = 0; r < full.Down(); ++r)
        for (int c = 0; c < full.Across(); ++c) {
            EXPECT_EQ(built.Textured(c, r), full.Textured(c, r)) << c << " " << r;
            textured += built.Textured(c, r);
        }
    EXPECT_GT(textured, 100);
    EXPECT_FALSE(built.NeighbourFilter());
    EXPECT_FALSE(built.MajorityFilter());
    EXPECT_FALSE(built.ErosionFilter());
}

/* A region is analysed when it spans 4 cells on each side and 10 on one: a smaller map
 * cannot hold one, and is not searched. */
TEST(CellMap, RoomForAnAnalysedRegion) {
    struct Case {
        int32_t x, y;
        bool room;
    } cases[] = {{10, 4, true},  {4, 10, true}, {9, 9, false}, {3, 40, false},
                 {40, 3, false}, {9, 4, false}, {0, 0, false}, {3639, 3639, true}};
    for (const Case &c : cases) EXPECT_EQ(MapCanHoldLeaf(c.x, c.y), c.room) << c.x << " x " << c.y;
}

TEST(CellMap, NeighbourFilter) {
    Map m(10, 10);
    m.Set(1, 1); /* isolated: goes */
    /* (6, 6) unset with 7 set neighbours: joins */
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if ((dx || dy) && !(dx == 1 && dy == 1)) m.Set(6 + dx, 6 + dy);
    EXPECT_TRUE(m.map.NeighbourFilter());
    EXPECT_EQ(m.Get(1, 1), 0);
    EXPECT_EQ(m.Get(6, 6), 1);
    EXPECT_EQ(m.Get(7, 7), 0); /* 2 set neighbours: left as it was */

    Map k(10, 10);
    /* (4, 4) with exactly 6 neighbours, set and unset */
    const int ring[6][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}};
    for (auto &d : ring) k.Set(4 + d[0], 4 + d[1]);
    k.map.NeighbourFilter();
    EXPECT_EQ(k.Get(4, 4), 0);
    k.Set(4, 4);
    for (auto &d : ring) k.Set(4 + d[0], 4 + d[1]);
    k.map.NeighbourFilter();
    EXPECT_EQ(k.Get(4, 4), 1);

    /* the range stops two cells short of the last row and column: cell 8 is map 10 */
    Map e(10, 10);
    e.Set(9, 9);
    e.Set(8, 5);
    e.map.NeighbourFilter();
    EXPECT_EQ(e.Get(9, 9), 1);
    EXPECT_EQ(e.Get(8, 5), 1);
}

TEST(CellMap, NeighbourFilterIdleOnTwoCellImages) {
    Map m(2, 2); /* 36 x 36 pixels */
    m.Set(0, 0);
    m.map.NeighbourFilter();
    EXPECT_EQ(m.Get(0, 0), 1);
}

TEST(CellMap, MajorityAndErosion) {
    Map m(12, 12);
    /* 21 of 25 around (5, 5): set by majority; window at (9, 9) with 9 set: cleared */
    for (int y = 3; y <= 7; ++y)
        for (int x = 3; x <= 7; ++x)
            if (!((x == 5 && y == 5) || (x == 3 && y == 3) || (x == 7 && y == 7) || (x == 3 && y == 7))) m.Set(x, y);
    m.map.MajorityFilter();
    EXPECT_EQ(m.Get(5, 5), 1);

    Map e(12, 12);
    /* a 3 x 4 block: 12 set cells in any 7 x 7 window, fewer than 15: eroded away */
    for (int y = 4; y < 8; ++y)
        for (int x = 4; x < 7; ++x) e.Set(x, y);
    e.map.ErosionFilter();
    EXPECT_EQ(e.Count(), 0);
    Map f(12, 12);
    for (int y = 4; y < 8; ++y)
        for (int x = 4; x < 8; ++x) f.Set(x, y); /* 16 cells */
    f.map.ErosionFilter();
    EXPECT_EQ(f.Get(5, 5), 1);
    EXPECT_EQ(f.Count(), 16);
}

/* The 5 x 5 majority: a window sum below 10 clears the centre, above 20 sets it, and
 * anything from 10 to 20 leaves it as it was. The set cells fill the window around (5, 5)
 * row by row, the centre itself counted first when it is set. */
TEST(CellMap, MajorityBoundsAre10And20) {
    struct Case {
        bool centre;
        int cells; /* set cells in the window, the centre included */
        int after;
    } cases[] = {{true, 9, 0}, {true, 10, 1}, {true, 20, 1}, {false, 20, 0}, {false, 21, 1}, {false, 10, 0}};
    for (const Case &c : cases) {
        Map m(12, 12);
        int n = 0;
        if (c.centre) m.Set(5, 5), ++n;
        for (int y = 3; y <= 7; ++y)
            for (int x = 3; x <= 7; ++x)
                if (!(x == 5 && y == 5) && n < c.cells) m.Set(x, y), ++n;
        ASSERT_EQ(m.Count(), c.cells);
        m.map.MajorityFilter();
        EXPECT_EQ(m.Get(5, 5), c.after) << c.centre << " " << c.cells;
    }
}

/* A set cell stays when its 7 x 7 window, itself included, holds at least 15 set cells.
 * The cells lie in rows 4 and 5 from column 2 to 8 (three cells either side of the
 * centre (5, 5), so a smaller window would miss some), then (5, 6) and (5, 3). */
TEST(CellMap, ErosionKeepsACellWithFifteenInItsWindow) {
    struct Case {
        int cells;
        int kept;
    } cases[] = {{13, 0}, {14, 0}, {15, 1}, {16, 1}};
    for (const Case &c : cases) {
        Map m(12, 12);
        int n = 0;
        for (int y : {5, 4})
            for (int x = 2; x <= 8 && n < c.cells; ++x, ++n) m.Set(x, y);
        if (n++ < c.cells) m.Set(5, 6);
        if (n++ < c.cells) m.Set(5, 3);
        ASSERT_EQ(m.Count(), c.cells);
        m.map.ErosionFilter();
        EXPECT_EQ(m.Get(5, 5), c.kept) << c.cells << " cells";
    }
}

} // namespace
} // namespace dw
