/* dotweave decode with files of several pages: a PDF that encode wrote is read page by
 * page without rendering it first, and every image of a multi-page TIFF is a page. */
#include "tests/support/random_bytes.h"
#include "tests/tools/tool_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

namespace {

// Makes the out folder before each test, so that -o out names an existing folder and the document
// lands in it under its stored name.
class DecodePages : public dw::test::ToolFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ToolFixture::SetUp());
        mkdir((dir + "/out").c_str(), 0700);
    }
};

TEST_F(DecodePages, APdfOfSeveralPagesIsReadAsItIs) {
    const auto document = Write("doc.bin", dw::test::RandomBytes(40000, 41));
    ASSERT_EQ(Run(Tool() + " encode doc.bin -o doc.pdf -p 300 --left 200 --top 300"), 0);
    ASSERT_EQ(Run(Tool() + " decode doc.pdf -o out --json > result.json"), 0);
    EXPECT_EQ(Read("out/doc.bin"), document);
    const auto json = Read("result.json");
    // These 40000 bytes fill three parts at this print resolution; a document that fitted one page
    // would leave the page-by-page reading untested.
    EXPECT_NE(std::string(json.begin(), json.end()).find("\"parts\":3"), std::string::npos);
}

TEST_F(DecodePages, EveryImageOfAMultiPageTiffIsAPage) {
    const auto document = Write("doc.bin", dw::test::RandomBytes(9000, 42));
    ASSERT_EQ(Run(Tool() + " encode doc.bin -o doc.png --left 300 --top 450"), 0);
    ASSERT_TRUE(Exists("doc-3.png"));
    // Part 3 comes first and again in third place, so the decoder has to order pages by what they
    // hold and put up with a duplicate.
    ASSERT_EQ(Run("gm convert doc-3.png doc-1.png doc-3.png doc-2.png -compress Group4 -adjoin pages.tif"), 0);
    ASSERT_EQ(Run(Tool() + " decode pages.tif -o out"), 0);
    EXPECT_EQ(Read("out/doc.bin"), document);

    // Without doc-2 the parts cannot be joined, and the exit code has to say so even though both
    // pages read well.
    ASSERT_EQ(Run("gm convert doc-3.png doc-1.png -compress Group4 -adjoin two.tif"), 0);
    EXPECT_EQ(Run(Tool() + " decode two.tif -o out --overwrite"), 15) << "part 2 is missing";
    EXPECT_EQ(Run(Tool() + " decode pages.tif --raw -o raw.bin"), 2) << "--raw takes one page";
    EXPECT_FALSE(Exists("raw.bin"));
}

} // namespace
