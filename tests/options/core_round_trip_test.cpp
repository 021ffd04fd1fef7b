/* What a build of the core packages alone does end to end: a document in parts written as
 * a multi-page TIFF (libtiff, G4) and read back from it through the TIFF decoder, with no
 * module loaded; every build has it. */
#include "tests/support/random_bytes.h"
#include "tests/tools/tool_fixture.h"

#include <gtest/gtest.h>

namespace dw::test {
namespace {

using CoreRoundTrip = ToolFixture;

TEST_F(CoreRoundTrip, ADocumentInPartsComesBackFromItsTiffPages) {
    const std::vector<uint8_t> document = Write("big.bin", RandomBytes(120000, 21));
    ASSERT_EQ(Run(Tool() + " encode big.bin -o parts.tif"), 0) << Text("stderr");
    ASSERT_EQ(Run("mkdir out"), 0);
    ASSERT_EQ(Run(Tool() + " decode parts.tif -o out"), 0) << Text("stderr");
    EXPECT_EQ(Read("out/big.bin"), document);
}

} // namespace
} // namespace dw::test
