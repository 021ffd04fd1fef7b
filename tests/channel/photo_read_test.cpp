/* A straight, sharp photo of a symbol made with the writer's defaults is read back byte for
 * byte from its JPEG file, as the user's command loads it. */
#include <gtest/gtest.h>

#include <cstring>

#include "dotweave/reader.h"
#include "imaging/page_image.h"
#include "photo_fixture.h"
#include "sheets/symbol_request.h"
#include "support/page_request.h"
#include "tests/support/test_symbol.h"

namespace dw::test {
namespace {

struct ReadCase {
    uint32_t length, seed;
    double cellPixels;
};

class PhotoRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(PhotoRead, FrontalCleanPhotoReadsExactly) {
    const ReadCase &c = GetParam();
    /* the request `dotweave encode` makes with no options: 600 dpi print, 300 dpi scan, as
     * near square as the payload allows */
    GridParams request;
    ASSERT_EQ(sheets::PrepareRequest(sheets::SymbolOptions{}, c.length, &request), DW_OK);
    SymbolSpec spec;
    spec.scan = request.scanResolution;
    spec.printX = request.printResolutionX;
    spec.printY = request.printResolutionY;
    spec.level = request.minEccLevel;
    spec.chars = request.requestedCharsPerLine;
    spec.length = c.length;
    spec.seed = c.seed;
    Symbol symbol;
    ASSERT_TRUE(MakeSymbol(spec, &symbol));
    PhotoOptions options = CleanPhoto();
    options.cellDots = symbol.dX;
    options.cellPixels = c.cellPixels;
    options.text = true;
    options.seed = c.seed;
    PhotoResult photo;
    std::string error;
    ASSERT_TRUE(MakePhoto(symbol.bitmap->bitmap, options, &photo, &error)) << error;

    PageImage page;
    ASSERT_TRUE(LoadPageImageFromMemory(photo.jpeg.data(), photo.jpeg.size(), &page, &error)) << error;
    std::vector<uint8_t> output(std::max<size_t>(c.length, DW_MIN_OUTPUT), 0xCD);
    ReadParams r = RequestForPage(page, output.data(), uint32_t(output.size()));
    ASSERT_EQ(ReadDotweave(&r), DW_OK);
    const uint32_t delivered = r.outputLength; /* a packed field binds to no reference */
    ASSERT_EQ(delivered, c.length);
    EXPECT_EQ(std::memcmp(output.data(), symbol.payload.data(), c.length), 0);
}

INSTANTIATE_TEST_SUITE_P(Symbols, PhotoRead, ::testing::Values(ReadCase{3000, 11, 4}, ReadCase{12000, 12, 4}));

} // namespace
} // namespace dw::test
