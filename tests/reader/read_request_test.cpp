/* ReadDotweave's request checks and their order, the progress events and the answers the
 * reader heeds, and the choice among candidates. */
#include "reader/polarity.h"
#include "reader/reader_call.h"
#include "reader/resolution_tables.h"
#include "reader/sampler.h"
#include "reader/test_page.h"
#include "support/page_request.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using dw::test::FakeLocator;

// One call of the progress callback as Record saw it. The detail is stored as 0 for events 102,
// 103, 104 and 106, so a test can't look it up there.
struct Event {
    int32_t event, value;
    intptr_t detail;
};
// Filled by Record and emptied by SetUp. It lives at file scope because the callback gets only an
// event, a value and a detail, with no pointer back to the fixture.
std::vector<Event> events;
int32_t answerTo = 0, answer = 1; /* the answer given to event answerTo */
// The numbers behind the latest event 106: x and y of the top left, top right, bottom left and
// bottom right corners. Empty means that no 106 came since the last clear.
std::vector<int32_t> corners106;
int32_t readsSoFar = 0; /* from the latest event 117 */
std::string lastStep;

// Logs the call and answers 1, except to the event answerTo, which gets answer. SetUp's values of
// 0 and 1 make each reply a 1.
int32_t Record(int32_t event, int32_t value, intptr_t detail) {
    events.push_back({event, value, event == 106 || event == 103 || event == 104 || event == 102 ? 0 : detail});
    // For 106 the detail is an address, so the eight numbers are copied out during the call
    // instead of keeping the address in the log.
    if (event == 106)
        corners106.assign(reinterpret_cast<const int32_t *>(detail), reinterpret_cast<const int32_t *>(detail) + 8);
    if (event == DW_EV_READ_STEP) {
        readsSoFar = reinterpret_cast<const ReadStepRecord *>(detail)->readsSoFar;
        lastStep = reinterpret_cast<const ReadStepRecord *>(detail)->name;
    }
    return event == answerTo ? answer : 1;
}
int32_t AlwaysTwo(int32_t, int32_t, intptr_t) { return 2; }

class ReadRequest : public testing::Test {
protected:
    // Builds the symbol and its page once per suite, since the tests only read them. RequestChecks
    // and ZeroAnswer inherit this and build a pair of their own. The width of 32 characters is the
    // number that the tests expect and KeepUnits divides by.
    static void SetUpTestSuite() {
        dw::test::SymbolSpec spec;
        spec.chars = 32, spec.length = 600;
        // Stored in the member before MakeSymbol fills it, so TearDownTestSuite frees it even when
        // the assertion ends this function early.
        symbol_ = new dw::test::Symbol;
        ASSERT_TRUE(dw::test::MakeSymbol(spec, symbol_));
        page_ = new dw::test::Page(dw::test::RenderPage(symbol_->bitmap->bitmap, symbol_->dX, symbol_->dY, {}));
    }
    static void TearDownTestSuite() {
        delete symbol_;
        delete page_;
    }
    // The log and FakeLocator keep their state in statics that outlive a test, so it is put back
    // here. The result is a request that reads: one candidate, the page's true frame, and the
    // right width.
    void SetUp() override {
        events.clear();
        corners106.clear();
        answerTo = 0, answer = 1;
        FakeLocator::candidates = {dw::test::ToCandidate(page_->frame)};
        FakeLocator::rounds.clear();
        FakeLocator::result = 1;
        FakeLocator::calls = 0;
        request = dw::RequestForPage(*page_, output.data(), uint32_t(output.size()));
        request.charsPerLine = 32;
        request.progress = Record;
    }
    // One read through ReadAsAsked, without the fallbacks of ReadSymbol. The candidates come from
    // FakeLocator, so a test decides which frames the reader can choose from.
    int32_t Read() {
        dw::ReaderServices services;
        services.locate = FakeLocator::Locate;
        services.probe = dw::test::ProbeSucceeds;
        return dw::ReadAsAsked(&request, services);
    }
    // Goes through ReadSymbol, which may read again in other ways, up to mostReads reads. The
    // count is zeroed first so that one left by an earlier call can't pass for this one's.
    int32_t ReadWithFallbacks(int32_t mostReads = dw::kMostReads) {
        dw::ReaderServices services;
        services.locate = FakeLocator::Locate;
        services.probe = dw::test::ProbeSucceeds;
        services.mostReads = mostReads;
        readsSoFar = 0;
        return dw::ReadSymbol(&request, services);
    }
    // Judges the output alone, whatever the result code was: ZeroAnswer expects it to hold for one
    // cancelled read too.
    bool PayloadBack() const {
        return request.outputLength == symbol_->payload.size() &&
               std::equal(symbol_->payload.begin(), symbol_->payload.end(), output.begin());
    }
    // The codes keep the indexes of events, so a position found here also finds the value and
    // detail there.
    std::vector<int32_t> Codes() const {
        std::vector<int32_t> codes;
        for (const Event &e : events) codes.push_back(e.event);
        return codes;
    }
    /* A frame over the bare margin of the page: nothing to read there. */
    static FrameCorners Blank(int32_t size) {
        // A quarter as high as wide: size 400 gives the corners (2, 2), (402, 2), (2, 102) and
        // (402, 102).
        return dw::test::ToCandidate(
            ReadFrame{{2, 2}, {2 + size, 2}, {2, 2 + size / 4}, {2 + size, 2 + size / 4}, 128});
    }

    static dw::test::Symbol *symbol_;
    static dw::test::Page *page_;
    std::vector<uint8_t> output = std::vector<uint8_t>(DW_MIN_OUTPUT); /* the least room a caller gives */
    ReadParams request{};
};
dw::test::Symbol *ReadRequest::symbol_ = nullptr;
dw::test::Page *ReadRequest::page_ = nullptr;

// One request and the code it must end with. A row with two faults expects the code of the check
// that comes first, which is how the table pins the order.
struct CheckCase {
    const char *what;
    uint16_t chars, bpp, bytesPerLine, width;
    bool image, out;
    uint32_t capacity;
    int32_t result; /* 105: the checks passed and the (empty) locator was asked */
};

// GoogleTest finds this overload by the argument's type and prints the label instead of raw bytes.
void PrintTo(const CheckCase &c, std::ostream *os) { *os << c.what; }

class RequestChecks : public ReadRequest, public testing::WithParamInterface<CheckCase> {};

TEST_P(RequestChecks, InTheirOrder) {
    const CheckCase &c = GetParam();
    FakeLocator::candidates.clear(); /* a request that passes ends with 105 */
    request.charsPerLine = c.chars;
    request.bitsPerPixel = c.bpp;
    request.bytesPerLine = c.bytesPerLine;
    request.width = c.width;
    if (!c.image) request.image = nullptr;
    if (!c.out) request.output = nullptr;
    request.outputCapacity = c.capacity;
    // Taken after the row's changes, so the comparison below shows only what the reader itself
    // altered.
    const ReadParams before = request;
    EXPECT_EQ(Read(), c.result) << c.what;
    // A refused request must not reach the locator. One that passes reaches it once, and the empty
    // list then ends the read before an event is raised.
    EXPECT_EQ(FakeLocator::calls, c.result == DW_NO_FRAME ? 1 : 0);
    EXPECT_TRUE(events.empty());
    if (c.result != DW_NO_FRAME) {
        EXPECT_EQ(std::memcmp(&before, &request, sizeof request), 0) << "request untouched";
    }
}

// A row of 500 pixels at 1 bit takes 63 bytes (62.5 rounded up), so a pitch of 63 passes and 62
// doesn't. Widths 0, 4 and 84 pass, 3 and 85 don't. Capacity 0 passes as 65280 does, while 1 and
// 65279 are refused. The test names use the index because the labels hold spaces, which GoogleTest
// doesn't allow in names.
INSTANTIATE_TEST_SUITE_P(
    Table, RequestChecks,
    testing::Values(CheckCase{"chars 3", 3, 8, 500, 500, true, true, 0, DW_ERR_BAD_REQUEST},
                    CheckCase{"chars 85", 85, 8, 500, 500, true, true, 0, DW_ERR_BAD_REQUEST},
                    CheckCase{"chars 0", 0, 8, 500, 500, true, true, 0, DW_NO_FRAME},
                    CheckCase{"chars 4", 4, 8, 500, 500, true, true, 0, DW_NO_FRAME},
                    CheckCase{"chars 84", 84, 8, 500, 500, true, true, 0, DW_NO_FRAME},
                    CheckCase{"bpp 4", 32, 4, 500, 500, true, true, 0, DW_ERR_BAD_REQUEST},
                    CheckCase{"bpp 1", 32, 1, 63, 500, true, true, 0, DW_NO_FRAME},
                    CheckCase{"1-bit pitch short of a row", 32, 1, 62, 500, true, true, 0, DW_ERR_BAD_REQUEST},
                    CheckCase{"8-bit pitch short of a row", 32, 8, 499, 500, true, true, 0, DW_ERR_BAD_REQUEST},
                    CheckCase{"no image", 32, 8, 500, 500, false, true, 0, DW_ERR_IMAGE},
                    CheckCase{"chars before image", 3, 8, 500, 500, false, true, 0, DW_ERR_BAD_REQUEST},
                    CheckCase{"depth before image", 32, 4, 500, 500, false, true, 0, DW_ERR_BAD_REQUEST},
                    CheckCase{"image before output", 32, 8, 500, 500, false, false, 0, DW_ERR_IMAGE},
                    CheckCase{"no output", 32, 8, 500, 500, true, false, 0, DW_ERR_BAD_REQUEST},
                    CheckCase{"capacity 65279", 32, 8, 500, 500, true, true, 65279, DW_ERR_BAD_REQUEST},
                    CheckCase{"capacity 1", 32, 8, 500, 500, true, true, 1, DW_ERR_BAD_REQUEST},
                    CheckCase{"capacity 65280", 32, 8, 500, 500, true, true, 65280, DW_NO_FRAME}),
    [](const testing::TestParamInfo<CheckCase> &i) { return "case" + std::to_string(i.index); });

TEST_F(ReadRequest, CleanReadRaisesTheEventsInOrder) {
    ASSERT_EQ(Read(), DW_OK);
    EXPECT_TRUE(PayloadBack());
    const std::vector<int32_t> codes = Codes();
    ASSERT_GE(codes.size(), 5u);
    EXPECT_EQ(codes[0], 106);
    EXPECT_EQ(events[0].value, 128);
    EXPECT_EQ(corners106,
              (std::vector<int32_t>{page_->frame.tl.x, page_->frame.tl.y, page_->frame.tr.x, page_->frame.tr.y,
                                    page_->frame.bl.x, page_->frame.bl.y, page_->frame.br.x, page_->frame.br.y}));
    EXPECT_EQ(codes[1], 113);
    EXPECT_EQ(events[1].value, 32);
    EXPECT_EQ(events[1].detail, symbol_->params.lines);
    /* every band: 113 again, then 101 with the band's first line */
    int32_t band = 0;
    size_t i = 2;
    // Each turn steps over one pair of events and three lines. The loop ends at the first code
    // other than 113, so it relies on 103 following the last pair.
    for (; codes[i] == 113; i += 2, band += 3) {
        ASSERT_EQ(codes[i + 1], 101);
        EXPECT_EQ(events[i + 1].value, 1);
        EXPECT_EQ(events[i + 1].detail, band);
    }
    // The last three lines raise no pair. For a symbol of 48 lines the pairs would start at 0, 3
    // and so on up to 42, leaving band at 45.
    EXPECT_EQ(band, symbol_->params.lines - 3);
    EXPECT_EQ(std::vector<int32_t>(codes.begin() + long(i), codes.end()), (std::vector<int32_t>{103, 104}));
    EXPECT_EQ(events.back().value, 1);
}

// A 2 lets the read go on as a 1 does. AlwaysTwo logs nothing, so only the result and the payload
// can be checked.
TEST_F(ReadRequest, AnswerTwoReadsLikeOne) {
    request.progress = AlwaysTwo;
    EXPECT_EQ(Read(), DW_OK);
    EXPECT_TRUE(PayloadBack());
}

// The payload is judged apart from the result, because a read cancelled at its last event has
// already written it.
struct AnswerCase {
    int32_t event;
    int32_t result;
    bool delivered;
    std::vector<int32_t> lastEvents; /* how the event stream ends */
};

void PrintTo(const AnswerCase &c, std::ostream *os) { *os << "zero to " << c.event; }

class ZeroAnswer : public ReadRequest, public testing::WithParamInterface<AnswerCase> {};

TEST_P(ZeroAnswer, StopsOnlyWhereHeeded) {
    const AnswerCase &c = GetParam();
    answerTo = c.event, answer = 0;
    EXPECT_EQ(Read(), c.result);
    EXPECT_EQ(PayloadBack(), c.delivered);
    const std::vector<int32_t> codes = Codes();
    ASSERT_GE(codes.size(), c.lastEvents.size());
    EXPECT_EQ(std::vector<int32_t>(codes.end() - long(c.lastEvents.size()), codes.end()), c.lastEvents);
}

// Zero to 106 changes nothing. In the other rows the stream ends at the event answered: the first
// 113 follows 106, the first 101 follows its band's 113, and 103 follows the last band's 101. At
// 104 the payload is already in the output, so it is there although the read counts as cancelled.
INSTANTIATE_TEST_SUITE_P(Events, ZeroAnswer,
                         testing::Values(AnswerCase{106, DW_OK, true, {103, 104}},
                                         AnswerCase{113, DW_ERR_CANCELLED, false, {106, 113}},
                                         AnswerCase{101, DW_ERR_CANCELLED, false, {106, 113, 113, 101}},
                                         AnswerCase{103, DW_ERR_CANCELLED, false, {101, 103}},
                                         AnswerCase{104, DW_ERR_CANCELLED, true, {103, 104}}));

// The first read fails with a good candidate still listed, so the locator's own code wins over its
// candidates. The log isn't cleared between the two reads, so the last check covers both.
TEST_F(ReadRequest, LocatorResultsPassThrough) {
    FakeLocator::result = DW_ERR_FRAMER_MEMORY;
    EXPECT_EQ(Read(), DW_ERR_FRAMER_MEMORY);
    FakeLocator::result = 1;
    FakeLocator::candidates.clear();
    EXPECT_EQ(Read(), DW_NO_FRAME);
    EXPECT_TRUE(events.empty());
}

// A width of 0 asks for a search, which raises 114 and 115 for each candidate; a detail of 0 with
// 115 means that none was found. No 106 follows, and the request keeps its 0.
TEST_F(ReadRequest, NoWidthFoundGivesMinus150) {
    request.charsPerLine = 0;
    FakeLocator::candidates = {Blank(400), Blank(300)};
    EXPECT_EQ(Read(), DW_ERR_NO_CHARS_PER_LINE);
    EXPECT_EQ(Codes(), (std::vector<int32_t>{114, 115, 114, 115}));
    EXPECT_EQ(events[1].detail, 0);
    EXPECT_EQ(uint16_t{request.charsPerLine}, 0);
}

// Both candidates are searched before one is taken: a pair for the blank frame, a pair for the
// page's frame, then 106. The width found is written back to the request.
TEST_F(ReadRequest, WidthSearchOnTheRightCandidate) {
    request.charsPerLine = 0;
    FakeLocator::candidates = {Blank(400), dw::test::ToCandidate(page_->frame)};
    EXPECT_EQ(Read(), DW_OK);
    EXPECT_TRUE(PayloadBack());
    EXPECT_EQ(uint16_t{request.charsPerLine}, 32);
    const std::vector<int32_t> codes = Codes();
    EXPECT_EQ(std::vector<int32_t>(codes.begin(), codes.begin() + 5),
              (std::vector<int32_t>{114, 115, 114, 115, 106}));
    EXPECT_EQ(events[3].detail, 32);
}

TEST_F(ReadRequest, FirstGoodCandidateIsTakenEvenIfALaterOneIsLarger) {
    FakeLocator::candidates = {dw::test::ToCandidate(page_->frame), Blank(2000)};
    EXPECT_EQ(Read(), DW_OK);
    EXPECT_EQ(corners106[0], page_->frame.tl.x);
}

TEST_F(ReadRequest, PoorCandidatesArePassedOver) {
    FakeLocator::candidates = {Blank(200), Blank(300), dw::test::ToCandidate(page_->frame)};
    EXPECT_EQ(Read(), DW_OK);
    EXPECT_TRUE(PayloadBack());
}

/* The page with only the first `keep` units of the first band left readable: everything
 * else inside the symbol becomes random pixels. */
dw::test::Page KeepUnits(const dw::test::Page &page, int32_t keep) {
    // Works on a copy, as the page passed in is shared by the suite.
    dw::test::Page out = page;
    const ReadFrame &f = page.frame;
    // Pixels per character, with 32 across. In a frame 768 pixels wide, unit is 24, so keep 5
    // spares 120 columns, and two groups of 12 spare 24 rows, both counted from one pixel outside
    // the corner.
    const int32_t unit = (f.tr.x - f.tl.x) / 32, group = 12;
    /* A seed whose noise happens to hold no valid unit near the kept ones (a random unit
     * checks about once in 65,536 positions); TrialScore confirms it. */
    std::mt19937 rng{uint32_t(keep) + 200};
    for (int32_t y = f.tl.y - 1; y <= f.bl.y + 1; ++y)
        for (int32_t x = f.tl.x - 1; x <= f.tr.x + 1; ++x)
            if (y >= f.tl.y - 1 + 2 * group || x >= f.tl.x - 1 + keep * unit)
                out.pixels[size_t(y) * out.bytesPerLine + size_t(x)] = rng() % 2 ? 255 : 0;
    return out;
}

// Runs the sampler alone in trial mode and returns its score. The order is fixed: the row table
// goes into the polarity table, and both go into the sampler.
int32_t TrialScore(const dw::test::Page &page) {
    const dw::PageView view{page.pixels.data(), page.bytesPerLine, page.width, page.height, 8};
    dw::RowTable rows;
    // EXPECT is used because the ASSERT macros return without a value, which doesn't compile in a
    // function returning int32_t.
    EXPECT_TRUE(dw::BuildRowTable(view, &rows));
    uint8_t polarity[256];
    dw::BuildPolarityTable(view, rows, page.frame, polarity);
    std::vector<uint8_t> data(65520), status(65520);
    dw::SamplerInput in;
    in.page = &view, in.rows = &rows, in.frame = page.frame, in.polarity = polarity;
    in.data = data.data(), in.status = status.data(), in.capacity = uint32_t(data.size()), in.trial = true;
    dw::Sampler sampler(in);
    int32_t lines = dw::EstimateLines(page.frame, 32);
    return sampler.Read(32, &lines);
}

TEST_F(ReadRequest, ACandidateIsTakenOnlyAboveFourCleanUnits) {
    /* A first candidate scoring 5 is taken over a larger later one; one scoring 4 is not. */
    for (int32_t keep : {3, 4, 5, 6}) {
        const dw::test::Page page = KeepUnits(*page_, keep);
        // Without this check, a page whose noise changed the score would make the choice below
        // prove nothing about the limit.
        ASSERT_EQ(TrialScore(page), keep) << "the fixture keeps exactly " << keep << " units";
        // Each pass has a page of its own, so the request is rebuilt to point at it.
        request = dw::RequestForPage(page, output.data(), uint32_t(output.size()));
        request.charsPerLine = 32;
        request.progress = Record;
        events.clear();
        // Cleared so that the eight numbers checked below can only come from this pass.
        corners106.clear();
        // Reaches 20 pixels past the symbol's frame on the right and below. Its left x of 2 tells
        // it from the first candidate.
        const ReadFrame larger{{2, 2},
                               {page.frame.tr.x + 20, 2},
                               {2, page.frame.bl.y + 20},
                               {page.frame.tr.x + 20, page.frame.bl.y + 20},
                               128};
        FakeLocator::candidates = {dw::test::ToCandidate(page.frame), dw::test::ToCandidate(larger)};
        // The result is ignored, since most of the symbol is noise; what counts is the frame that
        // 106 reports.
        Read();
        ASSERT_EQ(corners106.size(), 8u) << keep;
        EXPECT_EQ(corners106[0], keep > 4 ? page.frame.tl.x : 2) << keep << " clean units";
    }
}

TEST_F(ReadRequest, LargestCandidateWhenNoneScores) {
    // The largest stands in the middle, so simply taking the first or the last would fail.
    FakeLocator::candidates = {Blank(200), Blank(360), Blank(300)};
    EXPECT_NE(Read(), DW_OK);
    ASSERT_EQ(corners106.size(), 8u);
    EXPECT_EQ(corners106[2], 362); /* TR.x of the 360-pixel frame */
}

TEST_F(ReadRequest, ImagePointerComesBackAfterEnlargement) {
    /* Characters of 23 pixels: the 8-bit image is resampled by 5/4 and located again. */
    ReadFrame narrow = page_->frame;
    // Taking 24 pixels off 32 characters costs each 0.75, so characters of 24 pixels shrink to
    // 23.25.
    narrow.tr.x -= 24, narrow.br.x -= 24;
    FakeLocator::candidates = {dw::test::ToCandidate(narrow)};
    const uint8_t *caller = request.image;
    Read();
    EXPECT_EQ(FakeLocator::calls, 2);
    EXPECT_EQ(static_cast<const uint8_t *>(request.image), caller);
    EXPECT_NE(uint32_t{request.width}, page_->width); /* the geometry of the enlarged copy */
}

TEST_F(ReadRequest, WrongHintsAreDroppedForASecondRead) {
    request.charsPerLine = 28; /* the symbol has 32 */
    request.printResolution = 600, request.scanResolution = 400;
    const ReadParams asked = request;
    ASSERT_EQ(ReadWithFallbacks(), DW_OK);
    EXPECT_TRUE(PayloadBack());
    const std::vector<int32_t> codes = Codes();
    const auto again = std::find(codes.begin(), codes.end(), DW_EV_READ_AGAIN);
    ASSERT_NE(again, codes.end());
    EXPECT_EQ(events[size_t(again - codes.begin())].value, DW_AGAIN_WITHOUT_HINTS);
    // The search starts at the read-again event, so a width reported earlier wouldn't count.
    EXPECT_NE(std::find(again, codes.end(), DW_EV_WIDTH_FOUND), codes.end()) << "the width searched";
    EXPECT_EQ(uint16_t{request.charsPerLine}, 32) << "the width found is stored";
    EXPECT_EQ(static_cast<const uint8_t *>(request.image), asked.image);
    // The resolutions come back as the caller set them; the width alone is replaced by the one
    // found.
    EXPECT_EQ(uint16_t{request.printResolution}, 600);
    EXPECT_EQ(uint16_t{request.scanResolution}, 400);
}

/* A page whose candidates hold nothing is read every way the strategy has, until the bound
 * on the reads; a lower bound ends it sooner, after exactly that many reads. */
TEST_F(ReadRequest, ReadsEndAtTheBound) {
    FakeLocator::candidates = {Blank(400), Blank(300)};
    const ReadParams asked = request;
    const int32_t unbounded = ReadWithFallbacks();
    const int32_t reads = readsSoFar;
    EXPECT_NE(unbounded, DW_OK);
    // With 4 reads or fewer, the bounds below wouldn't cut anything short.
    ASSERT_GT(reads, 4);
    EXPECT_LE(reads, dw::kMostReads);
    for (const int32_t most : {1, 2, 4}) {
        // Each run starts from the request as first built, so nothing an earlier read stored in it
        // carries over.
        request = asked;
        EXPECT_NE(ReadWithFallbacks(most), DW_OK) << most;
        EXPECT_EQ(readsSoFar, most);
    }
}

/* The bound takes nothing from a page that reads within it. */
TEST_F(ReadRequest, ABoundOfOneReadStillReadsAsAsked) {
    ASSERT_EQ(ReadWithFallbacks(1), DW_OK);
    EXPECT_TRUE(PayloadBack());
    EXPECT_EQ(readsSoFar, 1);
}

/* The refusal reads nothing, so it follows the read as asked whatever the bound. */
TEST_F(ReadRequest, BarePaperIsRefusedWithinABoundOfOne) {
    const std::vector<uint8_t> white(size_t{page_->bytesPerLine} * page_->height, 255);
    request.image = white.data();
    FakeLocator::candidates = {Blank(400)};
    EXPECT_EQ(ReadWithFallbacks(1), DW_NO_FRAME);
    // The refusal is reported as a step of its own but doesn't add to the count of reads.
    EXPECT_EQ(readsSoFar, 1);
    EXPECT_EQ(lastStep, "refused");
}

/* A frame no trial finds clean units in is read in full (the largest candidate stands in)
 * on a page with a symbol's texture; on bare paper, which the look refuses, it is not. */
TEST_F(ReadRequest, AnUnconvincingFrameIsReadOnlyWhereTheLookSeesASymbol) {
    const std::vector<uint8_t> white(size_t{page_->bytesPerLine} * page_->height, 255);
    for (const bool bare : {false, true}) {
        // Called by hand so that the second pass starts with an empty log and a fresh request.
        SetUp();
        if (bare) request.image = white.data();
        FakeLocator::candidates = {Blank(400)};
        EXPECT_NE(ReadWithFallbacks(), DW_OK);
        const std::vector<int32_t> codes = Codes();
        EXPECT_EQ(std::count(codes.begin(), codes.end(), DW_EV_FRAME) > 0, !bare) << (bare ? "bare" : "symbol page");
    }
}

TEST_F(ReadRequest, RightHintsReadOnce) {
    ASSERT_EQ(ReadWithFallbacks(), DW_OK);
    EXPECT_EQ(FakeLocator::calls, 1);
    const std::vector<int32_t> codes = Codes();
    EXPECT_EQ(std::find(codes.begin(), codes.end(), DW_EV_READ_AGAIN), codes.end());
}

} // namespace
