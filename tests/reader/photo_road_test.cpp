/* Tilted phone photos read the whole road, as `dotweave decode photo.jpg` reads them: the frame
 * locator's corners, the width search, the read as on a scan and then in perspective. */
#include "dotweave/reader.h"
#include "support/page_request.h"
#include "tests/reader/symbol_photo.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct RoadCase {
    double tilt, axis;
    uint32_t seed;
};

void PrintTo(const RoadCase &c, std::ostream *os) {
    *os << c.tilt << " degrees about " << c.axis << ", seed " << c.seed;
}

class PhotoRoad : public testing::TestWithParam<RoadCase> {};

TEST_P(PhotoRoad, TiltedPhotoReadsExactlyWithNoHints) {
    const RoadCase &c = GetParam();
    dw::test::SymbolSpec spec;
    spec.chars = 32, spec.length = 2000, spec.level = 20, spec.seed = c.seed;
    dw::channel::PhotoOptions options;
    options.tiltDegrees = c.tilt, options.tiltAxisDegrees = c.axis;
    options.seed = c.seed;
    dw::test::SymbolPhoto shot;
    std::string error;
    ASSERT_TRUE(dw::test::MakeSymbolPhoto(spec, options, &shot, &error)) << error;
    std::vector<uint8_t> output(DW_MIN_OUTPUT, 0xCD);
    ReadParams request = dw::RequestForPage(shot.page, output.data(), uint32_t(output.size()));
    ASSERT_EQ(ReadDotweave(&request), DW_OK);
    const uint32_t delivered = request.outputLength;
    ASSERT_EQ(delivered, spec.length);
    EXPECT_EQ(std::memcmp(output.data(), shot.symbol.payload.data(), spec.length), 0);
}

INSTANTIATE_TEST_SUITE_P(Tilts, PhotoRoad,
                         testing::Values(RoadCase{5, 30, 1}, RoadCase{7, 120, 2}, RoadCase{7, 0, 3},
                                         RoadCase{10, 60, 4}, RoadCase{20, 150, 5}));

} // namespace
