/* The width search of frame selection: the trials may stop early and run in any order, but
 * the width taken must be the one a trial of every width, from the lowest up, would take. */
#include "reader/polarity.h"
#include "reader/reader_call.h"
#include "reader/resolution_tables.h"
#include "reader/sampler.h"
#include "reader/test_page.h"
#include "support/page_request.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Scene {
    int32_t chars;
    double scale, degrees;
    int32_t blankLines = 0; /* data lines painted white from the top: the trial's first bands fail */
};

void PrintTo(const Scene &s, std::ostream *os) {
    *os << s.chars << " chars, scale " << s.scale << ", " << s.degrees << " deg, " << s.blankLines << " lines blank";
}

class WidthSearch : public testing::TestWithParam<Scene> {
protected:
    void SetUp() override {
        dw::test::SymbolSpec spec;
        spec.chars = GetParam().chars, spec.length = 40 * GetParam().chars;
        ASSERT_TRUE(dw::test::MakeSymbol(spec, &symbol));
        dw::test::PageSpec page;
        page.scale = GetParam().scale, page.rotationDegrees = GetParam().degrees;
        scan = dw::test::RenderPage(symbol.bitmap->bitmap, symbol.dX, symbol.dY, page);
        const ReadFrame &f = scan.frame;
        const int32_t lineHeight = (f.bl.y - f.tl.y) / symbol.params.lines;
        for (int32_t y = f.tl.y; y < f.tl.y + GetParam().blankLines * lineHeight; ++y)
            for (int32_t x = f.tl.x; x < f.tr.x; ++x) scan.pixels[size_t(y) * scan.bytesPerLine + size_t(x)] = 255;
        view = dw::PageView{scan.pixels.data(), scan.bytesPerLine, scan.width, scan.height, 8};
        ASSERT_TRUE(dw::BuildRowTable(view, &rows));
        dw::BuildPolarityTable(view, rows, scan.frame, polarity);
    }

    /* A trial as frame selection runs it, reading on to its end unless `need` stops it. */
    int32_t Trial(int32_t chars, int32_t need) {
        dw::SamplerInput in;
        in.page = &view;
        in.rows = &rows;
        in.frame = scan.frame;
        in.polarity = polarity;
        in.data = data.data();
        in.status = status.data();
        in.capacity = uint32_t(data.size());
        in.trial = true;
        in.need = need;
        int32_t lines = dw::EstimateLines(scan.frame, chars);
        dw::Sampler s(in);
        return s.Read(chars, &lines);
    }

    dw::test::Symbol symbol;
    dw::test::Page scan;
    dw::PageView view;
    dw::RowTable rows;
    uint8_t polarity[256];
    std::vector<uint8_t> data = std::vector<uint8_t>(dw::kTrialBufferBytes),
                         status = std::vector<uint8_t>(dw::kTrialBufferBytes);
};

TEST_P(WidthSearch, ATrialStopsOnlyWhenItCannotReachWhatItNeeds) {
    for (int32_t w = 4; w <= 84; w += 4) {
        const int32_t full = Trial(w, 0);
        for (const int32_t need : {1, full - 1, full, full + 1, 2 * full + 5, 200}) {
            if (need <= 0) continue;
            const int32_t score = Trial(w, need);
            if (need <= full) {
                EXPECT_EQ(score, full) << "width " << w << " need " << need;
            } else {
                EXPECT_LT(score, need) << "width " << w << " need " << need;
            }
        }
    }
}

TEST_P(WidthSearch, TakesTheWidthThatTrialsOfEveryWidthInTurnWouldTake) {
    int32_t lowest = 0, bound = 0;
    dw::WidthRange(scan.frame, &lowest, &bound);
    int32_t bestScore = 0, bestWidth = 0;
    for (int32_t w = lowest; w < bound; w += 4)
        if (const int32_t score = Trial(w, 0); score > bestScore) bestScore = score, bestWidth = w;

    std::vector<uint8_t> output(DW_MIN_OUTPUT);
    ReadParams request = dw::RequestForPage(scan, output.data(), uint32_t(output.size()));
    dw::ReaderServices services;
    services.locate = dw::test::FakeLocator::Locate;
    const FrameCorners given = dw::test::ToCandidate(scan.frame);
    const int32_t result = dw::ReadAsAsked(&request, services, &given, nullptr);
    EXPECT_EQ(request.charsPerLine, bestWidth);
    EXPECT_EQ(bestWidth, GetParam().chars); /* the search must find the symbol's width */
    if (GetParam().blankLines == 0) {
        EXPECT_EQ(result, DW_OK); /* and an undamaged page reads */
    }
}

/* Characters of 24 pixels (where the search starts), narrower and wider ones, widths far
 * from it, a turned page whose trials find only some units, and a symbol whose first six
 * lines are lost, so that its trial finds its units in its last band only. */
INSTANTIATE_TEST_SUITE_P(Scenes, WidthSearch,
                         testing::Values(Scene{12, 0.5, 0}, Scene{12, 0.3, 0}, Scene{12, 0.9, 0}, Scene{40, 0.5, 0},
                                         Scene{8, 0.7, 0}, Scene{24, 0.4, 2.5}, Scene{16, 0.6, -4},
                                         Scene{12, 0.5, 0, 6}, Scene{20, 0.6, 0, 6}));

} // namespace
