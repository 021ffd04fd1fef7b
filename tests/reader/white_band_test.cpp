/* A white band across the scanned symbol, 8 % of its height, at heights from over its top
 * edge to over its bottom edge: the symbol reads, with the payload exact. A band over the top
 * edge leaves the locator only the part below it; that frame's header fails, and the read as
 * asked still reads the symbol, from its lines placed where they belong. */
#include "channel/channel.h"
#include "channel/damage.h"
#include "dotweave/reader.h"
#include "support/page_request.h"
#include "tests/support/test_symbol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

/* What the read reported: header failures and the strategy's steps. */
struct Heard {
    static int headerFailures;
    static std::vector<std::string> steps;
    static int32_t Listen(int32_t event, int32_t, intptr_t detail) {
        if (event == DW_EV_HEADER_FAILED) ++headerFailures;
        if (event == DW_EV_READ_STEP) steps.emplace_back(reinterpret_cast<const ReadStepRecord *>(detail)->name);
        return 1;
    }
};
int Heard::headerFailures = 0;
std::vector<std::string> Heard::steps;

struct BandCase {
    const char *name;
    double place; /* the band's top, as a share of the room between the symbol's top and bottom edges */
    uint32_t seed;
};

void PrintTo(const BandCase &c, std::ostream *os) { *os << c.name; }

class WhiteBand : public testing::TestWithParam<BandCase> {
protected:
    /* The symbol of about 2 x 2 inches at 20 % printed and scanned, the band lost: ReadDotweave's result. */
    int32_t Read(const BandCase &c) {
        dw::test::SymbolSpec spec;
        spec.width = spec.height = 200;
        spec.flags = DW_FLAG_HEIGHT_FIXED;
        spec.level = 20;
        spec.length = 2800; /* the most it holds at 20 % */
        spec.seed = c.seed;
        if (!dw::test::MakeSymbol(spec, &symbol_)) return -1000;
        dw::channel::ChannelOptions o;
        o.severity = dw::channel::Severity::Medium;
        o.seed = spec.seed;
        dw::channel::ChannelResult scan;
        std::string error;
        if (!dw::channel::PrintAndScan(symbol_.bitmap->bitmap, o, &scan, &error)) return -1001;
        const auto &k = scan.corners;
        const double top = std::min(k[0][1], k[1][1]), bottom = std::max(k[2][1], k[3][1]);
        const double rows = 0.08 * (bottom - top);
        dw::channel::LoseBand(scan.page, int32_t(top + c.place * (bottom - top - rows)), int32_t(rows));

        output_.assign(DW_MIN_OUTPUT, 0);
        ReadParams r = dw::RequestForPage(scan.page, output_.data(), uint32_t(output_.size()));
        r.progress = Heard::Listen;
        Heard::headerFailures = 0;
        Heard::steps.clear();
        const int32_t result = ReadDotweave(&r);
        length_ = r.outputLength;
        return result;
    }
    bool Exact() const {
        return length_ == symbol_.payload.size() &&
               std::memcmp(output_.data(), symbol_.payload.data(), symbol_.payload.size()) == 0;
    }

    dw::test::Symbol symbol_;
    std::vector<uint8_t> output_;
    uint32_t length_ = 0;
};

TEST_P(WhiteBand, ReadsExactly) {
    ASSERT_EQ(Read(GetParam()), DW_OK);
    EXPECT_TRUE(Exact());
}

const BandCase kCases[] = {
    {"over_the_top_edge", 0, 3},   {"near_the_top", 0.05, 4}, {"a_tenth_down", 0.10, 5}, {"below_the_top", 0.15, 6},
    {"across_the_middle", 0.5, 7}, {"near_the_bottom", 0.9, 8}, {"over_the_bottom_edge", 1, 9},
};

INSTANTIATE_TEST_SUITE_P(Heights, WhiteBand, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<BandCase> &i) { return std::string(i.param.name); });

/* The frame the locator finds lies below the band and its header fails; the read as asked,
 * the strategy's first step, reads the symbol all the same. */
TEST_F(WhiteBand, OverTheTopEdgeReadAsAskedAfterTheHeaderFailed) {
    ASSERT_EQ(Read(BandCase{"over_the_top_edge", 0, 3}), DW_OK);
    EXPECT_TRUE(Exact());
    EXPECT_GE(Heard::headerFailures, 1);
    std::string road;
    for (const std::string &s : Heard::steps) road += s + ", ";
    ASSERT_EQ(Heard::steps.size(), 1u) << road;
    EXPECT_EQ(Heard::steps[0], "as asked");
}

} // namespace
