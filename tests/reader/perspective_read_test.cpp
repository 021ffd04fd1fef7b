/* Tilted phone photos read from the frame their true corners give: the sampler follows the
 * perspective through the projective map, and the bytes come back exactly. */
#include "channel/photo.h"
#include "channel/square_map.h"
#include "imaging/page_image.h"
#include "reader/frame_threshold.h"
#include "reader/reader_call.h"
#include "reader/resolution_tables.h"
#include "reader/seen_lines.h"
#include "reader/symbol_photo.h"
#include "reader/test_page.h"
#include "support/page_request.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

/* The reader's frame of a photographed bitmap: the centres of the corner cells of the data
 * area (16 dots inside the bitmap, a half cell on), as pixel indices. */
ReadFrame TrueFrame(const dw::channel::PhotoResult &photo, const MonoBitmap &bitmap, int dX, int dY) {
    const dw::channel::SquareMap map(photo.corners);
    const double w = bitmap.width, h = bitmap.height;
    const double left = (16 + dX / 2.0) / w, right = (w - 16 + dX / 2.0) / w;
    const double top = (16 + dY / 2.0) / h, bottom = (h - 16 + dY / 2.0) / h;
    auto pixel = [&](double s, double t) {
        const dw::channel::PhotoPoint p = map.At(s, t);
        return ReadPoint{int32_t(std::lround(p.x - 0.5)), int32_t(std::lround(p.y - 0.5))};
    };
    return ReadFrame{pixel(left, top), pixel(right, top), pixel(left, bottom), pixel(right, bottom), 128};
}

struct TiltCase {
    double tilt;
    uint32_t seed;
    double axis = NAN; /* from the seed */
};

void PrintTo(const TiltCase &c, std::ostream *os) {
    *os << c.tilt << " degrees about " << c.axis << ", seed " << c.seed;
}

class PerspectiveRead : public testing::TestWithParam<TiltCase> {};

TEST_P(PerspectiveRead, TiltedPhotoReadsExactlyFromTrueCorners) {
    const TiltCase &c = GetParam();
    dw::test::SymbolSpec spec;
    spec.chars = 32, spec.length = 1500, spec.seed = c.seed;
    dw::channel::PhotoOptions options;
    options.tiltDegrees = c.tilt, options.tiltAxisDegrees = c.axis;
    options.seed = c.seed;
    dw::test::SymbolPhoto shot;
    std::string error;
    ASSERT_TRUE(dw::test::MakeSymbolPhoto(spec, options, &shot, &error)) << error;
    const dw::test::Symbol &symbol = shot.symbol;
    const dw::PageImage &page = shot.page;
    ASSERT_EQ(page.bitsPerPixel, 8u);

    const ReadFrame frame = TrueFrame(shot.photo, symbol.bitmap->bitmap, symbol.dX, symbol.dY);
    FrameCorners given = dw::test::ToCandidate(frame);
    const dw::PageView view{page.pixels.data(), uint32_t(page.bytesPerLine), uint32_t(page.width),
                            uint32_t(page.height), 8};
    given.threshold = dw::InteriorThreshold(view, given);
    std::vector<uint8_t> output(DW_MIN_OUTPUT, 0xCD);
    ReadParams request = dw::RequestForPage(page, output.data(), uint32_t(output.size()));
    request.charsPerLine = uint16_t(symbol.params.charsPerLine);
    dw::test::FakeLocator::candidates.clear();
    dw::ReaderServices services;
    services.locate = dw::test::FakeLocator::Locate;
    ASSERT_EQ(dw::ReadAsAsked(&request, services, &given), DW_OK);
    const uint32_t delivered = request.outputLength;
    ASSERT_EQ(delivered, spec.length);
    EXPECT_EQ(std::memcmp(output.data(), symbol.payload.data(), spec.length), 0);
}

/* The lines judged from a frame tilted about an axis across its sides: within one step of 24
 * of the symbol's, where the frame's mean sides misjudge them by more at 30 degrees and over.
 * About an axis along a side the proportions are not determined, and the mean sides stand. */
TEST(SeenLines, TiltedFramesKeepTheSymbolsProportions) {
    dw::test::SymbolSpec spec;
    spec.chars = 48, spec.length = 12000, spec.level = 20;
    dw::test::Symbol symbol;
    ASSERT_TRUE(dw::test::MakeSymbol(spec, &symbol));
    const int32_t lines = int32_t(symbol.params.lines);
    const struct {
        double tilt, axis;
        bool alongSide;
    } cases[] = {{20, 30, false},  {30, 45, false}, {30, 120, false}, {40, 60, false},
                 {40, 150, false}, {30, 90, true},  {40, 0, true}};
    int missed = 0;
    for (const auto &c : cases) {
        dw::channel::PhotoOptions options;
        options.cellDots = symbol.dX;
        options.tiltDegrees = c.tilt, options.tiltAxisDegrees = c.axis, options.rotationDegrees = 0;
        options.text = false;
        dw::channel::PhotoResult photo;
        std::string error;
        ASSERT_TRUE(dw::channel::MakePhoto(symbol.bitmap->bitmap, options, &photo, &error)) << error;
        const ReadFrame frame = TrueFrame(photo, symbol.bitmap->bitmap, symbol.dX, symbol.dY);
        EXPECT_TRUE(dw::CameraCouldSee(frame, photo.width, photo.height)) << c.tilt << " about " << c.axis;
        const int32_t seen = dw::SeenLines(frame, 48, photo.width, photo.height);
        const int32_t meanSides = dw::EstimateLines(frame, 48);
        if (c.alongSide) {
            EXPECT_EQ(seen, meanSides) << c.tilt << " about " << c.axis;
            continue;
        }
        EXPECT_LE(std::abs(seen - lines), 24) << c.tilt << " about " << c.axis << ": " << seen << " for " << lines;
        missed += std::abs(meanSides - lines) > 24;
    }
    EXPECT_GE(missed, 2);
}

/* A flat frame with its bottom-right corner misplaced outwards converges to vanishing points
 * behind the camera: no lens sees it so. Inwards it could be a long lens's view, and a corner
 * moved along a side leaves a pair of sides parallel, which any lens can see. */
TEST(CameraCouldSee, AFlatFrameWithACornerPushedOutIsNoView) {
    const auto frame = [](int32_t x, int32_t y) {
        return ReadFrame{{100, 100}, {1100, 100}, {100, 900}, {x, y}, 128};
    };
    EXPECT_FALSE(dw::CameraCouldSee(frame(1160, 960), 1400, 1200));
    EXPECT_TRUE(dw::CameraCouldSee(frame(1040, 840), 1400, 1200));
    EXPECT_TRUE(dw::CameraCouldSee(frame(1040, 900), 1400, 1200));
}

INSTANTIATE_TEST_SUITE_P(Tilts, PerspectiveRead,
                         testing::Values(TiltCase{10, 1}, TiltCase{10, 2}, TiltCase{20, 3}, TiltCase{20, 4},
                                         TiltCase{30, 5}, TiltCase{30, 6}, TiltCase{40, 7}, TiltCase{40, 8},
                                         /* about an axis along a side: the lines probed */
                                         TiltCase{30, 9, 0}, TiltCase{40, 10, 0}, TiltCase{40, 11, 90}));

} // namespace
