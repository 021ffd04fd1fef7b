/* Every step of the read strategy has a page that reads through that step alone: the step
 * that reads it is the one named, and no earlier step does. A step that stops working, or
 * is dropped from the list, leaves its page unread or read by another step. */
#include "channel/channel.h"
#include "channel/damage.h"
#include "dotweave/reader.h"
#include "support/page_request.h"
#include "tests/reader/plain_pages.h"
#include "tests/support/test_symbol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using dw::channel::Severity;

// How one test page is made. The rows of kCases fill the members by position, so their order can't
// change without changing the rows. Members left out keep these defaults, which describe the page
// that is read as asked.
struct Scan {
    uint32_t scanDpi = 300;
    Severity severity = Severity::Medium;
    double rotation = 1.2;
    bool negative = false;
    uint16_t chars = 12, designScan = 300; /* the scan resolution the symbol is made for */
    uint32_t length = 800;
    std::function<void(dw::PageImage &, const dw::channel::ChannelResult &)> distort = nullptr;
};

/* What the steps reported through event 117. */
struct StepLog {
    // Static because the callback has no pointer to carry a log. The steps pile up until cleared,
    // so they are emptied before each read; lastReads is overwritten by the next event 117.
    static std::vector<std::pair<std::string, int32_t>> steps;
    static int32_t lastReads;
    static int32_t Listen(int32_t event, int32_t, intptr_t detail) {
        if (event == DW_EV_READ_STEP) {
            const auto *r = reinterpret_cast<const ReadStepRecord *>(detail);
            steps.emplace_back(r->name, r->result);
            lastReads = r->readsSoFar;
        }
        return 1;
    }
};
std::vector<std::pair<std::string, int32_t>> StepLog::steps;
int32_t StepLog::lastReads = 0;

struct StepCase {
    const char *step; /* the step that reads the page */
    Scan scan;
    uint16_t hintChars = 0; /* characters per line given with the request */
};

void PrintTo(const StepCase &c, std::ostream *os) { *os << c.step; }

class EachStep : public testing::TestWithParam<StepCase> {};

TEST_P(EachStep, ReadsItsPageAlone) {
    const StepCase &c = GetParam();
    dw::test::SymbolSpec spec;
    spec.chars = c.scan.chars;
    spec.length = c.scan.length;
    spec.level = 20;
    // The symbol and the scan both use a fixed seed, so a case starts from the same input on each
    // run.
    spec.seed = 11;
    spec.scan = c.scan.designScan;
    dw::test::Symbol symbol;
    ASSERT_TRUE(dw::test::MakeSymbol(spec, &symbol));
    dw::channel::ChannelOptions o;
    o.severity = c.scan.severity;
    o.scanDpi = c.scan.scanDpi;
    o.rotationDegrees = c.scan.rotation;
    o.negative = c.scan.negative;
    o.marginInches = 0.4;
    o.seed = 11;
    dw::channel::ChannelResult scan;
    std::string error;
    ASSERT_TRUE(dw::channel::PrintAndScan(symbol.bitmap->bitmap, o, &scan, &error)) << error;
    // Applied after the scan, because BandAcross needs the corners that the scan reports.
    if (c.scan.distort) c.scan.distort(scan.page, scan);

    std::vector<uint8_t> output(DW_MIN_OUTPUT, 0);
    ReadParams r = dw::RequestForPage(scan.page, output.data(), uint32_t(output.size()));
    r.charsPerLine = c.hintChars;
    r.progress = StepLog::Listen;
    StepLog::steps.clear();
    ASSERT_EQ(ReadDotweave(&r), DW_OK);
    // Fatal, so the bytes are compared only when the reader reported the payload's own length.
    ASSERT_EQ(uint32_t{r.outputLength}, symbol.payload.size());
    EXPECT_EQ(std::memcmp(output.data(), symbol.payload.data(), symbol.payload.size()), 0);
    ASSERT_FALSE(StepLog::steps.empty());
    std::string road;
    for (const auto &[name, result] : StepLog::steps) road += name + " (" + std::to_string(result) + "), ";
    // With the loop below, this makes the named step the last one and the only one that ends in
    // DW_OK. On a failure, road shows the steps taken and their results.
    EXPECT_EQ(StepLog::steps.back().first, c.step) << road;
    EXPECT_EQ(StepLog::steps.back().second, DW_OK) << road;
    for (size_t i = 0; i + 1 < StepLog::steps.size(); ++i) EXPECT_NE(StepLog::steps[i].second, DW_OK) << road;
}

// A quarter turn counterclockwise: the pixel at (x, y) moves to column y of row width - 1 - x, so
// the right edge becomes the top row. On a page 100 pixels wide, (99, 0) lands at (0, 0). Width
// and height swap, so a second page is needed.
void Turn(dw::PageImage &p, const dw::channel::ChannelResult &) {
    dw::PageImage turned = dw::BlankPage(p.height, p.width, 8);
    for (int32_t y = 0; y < p.height; ++y)
        for (int32_t x = 0; x < p.width; ++x)
            turned.pixels[size_t(p.width - 1 - x) * size_t(turned.bytesPerLine) + size_t(y)] =
                p.pixels[size_t(y) * size_t(p.bytesPerLine) + size_t(x)];
    p = std::move(turned);
}

void GreyInk(dw::PageImage &p, const dw::channel::ChannelResult &) {
    for (uint8_t &v : p.pixels) v = uint8_t(160 + (int(v) - 40) * 85 / 185);
}

// The band is placed by the symbol's left side, not the page. With top at 100 and a side of 1000
// it starts at row 560 and is 80 rows high, from 46% to 54% of the side.
void BandAcross(dw::PageImage &p, const dw::channel::ChannelResult &s) {
    const double top = s.corners[0][1], side = s.corners[2][1] - s.corners[0][1];
    dw::channel::LoseBand(p, int32_t(top + side * 0.46), int32_t(side * 0.08));
}

// Each page must defeat the steps tried before its own. The "without hints" row gives 20
// characters for a symbol of 12. Halving takes 600 dpi to 300, and halving twice takes 2400 to
// 600. Rows that set distort must spell out the members before it, even those equal to the
// defaults.
const StepCase kCases[] = {
    {"as asked", Scan{}},
    {"without hints", Scan{}, 20},
    {"turned", Scan{300, Severity::Medium, 1.2, false, 12, 0, 800, Turn}},
    {"evened", Scan{300, Severity::Medium, 1.2, false, 12, 0, 800, GreyInk}},
    {"other frames", Scan{300, Severity::Medium, 0.3, false, 24, 0, 2700, BandAcross}},
    {"negative", Scan{300, Severity::Mild, 1.2, true}},
    {"halved", Scan{600, Severity::Medium}},
    {"halved twice", Scan{2400, Severity::Medium}},
    /* 3-dot cells at 300 dpi: 1.5 pixels */
    {"each width", Scan{300, Severity::Clean, 0.5, false, 12, 600, 800}},
};

INSTANTIATE_TEST_SUITE_P(Steps, EachStep, testing::ValuesIn(kCases), [](const testing::TestParamInfo<StepCase> &i) {
    // GoogleTest names can't hold spaces, so "other frames" becomes "other_frames".
    std::string name = i.param.step;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
});

std::string Road() {
    std::string road;
    for (const auto &[name, result] : StepLog::steps) road += name + " (" + std::to_string(result) + "), ";
    return road;
}

// The output buffer is dropped on return: callers judge the result code and what StepLog holds,
// not the bytes.
int32_t ReadPage(const dw::test::PlainPage &page) {
    std::vector<uint8_t> output(DW_MIN_OUTPUT, 0);
    ReadParams r = dw::RequestForPage(page, output.data(), uint32_t(output.size()));
    r.progress = StepLog::Listen;
    StepLog::steps.clear();
    return ReadDotweave(&r);
}

struct RefusedCase {
    const char *name;
    dw::test::PlainKind kind;
    int32_t result;
};

void PrintTo(const RefusedCase &c, std::ostream *os) { *os << c.name; }

class Refused : public testing::TestWithParam<RefusedCase> {};

/* A page without a symbol ends after the read as asked, with what it holds named. */
TEST_P(Refused, AfterTheReadAsAsked) {
    const RefusedCase &c = GetParam();
    EXPECT_EQ(ReadPage(dw::test::MakePlainPage(c.kind, 2480, 3508)), c.result);
    // Any fallback would add a step, so exactly two entries show that none was tried.
    ASSERT_EQ(StepLog::steps.size(), 2u) << Road();
    EXPECT_EQ(StepLog::steps[0].first, "as asked");
    EXPECT_EQ(StepLog::steps[1].first, "refused");
    EXPECT_EQ(StepLog::steps[1].second, c.result);
    EXPECT_EQ(StepLog::lastReads, 1);
}

// The blank page ends as DW_NO_FRAME, while the pages with content end as DW_NO_SYMBOL.
INSTANTIATE_TEST_SUITE_P(Pages, Refused,
                         testing::Values(RefusedCase{"blank", dw::test::PlainKind::Blank, DW_NO_FRAME},
                                         RefusedCase{"text", dw::test::PlainKind::Text, DW_NO_SYMBOL},
                                         RefusedCase{"photo", dw::test::PlainKind::Photo, DW_NO_SYMBOL},
                                         RefusedCase{"noise", dw::test::PlainKind::Noise, DW_NO_SYMBOL}),
                         [](const testing::TestParamInfo<RefusedCase> &i) { return std::string(i.param.name); });

/* Random 3-pixel cells with a frame's two solid edges, as a symbol has them, but no symbol:
 * every step is tried, within the bound on the reads. */
TEST(Bound, ACellTextureWithoutASymbolEndsWithinTheReads) {
    dw::test::PlainPage page = dw::test::MakePlainPage(dw::test::PlainKind::Blank, 900, 900);
    uint32_t state = 12345;
    for (uint32_t y = 150; y < 750; y += 3)
        for (uint32_t x = 150; x < 750; x += 3) {
            state = state * 1103515245u + 12345u;
            // The highest bit decides whether a cell is dark, since the low bits of such a
            // generator repeat after few steps. The loop below fills 3 by 3 pixels: j = 5 is row
            // 1, column 2.
            if (state >> 31)
                for (uint32_t j = 0; j < 9; ++j) page.pixels[(y + j / 3) * page.width + x + j % 3] = 40;
        }
    // The top row and left column are drawn after the cells, so no gap is left in the two edges.
    for (uint32_t k = 150; k < 750; ++k) page.pixels[150 * page.width + k] = page.pixels[k * page.width + 150] = 40;
    const int32_t result = ReadPage(page);
    EXPECT_NE(result, DW_OK);
    // In the Refused cases DW_NO_SYMBOL goes with stopping after one read, so getting it here
    // would contradict the many reads expected below.
    EXPECT_NE(result, DW_NO_SYMBOL);
    ASSERT_FALSE(StepLog::steps.empty());
    EXPECT_GT(StepLog::lastReads, 8) << Road();
    EXPECT_LE(StepLog::lastReads, 64) << Road();
    EXPECT_EQ(StepLog::steps.back().second, result) << Road();
}

} // namespace
