#include "symbol/codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace dw {
namespace {

TEST(EccCapacity, LayoutInvariants) {
    struct Case {
        uint32_t level, length, chars, lines;
    } cases[] = {{10, 0, 4, 0},      {25, 1, 4, 0},       {25, 20000, 84, 0}, {50, 5000, 0, 480}, {0, 100, 40, 96},
                 {100, 100, 40, 96}, {20, 250000, 84, 0}, {10, 1000, 0, 24},  {30, 3000, 12, 0}};
    for (const Case &c : cases) {
        EccParams p{c.level, c.length, 48, c.chars, c.lines, 0, 0, 0, 0, 0};
        ASSERT_EQ(EccCapacity(&p), 1) << c.length;
        const uint32_t total = p.charsPerLine * p.lines;
        EXPECT_EQ(p.charsPerLine % 4, 0u);
        EXPECT_TRUE(p.charsPerLine >= 4 && p.charsPerLine <= 84);
        EXPECT_EQ(p.lines % 24, 0u);
        EXPECT_LE(total, kMaxSymbolBytes);
        EXPECT_LE(p.codewordLength, 255u);
        EXPECT_GT(p.codewordLength, p.checkBytes);
        EXPECT_EQ(p.dataBytes, p.codewordLength - p.checkBytes);
        EXPECT_EQ(p.codewordCount, (total - 48) / p.codewordLength);
        EXPECT_LE(c.length, p.capacity);
        EXPECT_LE(p.capacity, total);
        EXPECT_GE(p.checkBytes * 100 / p.dataBytes, c.level);
        if (c.chars) {
            EXPECT_EQ(p.charsPerLine, c.chars);
        }
        if (c.lines) {
            EXPECT_EQ(p.lines, c.lines);
        }
    }
}

/* Worked by hand from the layout rule: k = ceil((T - 48) / 255) codewords of
 * n = (T - 48) / k bytes, then check = min(n - ceil(length / k), n / 2), made even. */
TEST(EccCapacity, KnownLayouts) {
    struct Case {
        uint32_t chars, lines, length, level, n, check, count;
    } cases[] = {
        {4, 24, 40, 0, 48, 8, 1},          /* the smallest symbol: one codeword of the 48 bytes */
        {8, 48, 100, 10, 168, 84, 2},      /* 336 bytes share two codewords; half of 168 caps the check */
        {4, 1008, 1000, 20, 249, 124, 16}, /* 3984 = 15.6 x 255: sixteen codewords of 249 */
        {4, 1032, 1000, 20, 255, 126, 16}, /* 4080 = 16 x 255 exactly: sixteen full codewords, not seventeen */
        {4, 1032, 3000, 20, 255, 66, 16},  /* 188 data bytes each leave 67 for checks, made even */
    };
    for (const Case &c : cases) {
        EccParams p{c.level, c.length, 48, c.chars, c.lines, 0, 0, 0, 0, 0};
        ASSERT_EQ(EccCapacity(&p), 1) << c.chars << " x " << c.lines;
        EXPECT_EQ(p.codewordLength, c.n) << c.chars << " x " << c.lines;
        EXPECT_EQ(p.checkBytes, c.check) << c.chars << " x " << c.lines;
        EXPECT_EQ(p.codewordCount, c.count) << c.chars << " x " << c.lines;
    }
}

TEST(EccCapacity, SmallestSymbolWhenFreeStrongestWhenFixed) {
    EccParams free{20, 4000, 48, 40, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(EccCapacity(&free), 1);
    EccParams smaller{20, 4000, 48, 40, free.lines - 24, 0, 0, 0, 0, 0};
    EXPECT_EQ(EccCapacity(&smaller), kEccTooLong);

    EccParams roomy{10, 100, 48, 40, 480, 0, 0, 0, 0, 0};
    ASSERT_EQ(EccCapacity(&roomy), 1);
    EXPECT_EQ(roomy.checkBytes * 100 / roomy.dataBytes, 100u) << "spare room becomes protection";
}

TEST(EccCapacity, Refusals) {
    EccParams tooLong{10, 327000, 48, 84, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(EccCapacity(&tooLong), kEccTooLong);
    EccParams tooFew{50, 1000, 48, 4, 24, 0, 0, 0, 0, 0};
    EXPECT_EQ(EccCapacity(&tooFew), kEccTooLong);
    const EccParams bad[] = {{10, 1, 47, 4, 0, 0, 0, 0, 0, 0},  {10, 1, 48, 6, 0, 0, 0, 0, 0, 0},
                             {10, 1, 48, 88, 0, 0, 0, 0, 0, 0}, {10, 1, 48, 4, 25, 0, 0, 0, 0, 0},
                             {101, 1, 48, 4, 0, 0, 0, 0, 0, 0}, {10, 1, 48, 0, 0, 0, 0, 0, 0, 0}};
    for (EccParams p : bad) EXPECT_EQ(EccCapacity(&p), kEccBadParams);
}

class Codewords : public testing::Test {
protected:
    EccParams p{};
    std::vector<uint8_t> data, encoded;
    void SetUp() override {
        p = EccParams{0, 0, 48, 0, 0, 200, 40, 160, 6, 960};
        std::mt19937 rng(5);
        data.resize(p.capacity);
        for (auto &b : data) b = uint8_t(rng());
        encoded.resize(p.codewordCount * p.codewordLength);
        ASSERT_EQ(EccEncode(data.data(), encoded.data(), &p), 1);
    }
    /* Damages `count` bytes of codeword `word`, optionally marking them in the erasure map. */
    void Damage(std::vector<uint8_t> &rx, std::vector<uint8_t> *map, uint32_t word, uint32_t count) {
        for (uint32_t k = 0; k < count; ++k) {
            const size_t at = size_t{word} * p.codewordLength + (k * 37) % p.codewordLength;
            rx[at] ^= uint8_t(0x5A + k);
            if (map) (*map)[at] = k % 2 ? 0xFF : 0xFB;
        }
    }
    std::vector<uint8_t> Decode(const std::vector<uint8_t> &rx, const std::vector<uint8_t> *map) {
        std::vector<uint8_t> out(p.capacity);
        EXPECT_EQ(EccDecode(rx.data(), map ? map->data() : nullptr, out.data(), &p), 1);
        return out;
    }
};

TEST_F(Codewords, DataComesFirstInEachCodeword) {
    for (uint32_t i = 0; i < p.codewordCount; ++i)
        EXPECT_TRUE(std::equal(data.begin() + i * 160, data.begin() + (i + 1) * 160, encoded.begin() + i * 200));
}

TEST_F(Codewords, CorrectsErrorsAndErasuresUpToCapacity) {
    std::vector<uint8_t> rx = encoded, map(encoded.size(), 0);
    Damage(rx, nullptr, 0, 20); /* t = 20 errors */
    Damage(rx, &map, 1, 40);    /* 40 erasures */
    Damage(rx, &map, 2, 20);    /* 20 erasures and 10 errors */
    for (uint32_t k = 0; k < 10; ++k) rx[2 * 200 + 1 + k * 3] ^= 0x11;
    Damage(rx, &map, 3, 41); /* more erasures than check bytes: decoded as errors (41 > 20) */
    std::vector<uint8_t> out = Decode(rx, &map);
    for (uint32_t w : {0u, 1u, 2u, 4u, 5u})
        EXPECT_TRUE(std::equal(out.begin() + w * 160, out.begin() + (w + 1) * 160, data.begin() + w * 160)) << w;
    EXPECT_FALSE(std::equal(out.begin() + 3 * 160, out.begin() + 4 * 160, data.begin() + 3 * 160));
}

TEST_F(Codewords, UncorrectableCodewordIsLeftAsReceived) {
    std::vector<uint8_t> rx = encoded;
    Damage(rx, nullptr, 4, 60);
    std::vector<uint8_t> out = Decode(rx, nullptr);
    EXPECT_TRUE(std::equal(out.begin() + 4 * 160, out.begin() + 5 * 160, rx.begin() + 4 * 200));
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + 4 * 160, data.begin()));
}

TEST_F(Codewords, RefusesBadParameters) {
    EccParams bad = p;
    bad.codewordLength = 256;
    EXPECT_EQ(EccEncode(data.data(), encoded.data(), &bad), kEccBadParams);
    bad = p;
    bad.checkBytes = 200;
    bad.dataBytes = 0;
    EXPECT_EQ(EccDecode(encoded.data(), nullptr, data.data(), &bad), kEccBadParams);
}

TEST(Interleave, IsABijectionAndModeTwoItsInverse) {
    for (auto [quads, groups] : {std::pair{1u, 1u}, {3u, 2u}, {10u, 4u}, {21u, 7u}, {21u, 162u}}) {
        const uint32_t total = quads * 4 * groups * 24;
        std::vector<uint32_t> hits(total, 0);
        for (uint32_t i = 0; i < total; ++i) ++hits[InterleavePosition(i, quads * 4, groups * 24)];
        EXPECT_TRUE(std::all_of(hits.begin(), hits.end(), [](uint32_t h) { return h == 1; }))
            << quads << "x" << groups;

        std::vector<uint8_t> cw(total), sym(total), back(total);
        std::mt19937 rng(total);
        for (auto &b : cw) b = uint8_t(rng());
        EccInterleave(1, cw.data(), sym.data(), quads, groups);
        EccInterleave(2, back.data(), sym.data(), quads, groups);
        EXPECT_EQ(back, cw);
        EXPECT_EQ(sym[InterleavePosition(total / 3, quads * 4, groups * 24)], cw[total / 3]);
    }
}

TEST(Interleave, KnownPositions) {
    /* Worked out in a side calculation from the stride's rule: a = 0.5698 * chars rounded to
     * nearest, stepped +1, -1, +2, ... to the first value coprime with chars; m = 0.7549 * lines
     * rounded likewise and stepped the same way until a + m * chars is coprime with T; the
     * position of byte i is i * (a + m * chars) mod T. */
    struct Case {
        uint32_t chars, lines, i, position;
    } cases[] = {/* 2.28 -> 2 shares 2 with 4: a = 3; 3 + 18 * 4 shares 3 with 96: m = 19; s = 79 */
                 {4, 24, 1, 79},
                 {4, 24, 2, 62},
                 {4, 24, 95, 17},
                 /* 4.56 rounds up to a = 5; m = 18; s = 149 */
                 {8, 24, 1, 149},
                 {8, 24, 40, 8},
                 {8, 24, 191, 43},
                 /* 90.59 rounds up to m = 91 (s = 1099); truncated to 90 it would be 1087 */
                 {12, 120, 1, 1099},
                 {12, 120, 48, 912},
                 {12, 120, 1439, 341},
                 /* 15.96 rounds up to 16, not coprime with 28; 17 is: s = 521 (truncated, 15: 547) */
                 {28, 24, 1, 521},
                 {28, 24, 48, 144},
                 /* a = 23; 23 + 91 * 40 shares 3 with 4800, and 92 is tried before 90: s = 3703 */
                 {40, 120, 1, 3703},
                 {40, 120, 4799, 1097},
                 /* 47.87 -> 48 shares 12 with 84, 49 shares 7, a = 47; 362 shares 5 with T, m = 363: s = 30539 */
                 {84, 480, 1, 30539},
                 {84, 480, 1000, 16760},
                 {84, 480, 40319, 9781}};
    for (const Case &c : cases)
        EXPECT_EQ(InterleavePosition(c.i, c.chars, c.lines), c.position)
            << c.chars << "x" << c.lines << " byte " << c.i;
}

/* The worst count of bytes that one codeword loses when the symbol positions in `lost`
 * are destroyed. Codewords as the capacity query lays them out; byte 0..47 is the header. */
uint32_t WorstCodewordLoss(uint32_t chars, uint32_t lines, uint32_t n, const std::vector<bool> &lost) {
    const uint32_t total = chars * lines;
    std::vector<uint32_t> perWord((total - 48) / n + 1, 0);
    for (uint32_t i = 0; i < total; ++i) {
        if (!lost[InterleavePosition(i, chars, lines)]) continue;
        if (i < 48)
            ++perWord.back();
        else if ((i - 48) / n < perWord.size() - 1)
            ++perWord[(i - 48) / n];
    }
    return *std::max_element(perWord.begin(), perWord.end());
}

TEST(Interleave, DamageIsSpreadOverAllCodewords) {
    struct Geometry {
        uint32_t chars, lines;
    } geometries[] = {{84, 960}, {40, 240}, {16, 96}};
    for (const Geometry &g : geometries) {
        EccParams p{20, 0, 48, g.chars, g.lines, 0, 0, 0, 0, 0};
        ASSERT_EQ(EccCapacity(&p), 1);
        const uint32_t total = g.chars * g.lines, n = p.codewordLength;
        auto expectSpread = [&](const char *what, const std::vector<bool> &lost) {
            const uint32_t bad = uint32_t(std::count(lost.begin(), lost.end(), true));
            /* evenly spread, a codeword of n bytes would lose n * bad / total of them */
            const uint32_t even = (n * bad + total - 1) / total;
            const uint32_t worst = WorstCodewordLoss(g.chars, g.lines, n, lost);
            EXPECT_LE(worst, 2 * even + 2) << what << " " << g.chars << "x" << g.lines << " even " << even;
        };
        std::vector<bool> lineGroup(total, false), column(total, false), stain(total, false);
        for (uint32_t b = 3 * (g.lines / 6) * g.chars; b < (3 * (g.lines / 6) + 3) * g.chars; ++b)
            lineGroup[b] = true;
        for (uint32_t l = 0; l < g.lines; ++l) column[l * g.chars + g.chars / 3] = true;
        /* a round stain of radius 24 cells: 3 bytes either way, 24 lines up and down */
        const int cx = int(g.chars) / 2, cy = int(g.lines) / 2;
        for (int l = 0; l < int(g.lines); ++l)
            for (int j = 0; j < int(g.chars); ++j) {
                const int dx = (j - cx) * 8, dy = l - cy;
                if (dx * dx + dy * dy <= 24 * 24) stain[size_t(l) * g.chars + size_t(j)] = true;
            }
        expectSpread("line group", lineGroup);
        expectSpread("column", column);
        expectSpread("stain", stain);
    }
}

} // namespace
} // namespace dw
