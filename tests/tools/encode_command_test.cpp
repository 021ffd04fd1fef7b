/* The dotweave command as a user runs it: the image it writes holds the input's bytes. */
#include "imaging/page_image.h"
#include "tests/support/random_bytes.h"
#include "tests/tools/json_field.h"
#include "tests/tools/tool_fixture.h"
#include "writer/symbol_sampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// Runs the encode command through the shell. The tests then check the image either by sampling its
// cells directly with the library or by handing it to the decode command.
class EncodeCommand : public dw::test::ToolFixture {
protected:
    /* the dotweave command with these arguments */
    int RunTool(const std::string &args) { return Run(Tool() + " " + args); }
    // The size doubles as the random seed, so one size gives the same bytes on each run. The bytes
    // are returned for comparison with the decoded payload.
    std::vector<uint8_t> WriteInput(size_t size) {
        return Write("input.bin", dw::test::RandomBytes(size, uint32_t(size)));
    }
};

// Writes one symbol in four image formats and samples each without the decode command, so a
// failure points at the encoder or its image writer and not at page reading.
TEST_F(EncodeCommand, ImageCarriesTheInputAtTheAdvertisedSize) {
    const auto input = WriteInput(20000);
    for (const char *format : {"png", "tif", "bmp", "pcx"}) {
        const std::string out = dir + "/symbol." + format;
        ASSERT_EQ(RunTool("encode " + dir + "/input.bin -o " + out + " -c 48 -e 20 --raw"), 0) << format;
        dw::PageImage page;
        std::string error;
        ASSERT_TRUE(dw::LoadPageImage(out, &page, &error)) << error;
        EXPECT_EQ(page.dpiX, 600u) << format;
        // The view below is declared as one bit per pixel, so any other depth would make the
        // sampler misread the rows.
        ASSERT_EQ(page.bitsPerPixel, 1);
        /* 48 characters of 6 x 6 dots at 600 dpi print, 300 dpi scan */
        ASSERT_EQ(page.width, 48 * 8 * 6 + 32);
        // The 32 dots that are not cells come off first, then the 6 dots of a cell give the cell
        // rows, and four rows carry three lines. A height of 416 gives 384 / 6 = 64 rows and 64 *
        // 3 / 4 = 48 lines.
        const int lines = (page.height - 32) / 6 * 3 / 4;
        // The view points into page.pixels and owns nothing, so page has to stay alive and
        // unchanged while the cells are sampled.
        MonoBitmap view{0, page.width, page.height, page.bytesPerLine, 1, 1, page.pixels.data()};
        const auto symbol = dw::DecodeCells(dw::SampleCells(view, 6, 6, 48, lines), 48, lines);
        // No printing or scanning lies between writer and sampler, so even one bad check line is a
        // failure here.
        EXPECT_EQ(symbol.badCheckLines, 0) << format;
        EXPECT_TRUE(symbol.dataCrcOk) << format;
        EXPECT_EQ(symbol.payload, input) << format;
    }
}

/* -p NxM sets the two axes apart: cells twice as many dots high as wide, the file's
 * resolution stored per axis. */
TEST_F(EncodeCommand, NonSquarePrintResolutionReachesBothAxes) {
    const auto input = WriteInput(1000);
    ASSERT_EQ(RunTool("encode " + dir + "/input.bin -o " + dir + "/tall.png -p 600x1200 -c 16 --raw"), 0);
    dw::PageImage page;
    std::string error;
    ASSERT_TRUE(dw::LoadPageImage(dir + "/tall.png", &page, &error)) << error;
    EXPECT_EQ(page.dpiX, 600u);
    EXPECT_EQ(page.dpiY, 1200u);
    ASSERT_EQ(page.width, 16 * 8 * 6 + 32);
    // Checked before the division below, which would silently drop an incomplete row of cells.
    ASSERT_EQ((page.height - 32) % 12, 0); /* 6 x 12 dots a cell */
    // Rows are 12 dots high here while the width above still counts 6 a cell; the same pair goes
    // to SampleCells, width first.
    const int lines = (page.height - 32) / 12 * 3 / 4;
    MonoBitmap view{0, page.width, page.height, page.bytesPerLine, 1, 1, page.pixels.data()};
    const auto symbol = dw::DecodeCells(dw::SampleCells(view, 6, 12, 16, lines), 16, lines);
    EXPECT_TRUE(symbol.dataCrcOk);
    EXPECT_EQ(symbol.payload, input);
}

TEST_F(EncodeCommand, StandardOutputHoldsOnlyTheImage) {
    /* With -o - standard output carries the PNG alone, --json or not; the geometry goes to
     * standard error then, as text or as JSON. With a file, --json puts it on standard output. */
    const auto input = WriteInput(3000);
    const std::string in = dir + "/input.bin";
    for (const char *json : {" -v", " --json"}) {
        ASSERT_EQ(RunTool("encode " + in + " --raw -c 16 -o -" + json + " > " + dir + "/out.png"), 0) << json;
        const auto bytes = Read("out.png");
        const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        // Has to stop the test when it fails: the two checks below read the first 8 bytes and step
        // 8 back from the end, which a shorter file does not have.
        ASSERT_GT(bytes.size(), 20u) << json;
        EXPECT_TRUE(std::equal(signature, signature + 8, bytes.begin())) << json << ": nothing before the image";
        // A PNG closes with the IEND chunk, whose four type letters are followed by a 4-byte CRC.
        // They sit 8 bytes before the end only if nothing was written after the image.
        EXPECT_EQ(std::string(bytes.end() - 8, bytes.end() - 4), "IEND") << json << ": nothing after the image";
        dw::PageImage page;
        std::string error;
        ASSERT_TRUE(dw::LoadPageImage(dir + "/out.png", &page, &error)) << error;
        ASSERT_EQ(page.width, 16 * 8 * 6 + 32);
        const int lines = (page.height - 32) / 6 * 3 / 4;
        MonoBitmap view{0, page.width, page.height, page.bytesPerLine, 1, 1, page.pixels.data()};
        const auto symbol = dw::DecodeCells(dw::SampleCells(view, 6, 6, 16, lines), 16, lines);
        EXPECT_TRUE(symbol.dataCrcOk) << json;
        EXPECT_EQ(symbol.payload, input) << json;
    }
    // Read once after both rounds, so it holds the output of both: the text summary comes from the
    // -v round, the JSON from the --json round.
    const auto log = Read("stderr");
    const std::string logText(log.begin(), log.end());
    EXPECT_NE(logText.find("characters/line"), std::string::npos) << "the summary on standard error";
    EXPECT_NE(logText.find("{\"output\":\"-\",\"symbol\":{"), std::string::npos) << "the JSON on standard error";

    ASSERT_EQ(RunTool("encode " + in + " --raw -c 16 -o " + dir + "/file.png --json > " + dir + "/out.json"), 0);
    const auto json = Read("out.json");
    const std::string text(json.begin(), json.end());
    // Searching backwards from position 0 can match only at the very start, so any text ahead of
    // the JSON fails this.
    EXPECT_EQ(text.rfind("{\"output\":", 0), 0u) << text;
    EXPECT_NE(text.find("file.png"), std::string::npos) << text;
}

TEST_F(EncodeCommand, FailuresHaveTheirExitCodes) {
    WriteInput(5000);
    // The output option starts with its own space, so that it can be appended straight to the
    // input path.
    const std::string in = dir + "/input.bin", out = " -o " + dir + "/x.png";
    struct Case {
        std::string args;
        int exitCode;
    } cases[] = {
        {"encode " + in + out + " -c 6", 5},
        {"encode " + in + out + " -s 250", 5},
        {"encode " + in + out + " -w 50 -H 50", 4},
        {"encode " + dir + "/missing" + out, 3},
        {"encode " + in, 2},
        {"encode " + in + out + " --bogus", 2},
        {"encode " + in + " -o " + dir + "/x.xyz", 3},
        {"frobnicate", 2},
        {"encode " + in + out + " -e 101", 2},
        {"encode " + in + out + " --paper a5", 2},
        {"encode - " + out + " < " + in, 2}, /* a document from standard input needs --name */
        {"encode " + in + out + " --name a/b", 2},
        {"encode " + in + out + " --name " + std::string(65, 'n'), 2},
        {"encode " + in + out + " --password-file " + dir + "/missing", 3},
        /* no terminal to ask and no password file: an error, not a wait */
        {"encode " + in + out + " --encrypt < /dev/null", 16},
        {"encode " + in + out + " --password-file /dev/null", 17}, /* an empty password */
    };
    for (const Case &c : cases) EXPECT_EQ(RunTool(c.args), c.exitCode) << c.args;
    // The cases that name an output in a supported format share x.png and nothing deletes it in
    // between, so one look at the end covers them all.
    EXPECT_EQ(access((dir + "/x.png").c_str(), F_OK), -1) << "nothing written on failure";
    EXPECT_EQ(RunTool("--help >/dev/null"), 0);
    EXPECT_EQ(RunTool("--version >/dev/null"), 0);
}

/* A file whose name the trailer cannot hold is stored under a name it can, with a warning
 * that says which; --name is taken as it is or refused. */
TEST_F(EncodeCommand, AnUnstorableFileNameIsStoredAsAStorableOne) {
    // The colon and the byte 0xE9 each become an underscore. The long name has 70 + 4 = 74
    // characters and is cut to 60 + 4 = 64, losing letters from the stem and keeping the
    // extension.
    const struct {
        std::string file, stored;
    } cases[] = {
        {"notes:v2.txt", "notes_v2.txt"},
        {std::string(70, 'r') + ".txt", std::string(60, 'r') + ".txt"},
        {"caf\xE9.txt", "caf_.txt"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        const auto document = Write(c.file, std::vector<uint8_t>{'h', 'i'});
        // The stderr file keeps growing from run to run and out keeps its files, so both are
        // cleared; otherwise an earlier case could satisfy the checks of this one.
        ASSERT_EQ(Run("rm -rf stderr out && mkdir out"), 0);
        ASSERT_EQ(Run(Tool() + " encode '" + c.file + "' -o named.png"), 0) << Text("stderr");
        EXPECT_NE(Text("stderr").find("warning: the file's name cannot be stored as it is"), std::string::npos)
            << Text("stderr");
        EXPECT_NE(Text("stderr").find("it is stored as '" + c.stored + "'"), std::string::npos) << Text("stderr");
        ASSERT_EQ(Run(Tool() + " decode named.png -o out -q"), 0) << Text("stderr");
        EXPECT_EQ(Read("out/" + c.stored), document);
        // Removes the warning of the first encode, so that the empty text expected below speaks
        // for the -q run alone.
        ASSERT_EQ(Run("rm -f stderr"), 0);
        ASSERT_EQ(Run(Tool() + " encode '" + c.file + "' -o quiet.png -q"), 0);
        EXPECT_EQ(Text("stderr"), "") << "-q says nothing but failures";
    }
    // The same kind of colon that is replaced in a file's own name is refused when it comes from
    // --name.
    ASSERT_EQ(Run(Tool() + " encode '" + cases[0].file + "' -o named.png --name a:b"), 2) << "--name is exact";
}

/* A printed document of one symbol says what it is and how to read it; its symbol image,
 * and a page of raw bytes, which are no document, stay bare. */
TEST_F(EncodeCommand, APrintedSymbolCarriesItsCaptionAnImageStaysBare) {
    Write("notes.txt", std::vector<uint8_t>(1234, 'n'));
    // Fixes the date in the caption: 1700000000 seconds after the start of 1970 falls on 14
    // November 2023 in UTC. With the current date the expected text would change daily.
    const std::string env = "env SOURCE_DATE_EPOCH=1700000000 ";
    const struct {
        const char *arguments;
        const char *text; /* what pdftotext finds on the page */
    } cases[] = {
        {"-o one.pdf", "notes.txt - 1234 bytes - 2023-11-14 - read with: dotweave decode"},
        {"-o one.pdf --no-compress --paper letter --left 100 --top 40",
         "notes.txt - 1234 bytes - 2023-11-14 - read with: dotweave decode"},
        {"-o one.pdf --raw", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments);
        ASSERT_EQ(Run(env + Tool() + " encode notes.txt " + c.arguments), 0) << Text("stderr");
        ASSERT_EQ(Run("pdftotext one.pdf one.txt"), 0);
        const std::string text = Text("one.txt");
        // Strips the line ends and the form feed pdftotext puts after a page. On a page without
        // text find_last_not_of gives npos, npos + 1 wraps to 0, and the result is the empty
        // string the --raw case expects.
        EXPECT_EQ(text.substr(0, text.find_last_not_of("\n\f") + 1), c.text);
        if (*c.text != '\0') { /* the caption keeps out of the symbol's way */
            // The second case restores the same name into the same folder, hence --overwrite.
            ASSERT_EQ(Run("mkdir -p out && " + Tool() + " decode one.pdf -o out --overwrite -q"), 0)
                << Text("stderr");
            EXPECT_EQ(Read("out/notes.txt"), std::vector<uint8_t>(1234, 'n'));
        }
    }
    ASSERT_EQ(Run(Tool() + " encode notes.txt -o one.png --json > one.json"), 0);
    dw::PageImage image;
    std::string error;
    ASSERT_TRUE(dw::LoadPageImage(dir + "/one.png", &image, &error)) << error;
    // A caption drawn into the image would add rows and make it higher than the bitmap height the
    // JSON reports.
    EXPECT_EQ(image.height, dw::test::JsonNumber(Text("one.json"), "bitmapHeight"))
        << "the image is the bitmap alone";
}

// Encodes the same input with the same symbol options as an image and as a PDF page, renders the
// page at the 600 dpi of the symbol's dots, and compares the two dot by dot.
TEST_F(EncodeCommand, PdfPageHoldsTheSymbolDotForDotAtItsOffset) {
    WriteInput(3000);
    const std::string in = dir + "/input.bin";
    ASSERT_EQ(RunTool("encode " + in + " --raw -c 16 -o " + dir + "/symbol.png"), 0);
    ASSERT_EQ(RunTool("encode " + in + " --raw -c 16 -o " + dir + "/page.pdf --paper letter --left 50 --top 100"), 0);
    ASSERT_EQ(std::system(("pdftoppm -r 600 -gray -singlefile " + dir + "/page.pdf " + dir + "/page").c_str()), 0);
    dw::PageImage symbol, page;
    std::string error;
    ASSERT_TRUE(dw::LoadPageImage(dir + "/symbol.png", &symbol, &error)) << error;
    ASSERT_TRUE(dw::LoadPageImage(dir + "/page.pgm", &page, &error)) << error;
    ASSERT_EQ(page.width, 8 * 600 + 300); /* 8.5 x 11 in */
    int differences = 0;
    // Goes two dots beyond the symbol on each side, where the page has to be white, so a symbol
    // drawn too large or shifted outwards shows up as well.
    for (int y = -2; y < symbol.height + 2; ++y)
        for (int x = -2; x < symbol.width + 2; ++x) {
            const bool inside = x >= 0 && y >= 0 && x < symbol.width && y < symbol.height;
            // Testing inside first keeps negative or too large coordinates from indexing the
            // symbol's pixels. The leftmost dot is the highest bit of its byte and a set bit is
            // white: x = 10 is byte 1, shifted right by 5.
            const bool white =
                !inside ||
                ((symbol.pixels[size_t(y) * size_t(symbol.bytesPerLine) + size_t(x / 8)] >> (7 - x % 8)) & 1);
            // The page has one byte a dot. At 600 dpi --left 50 is 300 dots and --top 100 is 600,
            // six dots a unit, so x = -2 still reads column 298 of the page.
            const uint8_t grey = page.pixels[size_t(y + 600) * size_t(page.bytesPerLine) + size_t(x + 300)];
            // Differences are counted and checked once after the loops, so a misplaced symbol
            // gives one failure instead of one for each dot.
            differences += (grey > 127) != white;
        }
    EXPECT_EQ(differences, 0);
}

} // namespace
