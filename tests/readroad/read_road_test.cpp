/* The read road from a symbol image to a document file, with a fake front end: the status
 * lines in their order, the password attempts and their boxes, and what gets written. */
#include "readroad/read_road.h"
#include "tests/support/temp_dir.h"
#include "readroad/string_table.h"
#include "tests/readroad/fake_front_end.h"
#include "tests/readroad/symbol_file.h"
#include "tests/support/random_bytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace dw {
namespace {

// Gives each test a directory of its own with an empty output directory inside it, so a file found
// in out was written by that test.
class ReadRoadTest : public testing::Test {
protected:
    std::string dir, out;
    void SetUp() override {
        dir = dw::test::MakeTempDir("dotweave-road");
        out = dir + "/out";
        mkdir(out.c_str(), 0700);
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    std::string Symbol(const std::string &name, const std::vector<uint8_t> &payload) {
        const std::string path = dir + "/" + name;
        // EXPECT and not ASSERT, because ASSERT returns without a value and so does not compile in
        // a function that returns a string.
        EXPECT_TRUE(test::WriteSymbolFile(path, payload));
        return path;
    }
    std::vector<uint8_t> Read(const std::string &path) {
        std::ifstream in(path, std::ios::binary);
        // A file that is missing also reads as empty, so a test for an empty file has to check
        // Exists as well.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    bool Exists(const std::string &path) { return access(path.c_str(), F_OK) == 0; }
};

TEST_F(ReadRoadTest, DocumentsComeBackWithTheirLinesInOrder) {
    const struct {
        const char *name;
        std::vector<uint8_t> bytes;
        const char *password;
        bool compress;
        const char *payloadLine; /* a line that only this kind of document shows */
    } cases[] = {
        {"plain.bin", test::RandomBytes(900, 3), nullptr, false, nullptr},
        {"letter.txt", test::LetterText(3000), nullptr, true, "Decompressing 100 %"},
        {"secret.txt", test::LetterText(2000), "open sesame", true, "Decrypting 100 %"},
    };
    for (const auto &c : cases) {
        test::FakeFrontEnd front;
        // The fake front end hands out these answers when it is asked for a password; the
        // documents without one leave the list alone.
        if (c.password) front.answers = {std::string(c.password)};
        // The image is named s.png in each case, so the loading and reading lines stay the same
        // while the document name inside the symbol changes.
        const std::string image = Symbol("s.png", test::PackedPayload(c.bytes, c.name, c.password, c.compress));
        const ReadOutcome outcome = RunReadPipeline(image, out, front.Ends());
        ASSERT_EQ(outcome.result, DW_OK) << c.name;
        EXPECT_TRUE(outcome.readerCalled);
        EXPECT_EQ(outcome.documentPath, out + "/" + c.name);
        EXPECT_EQ(Read(outcome.documentPath), c.bytes) << c.name;
        ASSERT_GE(front.lines.size(), 6u);
        EXPECT_EQ(front.lines[0], "Loading file : s.png...");
        EXPECT_EQ(front.lines[1], "Reading file : s.png...");
        EXPECT_EQ(front.lines[2], "Calculating characters per line...");
        // rfind with position 0 tests for a prefix. The number after it depends on the symbol, so
        // it is left open here, as are the threshold and corners in the next line.
        EXPECT_EQ(front.lines[3].rfind("Characters per Line:  ", 0), 0u) << front.lines[3];
        EXPECT_EQ(front.lines[4].rfind("Threshold ", 0), 0u) << front.lines[4];
        EXPECT_EQ(front.lines.back(), "Result : OK ");
        // Gives the position of a line, so that two positions can be compared for order; a line
        // that is absent gives end().
        const auto at = [&](const char *line) { return std::find(front.lines.begin(), front.lines.end(), line); };
        EXPECT_LT(at("Correction..."), at("End of correction"));
        if (c.payloadLine) {
            EXPECT_NE(at(c.payloadLine), front.lines.end()) << c.name;
        }
        if (c.password && c.compress) {
            // What was encrypted is the compressed data, so decryption has to be complete before
            // decompression can begin.
            EXPECT_LT(at("Decrypting 100 %"), at("Decompressing 0 %"));
        }
        // Message boxes are for wrong passwords; a right one at the first attempt must not raise
        // one.
        EXPECT_TRUE(front.messages.empty());
    }
}

// Three attempts are allowed. A box announces a wrong password when another attempt follows, so
// three wrong ones give two boxes and the third ends the read with the check value error.
// Cancelling ends it at once, whatever came before.
TEST_F(ReadRoadTest, PasswordAttempts) {
    const auto bytes = test::LetterText(1500);
    const std::string image = Symbol("s.png", test::PackedPayload(bytes, "notes.txt", "right"));
    using Answers = std::vector<std::optional<std::string>>;
    const struct {
        // One entry for each time the password is asked for; nullopt stands for the user
        // cancelling the question.
        Answers answers;
        int32_t result;
        size_t wrongBoxes;
        const char *lastLine;
    } cases[] = {
        {{"right"}, DW_OK, 0, "Result : OK "},
        {{"wrong", "also wrong", "right"}, DW_OK, 2, "Result : OK "},
        {{"a much longer wrong password", "right"}, DW_OK, 1, "Result : OK "},
        {{"wrong", "wrong", "wrong"}, DW_ERR_CHECK_VALUE, 2, "Password to decode data is wrong"},
        {{std::nullopt}, DW_ERR_CANCELLED, 0, "Reading aborted by callback function"},
        {{"wrong", std::nullopt}, DW_ERR_CANCELLED, 1, "Reading aborted by callback function"},
    };
    for (const auto &c : cases) {
        test::FakeFrontEnd front;
        front.answers = c.answers;
        const ReadOutcome outcome = RunReadPipeline(image, out, front.Ends());
        EXPECT_EQ(outcome.result, c.result);
        // Round brackets matter: this is wrongBoxes copies of the message number, while braces
        // would make a list of two numbers.
        EXPECT_EQ(front.messages, std::vector<int>(c.wrongBoxes, kStrWrongPassword));
        EXPECT_EQ(front.lines.back(), c.lastLine);
        EXPECT_EQ(Exists(out + "/notes.txt"), c.result == DW_OK);
        // Clears the way for the next case, whose check would otherwise find this file. After a
        // failed case there is nothing to remove and the result is ignored.
        std::remove((out + "/notes.txt").c_str());
    }
}

TEST_F(ReadRoadTest, FailuresEndWithTheirLine) {
    const std::string notImage = dir + "/notimage.png";
    std::ofstream(notImage) << "this is no picture";
    // Three payloads share the same 300 random bytes and differ in the numbers and name that
    // follow. With 0, 1 the bytes are taken as compressed and cannot be decompressed; with 2, 0
    // the payload is refused as a header error; with 0, 0 it passes, and it is the name that is
    // refused.
    const std::string noBlock = Symbol("a.png", test::PayloadWithTrailer(test::RandomBytes(300, 9), 0, 1, "x.txt"));
    const std::string badFlag = Symbol("b.png", test::PayloadWithTrailer(test::RandomBytes(300, 9), 2, 0, "x.txt"));
    const std::string climbs = Symbol("c.png", test::PayloadWithTrailer(test::RandomBytes(300, 9), 0, 0, "../x.txt"));
    const struct {
        std::string image;
        int32_t result;
        // False when the image could not be loaded, because then the reader is not started; the
        // other three fail after the symbol has been read.
        bool readerCalled;
        std::vector<std::string> lines; /* the first and the last */
    } cases[] = {
        {notImage, DW_ERR_IMAGE, false, {"Loading file : notimage.png...", "Wrong image type"}},
        {dir + "/missing.bmp", DW_ERR_IMAGE, false, {"Loading file : missing.bmp...", "Wrong image type"}},
        {noBlock,
         DW_NOT_COMPRESSED,
         true,
         {"Loading file : a.png...",
          "Reading file : a.png...the document could not be decompressed (the symbol holds damaged data)"}},
        {badFlag,
         DW_ERR_HEADER_CRC,
         true,
         {"Loading file : b.png...", "Serious error while reading, or too much noise"}},
        {climbs,
         DW_ERR_BAD_REQUEST,
         true,
         {"Loading file : c.png...", "One of the reading parameters is inadequate"}},
    };
    for (const auto &c : cases) {
        test::FakeFrontEnd front;
        const ReadOutcome outcome = RunReadPipeline(c.image, out, front.Ends());
        EXPECT_EQ(outcome.result, c.result) << c.image;
        EXPECT_EQ(outcome.readerCalled, c.readerCalled) << c.image;
        // No path is reported unless a document was written, so a caller cannot open a file that
        // is not there.
        EXPECT_TRUE(outcome.documentPath.empty());
        ASSERT_FALSE(front.lines.empty());
        EXPECT_EQ(front.lines.front(), c.lines.front());
        EXPECT_EQ(front.lines.back(), c.lines.back());
        if (!c.readerCalled) {
            EXPECT_EQ(front.lines.size(), 2u) << "the loading line and the result";
        }
    }
    // Joined to the output directory, the name ../x.txt would land in dir. The file must appear
    // neither there nor, with the climb stripped off, in out.
    EXPECT_FALSE(Exists(dir + "/x.txt"));
    EXPECT_FALSE(Exists(out + "/x.txt"));
}

TEST_F(ReadRoadTest, AnEmptyDocumentIsWrittenEmpty) {
    test::FakeFrontEnd front;
    // A payload of no bytes is a document like others: the read succeeds and a file of size 0 is
    // made.
    const ReadOutcome outcome = RunReadPipeline(Symbol("e.png", test::PayloadWithTrailer({}, 0, 0, "empty.dat")), out,
                                                front.Ends());
    ASSERT_EQ(outcome.result, DW_OK);
    EXPECT_TRUE(Exists(out + "/empty.dat"));
    EXPECT_TRUE(Read(out + "/empty.dat").empty());
}

// An empty path ends before the first status line, unlike the path of a missing file, which gives
// a loading line and an error.
TEST_F(ReadRoadTest, NoPathReadsNothing) {
    test::FakeFrontEnd front;
    const ReadOutcome outcome = RunReadPipeline("", out, front.Ends());
    EXPECT_FALSE(outcome.readerCalled);
    EXPECT_TRUE(front.lines.empty());
}

} // namespace
} // namespace dw
