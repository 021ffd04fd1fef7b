/* dotweave encode, the print-scan channel and dotweave decode, as a user runs them: the
 * document comes back byte for byte under its name, or nothing is written. */
#include "tests/support/random_bytes.h"
#include "tests/tools/tool_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

class DecodeCommand : public dw::test::ToolFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ToolFixture::SetUp());
        mkdir((dir + "/out").c_str(), 0700);
        std::ofstream(dir + "/pw") << "correct horse\n";
        std::ofstream(dir + "/wrong") << "battery staple\n";
    }
    /* encode, then print and scan at medium severity with a small turn */
    void EncodeAndScan(const std::string &input, const std::string &options) {
        ASSERT_EQ(Run(Tool() + " encode " + input + " -o symbol.png " + options), 0);
        ASSERT_EQ(Run(Channel() + " symbol.png scan.png -s medium -r 0.8"), 0);
    }
};

std::vector<uint8_t> Letter(size_t size) {
    std::string text;
    while (text.size() < size) text += "A line of a letter that compresses well. ";
    text.resize(size);
    return {text.begin(), text.end()};
}

TEST_F(DecodeCommand, DocumentsComeBackByteForByte) {
    struct Case {
        const char *name;
        std::vector<uint8_t> bytes;
        const char *encodeOptions, *decodeOptions;
    } cases[] = {
        {"letter.txt", Letter(6000), "", ""},
        {"binary.bin", dw::test::RandomBytes(5000, 5000), "--password-file pw", "--password-file pw"},
        {"empty.dat", {}, "", ""},
        {"large.txt", Letter(60000), "--password-file pw", "--password-file pw"},
        /* more than a symbol of an A4 sheet holds: one symbol all the same, for no sheet */
        {"large.bin", dw::test::RandomBytes(60000, 60000), "--paper none", ""},
    };
    for (const Case &c : cases) {
        Write(c.name, c.bytes);
        EncodeAndScan(c.name, c.encodeOptions);
        ASSERT_EQ(Run(Tool() + " decode scan.png -o out " + c.decodeOptions), 0) << c.name;
        EXPECT_EQ(Read(std::string("out/") + c.name), c.bytes) << c.name;
        struct stat st {};
        ASSERT_EQ(stat((dir + "/out/" + c.name).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << c.name;
    }
}

TEST_F(DecodeCommand, EncryptedPdfPageRenderedAt300DpiComesBack) {
    const auto bytes = Write("notes.txt", Letter(12000));
    ASSERT_EQ(Run(Tool() + " encode notes.txt -o page.pdf --password-file pw --paper letter"), 0);
    ASSERT_EQ(Run("pdftoppm -r 300 -gray -singlefile page.pdf page"), 0);
    ASSERT_EQ(Run(Tool() + " decode page.pgm -o out --password-file pw"), 0);
    EXPECT_EQ(Read("out/notes.txt"), bytes);
}

TEST_F(DecodeCommand, ScanResolutionDefaultsToTheImageFiles) {
    /* With the print resolution given and no characters per line, the reader estimates the
     * width from both resolutions: a page stored at 300 dpi reads at once; the same pixels
     * stored at 400 dpi give a wrong width, and the reader reads again without the hints. */
    const auto bytes = Write("doc.txt", Letter(6000));
    ASSERT_NO_FATAL_FAILURE(EncodeAndScan("doc.txt", "-c 40"));
    ASSERT_EQ(Run("gm convert -units PixelsPerInch -density 400x400 scan.png wrong.png"), 0);
    const struct {
        const char *args;
        bool readAgain;
    } cases[] = {
        {"scan.png -p 600", false},       {"wrong.png -p 600", true}, {"wrong.png -p 600 -s 300", false},
        {"scan.png -p 600 -s 400", true}, {"wrong.png", false}, /* no print resolution: the width is searched, the scan's does not matter */
    };
    for (const auto &c : cases) {
        ASSERT_EQ(Run("rm -f out/doc.txt"), 0);
        EXPECT_EQ(Run("sh -c '" + Tool() + " decode " + c.args + " -o out -v 2> status.txt'"), 0) << c.args;
        EXPECT_EQ(Read("out/doc.txt"), bytes) << c.args;
        const auto status = Read("status.txt");
        EXPECT_EQ(std::string(status.begin(), status.end()).find("reading again without them") != std::string::npos,
                  c.readAgain)
            << c.args;
    }
}

TEST_F(DecodeCommand, WrongOrMissingPasswordWritesNothing) {
    Write("secret.txt", Letter(3000));
    EncodeAndScan("secret.txt", "--password-file pw");
    EXPECT_EQ(Run(Tool() + " decode scan.png -o out --password-file wrong"), 12);
    EXPECT_EQ(Run(Tool() + " decode scan.png -o out < /dev/null"), 16) << "no terminal to ask";
    EXPECT_FALSE(Exists("out/secret.txt"));
    EXPECT_EQ(Run(Tool() + " decode scan.png -o out --password-fd 3 3< pw"), 0);
    EXPECT_TRUE(Exists("out/secret.txt"));
    EXPECT_EQ(Run(Tool() + " decode scan.png -o out --password-file pw"), 3) << "an existing file is kept";
    EXPECT_EQ(Run(Tool() + " decode scan.png -o out --password-file pw --overwrite"), 0);
}

TEST_F(DecodeCommand, RawPayloadsAndResults) {
    const auto bytes = Write("raw.bin", dw::test::RandomBytes(4000, 4000));
    EncodeAndScan("raw.bin", "--raw");
    ASSERT_EQ(Run(Tool() + " decode scan.png --raw -o raw.out --json > result.json"), 0);
    EXPECT_EQ(Read("raw.out"), bytes);
    const auto json = Read("result.json");
    EXPECT_NE(std::string(json.begin(), json.end()).find("\"result\":1"), std::string::npos);
    /* raw bytes without a trailer are not a document */
    EXPECT_EQ(Run(Tool() + " decode scan.png -o out"), 14);
    /* a page without a symbol, and a file that is no image */
    ASSERT_EQ(Run("cp raw.bin notimage.png"), 0);
    EXPECT_EQ(Run(Tool() + " decode notimage.png -o out"), 3);
    ASSERT_EQ(Run("gm convert -size 600x400 xc:white blank.png"), 0);
    EXPECT_EQ(Run(Tool() + " decode blank.png -o out"), 10);
    ASSERT_EQ(Run(Tool() + " decode scan.png --raw -o - --debug-image debug.png > /dev/null"), 0);
    EXPECT_TRUE(Exists("debug.png"));
}

/* -o names a folder, made when missing, or the file itself; a folder that is not there
 * under a file's name is said before any page is read. */
TEST_F(DecodeCommand, OutputIsAFolderOrTheFile) {
    const auto document = Write("report.txt", Letter(700));
    ASSERT_EQ(Run(Tool() + " encode report.txt -o symbol.png"), 0);
    const struct {
        std::string output, written; /* "": nothing written */
        int exitCode;
        const char *says;
        bool read; /* the page was read before the answer */
    } cases[] = {
        {"out", "out/report.txt", 0, "", true},
        {"new/", "new/report.txt", 0, "new/report.txt: 700 bytes", true}, /* one slash between them */
        {"deep/er/", "deep/er/report.txt", 0, "", true},
        {"restored.txt", "restored.txt", 0, "", true},
        {"out/copy.txt", "out/copy.txt", 0, "", true},
        {"restored.txt", "", 3, "use --overwrite to replace it", true},
        {"missing/copy.txt", "", 3, "the folder missing does not exist (-o missing/ creates it)", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.output);
        ASSERT_EQ(Run("rm -f stderr"), 0);
        EXPECT_EQ(Run(Tool() + " decode symbol.png -v -o " + c.output), c.exitCode) << Text("stderr");
        if (!c.written.empty()) {
            EXPECT_EQ(Read(c.written), document);
            struct stat st {};
            ASSERT_EQ(stat((dir + "/" + c.written).c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0600u);
        }
        EXPECT_NE(Text("stderr").find(c.says), std::string::npos) << Text("stderr");
        EXPECT_EQ(Text("stderr").find("Reading file : symbol.png") != std::string::npos, c.read) << Text("stderr");
    }
    EXPECT_FALSE(Exists("missing"));
    EXPECT_EQ(Run(Tool() + " decode symbol.png -q -o restored.txt --overwrite"), 0);
    EXPECT_EQ(Read("restored.txt"), document);
}

TEST_F(DecodeCommand, DamageBeyondRepairIsReportedNotReturned) {
    Write("raw.bin", dw::test::RandomBytes(4000, 4000));
    ASSERT_EQ(Run(Tool() + " encode raw.bin --raw -c 40 -e 10 -o symbol.png"), 0);
    /* a third of the symbol painted over */
    ASSERT_EQ(Run("gm convert symbol.png -fill black -draw 'rectangle 0,300 2000,700' damaged.png"), 0);
    ASSERT_EQ(Run(Channel() + " damaged.png scan.png -s mild"), 0);
    const int code = Run(Tool() + " decode scan.png --raw -o raw.out");
    EXPECT_TRUE(code == 10 || code == 11) << code;
    EXPECT_FALSE(Exists("raw.out"));
}

} // namespace
