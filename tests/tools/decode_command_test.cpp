/* dotweave encode, the print-scan channel and dotweave decode, as a user runs them: the
 * document comes back byte for byte under its name, or nothing is written. */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class DecodeCommand : public testing::Test {
protected:
    std::string dir;
    void SetUp() override {
        char tmpl[] = "/tmp/dotweave-decode-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        mkdir((dir + "/out").c_str(), 0700);
        std::ofstream(dir + "/pw") << "correct horse\n";
        std::ofstream(dir + "/wrong") << "battery staple\n";
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    /* Runs without a controlling terminal, as CI does. */
    int Run(const std::string &command) {
        const int status = std::system(("cd " + dir + " && setsid -w " + command + " 2>>" + dir + "/stderr").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Tool() const { return DOTWEAVE_TOOL; }
    std::string Channel() const { return DWCHANNEL_TOOL; }
    std::vector<uint8_t> Write(const std::string &name, std::vector<uint8_t> bytes) {
        std::ofstream(dir + "/" + name, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
        return bytes;
    }
    std::vector<uint8_t> Read(const std::string &name) {
        std::ifstream in(dir + "/" + name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    bool Exists(const std::string &name) { return access((dir + "/" + name).c_str(), F_OK) == 0; }
    /* encode, then print and scan at medium severity with a small turn */
    void EncodeAndScan(const std::string &input, const std::string &options) {
        ASSERT_EQ(Run(Tool() + " encode " + input + " -o symbol.png " + options), 0);
        ASSERT_EQ(Run(Channel() + " symbol.png scan.png -s medium -r 0.8"), 0);
    }
};

std::vector<uint8_t> Text(size_t size) {
    std::string text;
    while (text.size() < size) text += "A line of a letter that compresses well. ";
    text.resize(size);
    return {text.begin(), text.end()};
}

std::vector<uint8_t> Random(size_t size) {
    std::mt19937 rng{uint32_t(size)};
    std::vector<uint8_t> v(size);
    for (auto &b : v) b = uint8_t(rng());
    return v;
}

TEST_F(DecodeCommand, DocumentsComeBackByteForByte) {
    struct Case {
        const char *name;
        std::vector<uint8_t> bytes;
        const char *encodeOptions, *decodeOptions;
    } cases[] = {
        {"letter.txt", Text(6000), "", ""},
        {"binary.bin", Random(5000), "--password-file pw", "--password-file pw"},
        {"empty.dat", {}, "", ""},
        {"large.txt", Text(60000), "--password-file pw", "--password-file pw"},
        {"large.bin", Random(60000), "", ""},
    };
    for (const Case &c : cases) {
        Write(c.name, c.bytes);
        EncodeAndScan(c.name, c.encodeOptions);
        ASSERT_EQ(Run(Tool() + " decode scan.png -o out " + c.decodeOptions), 0) << c.name;
        EXPECT_EQ(Read(std::string("out/") + c.name), c.bytes) << c.name;
        struct stat st{};
        ASSERT_EQ(stat((dir + "/out/" + c.name).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << c.name;
    }
}

TEST_F(DecodeCommand, EncryptedPdfPageRenderedAt300DpiComesBack) {
    const auto bytes = Write("notes.txt", Text(12000));
    ASSERT_EQ(Run(Tool() + " encode notes.txt -o page.pdf --password-file pw --paper letter"), 0);
    ASSERT_EQ(Run("pdftoppm -r 300 -gray -singlefile page.pdf page"), 0);
    ASSERT_EQ(Run(Tool() + " decode page.pgm -o out --password-file pw"), 0);
    EXPECT_EQ(Read("out/notes.txt"), bytes);
}

TEST_F(DecodeCommand, WrongOrMissingPasswordWritesNothing) {
    Write("secret.txt", Text(3000));
    EncodeAndScan("secret.txt", "--password-file pw");
    EXPECT_EQ(Run(Tool() + " decode scan.png -o out --password-file wrong"), 12);
    EXPECT_EQ(Run(Tool() + " decode scan.png -o out < /dev/null"), 12) << "no terminal to ask";
    EXPECT_FALSE(Exists("out/secret.txt"));
    EXPECT_EQ(Run(Tool() + " decode scan.png -o out --password-fd 3 3< pw"), 0);
    EXPECT_TRUE(Exists("out/secret.txt"));
    EXPECT_EQ(Run(Tool() + " decode scan.png -o out --password-file pw"), 3) << "an existing file is kept";
    EXPECT_EQ(Run(Tool() + " decode scan.png -o out --password-file pw --overwrite"), 0);
}

TEST_F(DecodeCommand, RawPayloadsAndResults) {
    const auto bytes = Write("raw.bin", Random(4000));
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

TEST_F(DecodeCommand, DamageBeyondRepairIsReportedNotReturned) {
    Write("raw.bin", Random(4000));
    ASSERT_EQ(Run(Tool() + " encode raw.bin --raw -c 40 -e 10 -o symbol.png"), 0);
    /* a third of the symbol painted over */
    ASSERT_EQ(Run("gm convert symbol.png -fill black -draw 'rectangle 0,300 2000,700' damaged.png"), 0);
    ASSERT_EQ(Run(Channel() + " damaged.png scan.png -s mild"), 0);
    const int code = Run(Tool() + " decode scan.png --raw -o raw.out");
    EXPECT_TRUE(code == 10 || code == 11) << code;
    EXPECT_FALSE(Exists("raw.out"));
}

} // namespace
