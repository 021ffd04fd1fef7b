/* The command against hostile inputs: decompression bombs, endless files and password
 * lines, names that are not UTF-8 and an output that cannot be written. Each command runs
 * under a timeout and a cap on the files it may write, so that a regression fails instead
 * of hanging or filling the disk with a pixel cache. */
#include "tests/imaging/png_file.h"
#include "tests/tools/tool_fixture.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace {

class LimitsCommand : public dw::test::ToolFixture {
protected:
    /* at most 60 s and 100 MB a file; temporary files go to the test's folder */
    int Guarded(const std::string &arguments) {
        return Run("sh -c 'ulimit -f 204800; TMPDIR=" + dir + " exec timeout 60 " + Tool() + " " + arguments + "'");
    }
    std::string Stderr() {
        const auto bytes = Read("stderr");
        return {bytes.begin(), bytes.end()};
    }
};

TEST_F(LimitsCommand, ImagesOverTheLimitsAreRefusedBeforeDecoding) {
    using dw::test::PngFile;
    const struct {
        const char *name;
        std::vector<uint8_t> file;
    } cases[] = {
        /* 76 KB and valid: 4.3 GB and 5 s once decoded */
        {"bomb-20000.png", dw::test::UniformPng(20000, 20000, 1, 0, std::vector<uint8_t>(2500, 0xFF))},
        /* made GraphicsMagick put a 36 GB pixel cache in the temporary folder */
        {"bomb-60000.png", PngFile(60000, 60000, 1, 0, std::vector<uint8_t>(7500, 0xFF), 16)},
        {"grey-16000.png", PngFile(16000, 16000, 8, 0, std::vector<uint8_t>(16000, 0xFF), 16)},
        {"grey-65535x4000.png", PngFile(65535, 4000, 8, 0, std::vector<uint8_t>(65535, 0xFF), 16)},
        {"rgba16-10x67108874.png", PngFile(10, 67108874, 16, 6, std::vector<uint8_t>(80, 0x80), 4)},
    };
    for (const auto &c : cases) {
        Write(c.name, c.file);
        EXPECT_EQ(Guarded(std::string("decode ") + c.name + " -o ."), 5) << c.name;
        EXPECT_EQ(Guarded(std::string("decode - -o . < ") + c.name), 5) << c.name << " on standard input";
        EXPECT_EQ(Guarded(std::string("print --image --printer none ") + c.name), 5) << c.name;
    }
    EXPECT_NE(Stderr().find("too large (20000 x 20000 pixels"), std::string::npos) << Stderr();
    /* the images and the log, nothing the library put in the temporary folder */
    EXPECT_EQ(Run("test $(ls -A " + dir + " | wc -l) = " + std::to_string(std::size(cases) + 1)), 0);
}

TEST_F(LimitsCommand, SymbolsOverThePixelLimitAreNotWrittenAsImages) {
    /* 100 KB at 1200 dpi: 8096 x 23456 pixels, more than the image layer reads back */
    ASSERT_EQ(Run("head -c 100000 /dev/urandom > random.bin"), 0);
    EXPECT_EQ(Guarded("encode random.bin --raw -p 1200 -o symbol.png"), 5);
    EXPECT_FALSE(Exists("symbol.png"));
    EXPECT_NE(Stderr().find("8096 x 23456 pixels"), std::string::npos) << Stderr();
}

TEST_F(LimitsCommand, EndlessInputsStopAtTheirCaps) {
    Write("doc.txt", {'h', 'i', '\n'});
    const struct {
        const char *arguments;
        int exitCode;
    } cases[] = {
        {"decode - -o . < /dev/zero", 5},
        {"decode /dev/zero -o .", 5},
        {"encode /dev/zero -o x.png", 4},
        {"encode - --name z -o x.png < /dev/zero", 4},
        {"info /dev/zero", 4},
        {"print --document --printer none /dev/zero", 4},
        {"encode doc.txt -o x.png --password-file /dev/zero", 17},
        {"encode doc.txt -o x.png --password-fd 3 3< /dev/zero", 17},
    };
    for (const auto &c : cases) EXPECT_EQ(Guarded(c.arguments), c.exitCode) << c.arguments;
    EXPECT_FALSE(Exists("x.png"));
    EXPECT_NE(Stderr().find("at most 1024 bytes"), std::string::npos) << Stderr();
}

TEST_F(LimitsCommand, WrongPasswordIsSaidOnceAndEndlessPasswordsFail) {
    Write("doc.txt", {'h', 'i', '\n'});
    Write("pw", {'r', 'i', 'g', 'h', 't', '\n'});
    Write("wrong", {'w', 'r', 'o', 'n', 'g', '\n'});
    ASSERT_EQ(Run(Tool() + " encode doc.txt -o symbol.png --password-file pw"), 0);
    ASSERT_EQ(Run("rm stderr"), 0);
    EXPECT_EQ(Guarded("decode symbol.png -o . --password-file wrong"), 12);
    EXPECT_EQ(Run("test $(grep -c 'password is wrong' " + dir + "/stderr) = 1"), 0) << Stderr();
    EXPECT_EQ(Guarded("decode symbol.png -o . --password-file /dev/zero"), 17);
    EXPECT_EQ(Guarded("decode symbol.png -o . --password-fd 3 3< /dev/zero"), 17);
    EXPECT_FALSE(Exists("doc.txt.1"));
}

TEST_F(LimitsCommand, JsonIsUtf8AndAFailedOutputIsAnError) {
    const std::string name = "r\xe9sum\xe9.txt"; /* Latin-1, not UTF-8 */
    Write(name, {'c', 'v', '\n'});
    /* a name that is not UTF-8 is stored exactly only when --name gives it */
    ASSERT_EQ(Run(Tool() + " encode '" + name + "' --name '" + name + "' -o symbol.png"), 0);
    ASSERT_EQ(Run("mkdir out"), 0);
    ASSERT_EQ(Run(Tool() + " decode symbol.png -o out --json > result.json"), 0);
    const auto json = Read("result.json");
    EXPECT_NE(std::string(json.begin(), json.end()).find("\"file\":\"out/r\\ufffdsum\\ufffd.txt\""),
              std::string::npos)
        << std::string(json.begin(), json.end());
    EXPECT_TRUE(Exists("out/" + name)) << "the file keeps its stored name";
    const struct {
        const char *arguments;
        int exitCode;
    } cases[] = {
        {"decode symbol.png -o out --overwrite --json >&-", 3},
        {"decode symbol.png -o out --overwrite --json > /dev/full", 3},
        {"decode symbol.png --raw -o - > /dev/full", 3},
        {"info --length 100 --json >&-", 3},
        {"info --length 100 > /dev/full", 3},
        {"encode symbol.png -o - > /dev/full", 3},
        {"--version >&-", 3},
        {"info --length 100 --json > /dev/null", 0},
    };
    for (const auto &c : cases) EXPECT_EQ(Guarded(c.arguments), c.exitCode) << c.arguments;
}

} // namespace
