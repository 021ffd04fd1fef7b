/* Photos that do not read say what the reader found: a symbol seen too steeply, or cells
 * blurred into grey; a scan with a damaged header keeps its own message. */
#include "channel/channel.h"
#include "channel/damage.h"
#include "dotweave/reader.h"
#include "imaging/page_image.h"
#include "support/page_request.h"
#include "tests/reader/symbol_photo.h"
#include "tests/support/test_symbol.h"

#include <gtest/gtest.h>

namespace {

struct FailedPhoto {
    const char *name;
    double tilt, defocusCells, motionCells;
    uint32_t seed;
    int32_t result;
};

void PrintTo(const FailedPhoto &c, std::ostream *os) { *os << c.name << ", seed " << c.seed; }

class PhotoFailure : public testing::TestWithParam<FailedPhoto> {};

TEST_P(PhotoFailure, SaysWhatWasFound) {
    const FailedPhoto &c = GetParam();
    dw::test::SymbolSpec spec;
    spec.chars = 48, spec.length = 12000, spec.level = 20, spec.seed = c.seed;
    dw::channel::PhotoOptions options;
    options.tiltDegrees = c.tilt, options.defocusCells = c.defocusCells, options.motionCells = c.motionCells;
    options.seed = c.seed;
    dw::test::SymbolPhoto shot;
    std::string error;
    ASSERT_TRUE(dw::test::MakeSymbolPhoto(spec, options, &shot, &error)) << error;
    std::vector<uint8_t> output(DW_MIN_OUTPUT);
    ReadParams request = dw::RequestForPage(shot.page, output.data(), uint32_t(output.size()));
    EXPECT_EQ(ReadDotweave(&request), c.result);
}

INSTANTIATE_TEST_SUITE_P(Photos, PhotoFailure,
                         testing::Values(FailedPhoto{"tilt 60", 60, 0, 0, 1, DW_ERR_STEEP_VIEW},
                                         FailedPhoto{"tilt 60", 60, 0, 0, 2, DW_ERR_STEEP_VIEW},
                                         FailedPhoto{"defocus 1.5 cells", 0, 1.5, 0, 3, DW_ERR_BLURRED},
                                         FailedPhoto{"defocus 1 cell", 0, 1, 0, 4, DW_ERR_BLURRED},
                                         FailedPhoto{"motion 3 cells", 0, 0, 3, 5, DW_ERR_BLURRED}));

/* Sharp scans damaged beyond repair, by a white band over half the symbol or a blot over most
 * of it: the damage is what they report, never blur or a steep view. */
TEST(ScanFailure, DamageKeepsItsMessage) {
    for (const bool band : {true, false}) {
        dw::test::SymbolSpec spec;
        spec.chars = 40, spec.level = 60, spec.length = 2000, spec.seed = 11;
        dw::test::Symbol symbol;
        ASSERT_TRUE(dw::test::MakeSymbol(spec, &symbol));
        MonoBitmap &bitmap = symbol.bitmap->bitmap;
        const int32_t w = int32_t(bitmap.width) - 32, h = int32_t(bitmap.height) - 32;
        if (band)
            dw::channel::LoseBand(bitmap, 16 + h / 4, h / 2);
        else
            dw::channel::InkBlot(bitmap, 16 + w / 2, 16 + h / 2, w * 0.4);
        dw::channel::ChannelOptions options;
        options.severity = dw::channel::Severity::Mild;
        dw::channel::ChannelResult scan;
        std::string error;
        ASSERT_TRUE(dw::channel::PrintAndScan(bitmap, options, &scan, &error)) << error;
        std::vector<uint8_t> output(DW_MIN_OUTPUT);
        ReadParams request = dw::RequestForPage(scan.page, output.data(), uint32_t(output.size()));
        const int32_t result = ReadDotweave(&request);
        EXPECT_TRUE(result == DW_ERR_HEADER_CRC || result == DW_ERR_DATA_CRC) << (band ? "band " : "blot ") << result;
    }
}

} // namespace
