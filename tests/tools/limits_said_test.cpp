/* Limits said when they are met: a file of more pages than are read says so and its first
 * 1,000 pages are read, every one; a part whose trailer contradicts itself is named as
 * such; the missing parts of a count of 65,535 are said in a short line. */
#include "tests/support/random_bytes.h"
#include "tests/tools/tool_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class LimitsSaid : public dw::test::ToolFixture {
protected:
    /* A TIFF of `pages` pages, all blank but page `symbolAt` (from 1), which is key.png. */
    void WriteTiff(const std::string &name, int pages, int symbolAt) {
        std::string list;
        for (int k = 1; k <= pages; ++k) list += k == symbolAt ? " key.png" : " blank.png";
        ASSERT_EQ(Run("gm convert" + list + " -compress Group4 -adjoin " + name), 0);
    }
    /* The raw payload of a part of a 10,000-byte document with the trailer's bytes from
     * `at` on replaced, as a symbol image. */
    void WriteChangedPart(const std::string &image, size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> payload = Read("part.raw");
        std::copy(bytes.begin(), bytes.end(), payload.end() - 80 + std::ptrdiff_t(at));
        Write("changed.raw", payload);
        ASSERT_EQ(Run(Tool() + " encode changed.raw --raw -o " + image), 0);
    }
};

TEST_F(LimitsSaid, TheFirstThousandPagesOfALongerFileAreReadAndTheLimitIsSaid) {
    Write("key.txt", dw::test::RandomBytes(300, 1));
    ASSERT_EQ(Run(Tool() + " encode key.txt -o key.png"), 0);
    ASSERT_EQ(Run("gm convert -size 9x9 xc:white -monochrome blank.png"), 0);
    const std::string said = "pages.tif: TIFF has 1,001 pages; only the first 1,000 are read";
    const struct {
        int pages, symbolAt, exit;
        bool limitSaid;
    } cases[] = {
        {1000, 1000, 0, false}, /* the limit's exact value: the last page read */
        {1001, 2, 0, true},     /* one past it: the symbol on page 2 read all the same */
        {1001, 1000, 0, true},
        {1001, 1001, 10, true}, /* the page past the limit is not read */
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.pages) + " pages, the symbol on " + std::to_string(c.symbolAt));
        ASSERT_NO_FATAL_FAILURE(WriteTiff("pages.tif", c.pages, c.symbolAt));
        ASSERT_EQ(Run("rm -f stderr key-out.txt"), 0);
        EXPECT_EQ(Run(Tool() + " decode pages.tif -o key-out.txt"), c.exit) << Text("stderr");
        const std::string text = Text("stderr");
        EXPECT_EQ(text.find(said) != std::string::npos, c.limitSaid) << text;
        EXPECT_EQ(Read("key-out.txt"), c.exit == 0 ? Read("key.txt") : std::vector<uint8_t>{});
        if (c.exit) {
            EXPECT_NE(text.find("no image gave a symbol; nothing written"), std::string::npos) << text;
        }
    }
}

TEST_F(LimitsSaid, APartThatContradictsItselfIsNamedAndALongListIsShort) {
    Write("doc.bin", dw::test::RandomBytes(10000, 2));
    ASSERT_EQ(Run(Tool() + " encode doc.bin -o doc.png --left 300 --top 450"), 0);
    ASSERT_EQ(Run(Tool() + " decode doc-1.png --raw -o part.raw"), 0);
    ASSERT_NO_FATAL_FAILURE(WriteChangedPart("length.png", 20, {0xFF, 0xFF, 0xFF, 0xFF}));
    ASSERT_NO_FATAL_FAILURE(WriteChangedPart("id.png", 0, {0x00}));
    for (const char *image : {"length.png", "id.png"}) {
        ASSERT_EQ(Run("rm -f stderr"), 0);
        EXPECT_EQ(Run(Tool() + " decode " + image + " -o ."), 14) << image;
        EXPECT_EQ(Text("stderr"),
                  "dotweave decode: a part of a document whose description does not hold together; nothing written\n");
    }
    EXPECT_EQ(Run(Tool() + " decode doc-2.png length.png doc-1.png doc-3.png -o out/"), 0);
    EXPECT_EQ(Read("out/doc.bin"), Read("doc.bin"));
    EXPECT_NE(Text("stderr").find("length.png: a part of a document whose description does not hold together\n"),
              std::string::npos);

    ASSERT_NO_FATAL_FAILURE(WriteChangedPart("count.png", 10, {0xFF, 0xFF}));
    ASSERT_EQ(Run("rm -f stderr"), 0);
    EXPECT_EQ(Run(Tool() + " decode count.png -o . --json > count.json"), 15);
    EXPECT_EQ(Text("stderr"), "dotweave decode: parts missing: 2\u201365,535 of 65,535; nothing written\n");
    EXPECT_NE(Text("count.json").find("\"parts\":65535,\"missing\":[2,3,4,"), std::string::npos);
}

} // namespace
