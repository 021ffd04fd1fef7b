/* A small document printed on a sheet gets cells of a coarser scan, as long as its symbol
 * stays within a quarter of the printable area; what the user asks for keeps its meaning. */
#include "tests/support/random_bytes.h"
#include "tests/tools/json_field.h"
#include "tests/tools/tool_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using dw::test::JsonNumber;

class CellChoice : public dw::test::ToolFixture {
protected:
    std::string EncodeJson(const std::string &args) {
        EXPECT_EQ(Run(Tool() + " encode doc.bin " + args + " --json > answer.json"), 0) << args << Text("stderr");
        return Text("answer.json");
    }
};

TEST_F(CellChoice, SmallDocumentsOnAPageGetLargerCellsUnlessTheSymbolIsAskedFor) {
    const struct {
        size_t length;
        std::string args;
        long scanDpi, dots;
    } cases[] = {
        {0, "-o doc.pdf", 204, 12}, /* fax cells: 0.02 in */
        {2000, "-o doc.ps", 204, 12},
        {5000, "-o doc.pdf", 200, 9},        /* fax cells would pass a quarter of A4 */
        {2000, "-o doc.pdf -p 300", 204, 6}, /* fax cells at 300 dpi print are 6 dots */
        {20000, "-o doc.pdf", 300, 6},       /* already more than a quarter */
        {200, "-o doc.png", 300, 6},         /* an image keeps its cells */
        {200, "-o doc.pdf -s 300", 300, 6},
        {200, "-o doc.pdf -c 8", 300, 6},
        {200, "-o doc.pdf -w 100", 300, 6},
        {200, "-o doc.pdf --compact -p 681", 300, 6},
        {200, "-o doc.png --paper none", 300, 6},
    };
    for (const auto &c : cases) {
        Write("doc.bin", dw::test::RandomBytes(c.length, 7));
        const std::string json = EncodeJson(c.args + " --no-compress");
        EXPECT_EQ(JsonNumber(json, "scanDpi"), c.scanDpi) << c.length << " " << c.args << "\n" << json;
        const std::string dots = std::to_string(c.dots);
        EXPECT_NE(json.find("\"dotsPerCell\":[" + dots + "," + dots + "]"), std::string::npos) << c.args << json;
        const bool larger = c.scanDpi != 300;
        EXPECT_EQ(json.find("\"largerCells\":true") != std::string::npos, larger) << c.args << json;
    }
}

TEST_F(CellChoice, ATinyDocumentGetsASquareOfEightCharactersALine) {
    const struct {
        size_t length;
        std::string args;
        long chars, lines;
    } cases[] = {
        {0, "-o doc.pdf", 8, 48},
        {16, "-o doc.pdf", 8, 48},
        {32, "-o doc.ps", 8, 48},
        {16, "-o doc.pdf -c 4", 4, 48}, /* the width asked for */
        {16, "-o doc.png", 4, 48},      /* an image keeps its symbol */
    };
    for (const auto &c : cases) {
        Write("doc.bin", dw::test::RandomBytes(c.length, 9));
        const std::string json = EncodeJson(c.args + " --no-compress");
        EXPECT_EQ(JsonNumber(json, "charsPerLine"), c.chars) << c.length << " " << c.args << "\n" << json;
        EXPECT_EQ(JsonNumber(json, "lines"), c.lines) << c.length << " " << c.args << "\n" << json;
    }
}

TEST_F(CellChoice, InfoSaysSoAndTheLargerCellsReadFromARenderedPage) {
    const std::vector<uint8_t> document = dw::test::RandomBytes(150, 8);
    Write("doc.bin", document);
    ASSERT_EQ(Run(Tool() + " info doc.bin > info.txt"), 0);
    EXPECT_NE(Text("info.txt").find("larger cells:      sized for a 204-dpi scan"), std::string::npos)
        << Text("info.txt");
    ASSERT_EQ(Run(Tool() + " encode doc.bin -o doc.pdf"), 0);
    ASSERT_EQ(Run("mkdir -p out"), 0);
    for (const char *dpi : {"300", "600"}) {
        ASSERT_EQ(Run(std::string("pdftoppm -r ") + dpi + " -gray -png doc.pdf page"), 0);
        ASSERT_EQ(Run(Tool() + " decode page-1.png -o out --overwrite"), 0) << dpi << Text("stderr");
        EXPECT_EQ(Read("out/doc.bin"), document) << dpi;
    }
}

} // namespace
