/* dotweave encode and decode with documents larger than one symbol of the sheet: the parts
 * they are split into, and one decode call that puts them back together, or says which
 * are missing and writes nothing. */
#include "tests/support/random_bytes.h"
#include "tests/tools/json_field.h"
#include "tests/tools/tool_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

namespace {

/* A4 less 3 inches each side and 4.5 inches top and bottom: room for symbols of about
 * 4,000 bytes at 600 dpi, so that small documents need several. */
const std::string kSmallSheet = " --left 300 --top 450";

class PartsCommand : public dw::test::ToolFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ToolFixture::SetUp());
        mkdir((dir + "/out").c_str(), 0700);
    }
    /* The commands side by side, each with its standard error appended to dir/stderr;
     * their exit codes in order. */
    std::vector<int> RunAll(const std::vector<std::string> &commands) {
        std::string script;
        for (size_t i = 0; i < commands.size(); ++i)
            script += "(" + commands[i] + "; echo $? > rc-" + std::to_string(i) + ") & ";
        EXPECT_EQ(Run("sh -c '" + script + "wait'"), 0);
        std::vector<int> codes;
        for (size_t i = 0; i < commands.size(); ++i)
            codes.push_back(std::stoi("0" + Text("rc-" + std::to_string(i))));
        return codes;
    }
    /* decode of these numbered images of doc.png into out/ */
    int Decode(const std::vector<int> &order, const std::string &extra = "") {
        std::string images;
        for (int n : order) images += " doc-" + std::to_string(n) + ".png";
        return Run(Tool() + " decode" + images + " -o out" + extra);
    }
};

TEST_F(PartsCommand, ADocumentThatFitsIsTheSymbolOfBefore) {
    Write("small.bin", dw::test::RandomBytes(3000, 30));
    ASSERT_EQ(Run(Tool() + " encode small.bin -o sheet.png --paper a4 --json > sheet.json"), 0);
    const std::string json = Text("sheet.json");
    EXPECT_EQ(json.find("\"parts\""), std::string::npos) << json;
    const size_t at = json.find("\"charsPerLine\":");
    ASSERT_NE(at, std::string::npos) << json;
    const std::string chars = std::to_string(std::stoi(json.substr(at + 15)));
    /* with the characters per line given, encode takes the one-symbol road of old */
    ASSERT_EQ(Run(Tool() + " encode small.bin -o asked.png -c " + chars), 0);
    EXPECT_EQ(Read("sheet.png"), Read("asked.png"));
    EXPECT_FALSE(Exists("sheet-1.png"));
    ASSERT_EQ(Run(Tool() + " decode sheet.png -o out"), 0);
    EXPECT_EQ(Read("out/small.bin"), Read("small.bin"));
}

TEST_F(PartsCommand, PartsComeBackInAnyOrderWithRepeats) {
    struct Case {
        size_t size;
        int parts;
        std::vector<int> order;
    } cases[] = {
        {6000, 2, {2, 1}},
        {10000, 3, {3, 1, 3, 2, 1}},
    };
    for (const Case &c : cases) {
        const auto document = Write("doc.bin", dw::test::RandomBytes(c.size, uint32_t(c.size)));
        ASSERT_EQ(Run(Tool() + " encode doc.bin -o doc.png" + kSmallSheet + " --json > parts.json"), 0) << c.size;
        EXPECT_NE(Text("parts.json").find("\"parts\":" + std::to_string(c.parts) + ","), std::string::npos)
            << Text("parts.json");
        EXPECT_TRUE(Exists("doc-" + std::to_string(c.parts) + ".png")) << c.size;
        EXPECT_FALSE(Exists("doc-" + std::to_string(c.parts + 1) + ".png")) << c.size;
        EXPECT_FALSE(Exists("doc.png")) << c.size;
        ASSERT_EQ(Decode(c.order, " --json > result.json"), 0) << c.size;
        EXPECT_EQ(Read("out/doc.bin"), document) << c.size;
        EXPECT_NE(Text("result.json").find("\"parts\":" + std::to_string(c.parts) + "}"), std::string::npos);
        ASSERT_EQ(Run("rm -f out/doc.bin doc-*.png"), 0);
    }
}

TEST_F(PartsCommand, MissingPartsWriteNothingAndAStrangersPartIsADocumentOfItsOwn) {
    Write("other.bin", dw::test::RandomBytes(10000, 2));
    ASSERT_EQ(Run(Tool() + " encode other.bin -o other.png" + kSmallSheet), 0);
    Write("doc.bin", dw::test::RandomBytes(10000, 1));
    ASSERT_EQ(Run(Tool() + " encode doc.bin -o doc.png" + kSmallSheet), 0);
    ASSERT_TRUE(Exists("doc-3.png"));

    EXPECT_EQ(Decode({3, 1, 3}, " --json > missing.json"), 15);
    EXPECT_NE(Text("missing.json").find("\"parts\":3,\"missing\":[2]"), std::string::npos) << Text("missing.json");
    EXPECT_NE(Text("stderr").find("parts missing: 2 of 3; nothing written"), std::string::npos);
    EXPECT_EQ(Decode({2}), 15) << "one part alone is not the document";
    EXPECT_EQ(Run("rmdir out"), 0) << "nothing was written";
    ASSERT_EQ(Run("mkdir out"), 0);
    /* the whole document is written, the other one's single part reported: some written, some not */
    EXPECT_EQ(Run(Tool() + " decode doc-1.png other-2.png doc-2.png doc-3.png -o out"), 18);
    EXPECT_EQ(Read("out/doc.bin"), Read("doc.bin"));
    EXPECT_NE(Text("stderr").find("parts missing: 1, 3 of 3; found on other-2.png; not written"), std::string::npos)
        << Text("stderr");
    ASSERT_EQ(Run("rm out/doc.bin"), 0);
    EXPECT_EQ(Run("rmdir out"), 0) << "nothing else was written";
}

/* Small symbols share a sheet: one scan of it holds every part and is read whole. */
TEST_F(PartsCommand, ASheetOfSeveralPartsIsReadFromOneScan) {
    const auto document = Write("doc.bin", dw::test::RandomBytes(30000, 41));
    ASSERT_EQ(Run(Tool() + " encode doc.bin -o doc.pdf -c 16 --json > pdf.json"), 0);
    ASSERT_EQ(dw::test::JsonNumber(Text("pdf.json"), "pages"), 1) << Text("pdf.json");
    ASSERT_GE(dw::test::JsonNumber(Text("pdf.json"), "parts"), 2) << Text("pdf.json");
    ASSERT_EQ(Run("pdftoppm -r 600 -mono doc.pdf page"), 0);
    ASSERT_EQ(Run(Channel() + " page-1.pbm scan.pgm -s mild -p 600 -m 0.1 -S 3"), 0);
    ASSERT_EQ(Run(Tool() + " decode scan.pgm -o out"), 0) << Text("stderr");
    EXPECT_EQ(Read("out/doc.bin"), document);
}

/* The whole road on paper: a 300 KB document as a multi-page PDF, each page rendered and
 * sent through the channel, the scans shuffled with a repeat, one decode call; then the
 * same scans with one page missing, with one page damaged beyond repair, and with a part
 * of another document among them, each of which writes nothing. */
TEST_F(PartsCommand, MultiPagePdfThroughTheChannelComesBack) {
    const auto document = Write("doc.bin", dw::test::RandomBytes(300000, 40));
    ASSERT_EQ(Run(Tool() + " encode doc.bin -o doc.pdf -p 300 --json > pdf.json"), 0);
    const long parts = dw::test::JsonNumber(Text("pdf.json"), "parts");
    ASSERT_GE(parts, 5) << Text("pdf.json");
    ASSERT_EQ(dw::test::JsonNumber(Text("pdf.json"), "pages"), parts) << "a symbol of the sheet's width fills a page";
    ASSERT_EQ(Run("pdftoppm -r 300 -mono doc.pdf page"), 0);
    EXPECT_FALSE(Exists("page-" + std::to_string(parts + 1) + ".pbm"));
    /* every page through the channel at once; xargs fails when one of them does */
    ASSERT_EQ(Run("seq " + std::to_string(parts) + " | xargs -P " + std::to_string(parts) + " -I{} " + Channel() +
                  " page-{}.pbm scan-{}.pgm -s mild -p 300 -m 0.1 -S {}"),
              0);
    std::string shuffled = " scan-2.pgm";
    for (long k = parts; k >= 1; --k) shuffled += " scan-" + std::to_string(k) + ".pgm";
    ASSERT_EQ(Run(Tool() + " decode" + shuffled + " -o out"), 0);
    EXPECT_EQ(Read("out/doc.bin"), document);
    ASSERT_EQ(Run("rm out/doc.bin"), 0);

    /* the failures, decoded side by side */
    Write("other.bin", dw::test::RandomBytes(10000, 41));
    ASSERT_EQ(Run(Tool() + " encode other.bin -o other.png" + kSmallSheet), 0);
    ASSERT_EQ(Run("gm convert scan-3.pgm -fill black -draw 'rectangle 0,900 2600,1900' damaged-3.pgm"), 0);
    std::string missing, damaged, mixed = " other-2.png";
    for (long k = 1; k <= parts; ++k) {
        const std::string scan = " scan-" + std::to_string(k) + ".pgm";
        if (k != 4) missing += scan;
        damaged += k == 3 ? " damaged-3.pgm" : scan;
        mixed += scan;
    }
    const std::vector<int> codes = RunAll({Tool() + " decode" + missing + " -o out --json > missing.json",
                                           Tool() + " decode" + damaged + " -o out --json > damaged.json",
                                           Tool() + " decode" + mixed + " -o out"});
    EXPECT_EQ(codes[0], 15);
    EXPECT_NE(Text("missing.json").find("\"missing\":[4]"), std::string::npos) << Text("missing.json");
    EXPECT_NE(Text("stderr").find("parts missing: 4 of " + std::to_string(parts) + "; nothing written"),
              std::string::npos)
        << Text("stderr");
    EXPECT_EQ(codes[1], 15) << "the damaged page is read as no part";
    EXPECT_NE(Text("damaged.json").find("\"missing\":[3]"), std::string::npos) << Text("damaged.json");
    EXPECT_NE(Text("stderr").find("damaged-3.pgm"), std::string::npos) << "the unread page is named";
    EXPECT_EQ(codes[2], 18) << "the document written, the part of another one reported";
    EXPECT_EQ(Read("out/doc.bin"), document);
    ASSERT_EQ(Run("rm out/doc.bin"), 0);
    EXPECT_EQ(Run("rmdir out"), 0) << "nothing else was written";
}

TEST_F(PartsCommand, AnImageIsSizedToTheSheetUnlessItIsForNone) {
    const auto document = Write("doc.bin", dw::test::RandomBytes(60000, 6));
    ASSERT_EQ(Run(Tool() + " encode doc.bin -o doc.png --paper none"), 0);
    EXPECT_TRUE(Exists("doc.png")) << "one symbol of any height";
    for (const char *sheet : {"", " --paper letter"}) {
        ASSERT_EQ(Run(Tool() + " encode doc.bin -o sheet.png" + sheet), 0) << sheet;
        EXPECT_FALSE(Exists("sheet.png")) << sheet;
        EXPECT_TRUE(Exists("sheet-2.png")) << sheet;
        EXPECT_FALSE(Exists("sheet-3.png")) << sheet;
        ASSERT_EQ(Run(Tool() + " decode sheet-2.png sheet-1.png -o out"), 0) << sheet;
        EXPECT_EQ(Read("out/doc.bin"), document) << sheet;
        ASSERT_EQ(Run("rm out/doc.bin sheet-*.png"), 0);
    }
    EXPECT_EQ(Run(Tool() + " encode doc.bin -o doc.pdf --paper none"), 2) << "a page is always on a sheet";
}

/* Splitting is said without -v, nothing with -q; the -v line gives each part's size. */
TEST_F(PartsCommand, SplittingIsSaidWithTheFilesAndThePartSize) {
    Write("form", dw::test::RandomBytes(10000, 31));
    const struct {
        const char *arguments;
        const char *says; /* "" for nothing */
    } cases[] = {
        {"-o form.png", "dotweave encode: wrote 3 parts: form-1.png, form-2.png, form-3.png\n"},
        {"-o form.tif", "dotweave encode: wrote 3 parts (one TIFF page each): form.tif\n"},
        {"-o form.pdf", "dotweave encode: wrote 3 parts (3 pages): form.pdf\n"},
        {"-o form.png -q", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments);
        ASSERT_EQ(Run("rm -f stderr"), 0);
        ASSERT_EQ(Run(Tool() + " encode form " + c.arguments + kSmallSheet), 0);
        EXPECT_EQ(Text("stderr"), c.says);
    }
    ASSERT_EQ(Run("rm -f stderr"), 0);
    ASSERT_EQ(Run(Tool() + " encode form -o form.png -v --json" + kSmallSheet + " > form.json"), 0);
    const long payload = dw::test::JsonNumber(Text("form.json"), "payloadBytes");
    ASSERT_GT(payload, 3000) << Text("form.json");
    ASSERT_LT(payload, 10000 / 3 + 400) << "a part's payload, not the document's";
    ASSERT_EQ(Run(Tool() + " encode form -o form.png -v" + kSmallSheet), 0);
    const std::string said = Text("stderr");
    const std::string sizes = "3 parts of " + std::to_string(payload);
    EXPECT_EQ(said.rfind(sizes, 0), 0u) << said;
    EXPECT_NE(said.find(", one image each: form-1.png, form-2.png, form-3.png\n"), std::string::npos) << said;
}

TEST_F(PartsCommand, SeveralPartsCannotGoToStandardOutput) {
    Write("doc.bin", dw::test::RandomBytes(10000, 3));
    EXPECT_EQ(Run(Tool() + " encode doc.bin -o -" + kSmallSheet + " > /dev/null"), 2);
    EXPECT_EQ(Run(Tool() + " encode doc.bin -o doc.png" + kSmallSheet), 0);
    EXPECT_EQ(Run(Tool() + " decode doc-1.png doc-2.png --raw -o raw.bin"), 2);
}

} // namespace
