/* What the command prints and where: the document on standard output with -o -, JSON on
 * standard error then, one JSON object for every failure, quiet success, -q and -V, and
 * failures that start with their cause. */
#include "tests/support/random_bytes.h"
#include "tests/tools/tool_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs the command through the shell on a few prepared files and checks its exit code, its
// standard output and its standard error. SetUp makes a document, a plain and a locked symbol of
// it and a blank page, which the tests then decode, encode or misuse. Standard output is
// redirected by each test to a file it reads back, while standard error collects in the file
// stderr over several runs. Tests therefore remove that file before a run whose messages they
// check alone.
class OutputStreams : public dw::test::ToolFixture {
protected:
    void SetUp() override {
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here to stop this one too.
        ASSERT_NO_FATAL_FAILURE(ToolFixture::SetUp());
        // Fixed seed, so the same 2000 bytes each run; they are kept for comparing decoded output.
        document = Write("doc.bin", dw::test::RandomBytes(2000, 77));
        Write("pw", {'p', 'w', '\n'});
        ASSERT_EQ(Run(Tool() + " encode doc.bin -o symbol.png"), 0);
        ASSERT_EQ(Run(Tool() + " encode doc.bin -o locked.png --password-file pw"), 0);
        // A readable image without a symbol, for the failures with exit code 10.
        ASSERT_EQ(Run("gm convert -size 400x300 xc:white blank.png"), 0);
        ASSERT_EQ(Run("mkdir out"), 0);
    }
    /* The text is one line holding one JSON object with this exit code. */
    static void ExpectFailureObject(const std::string &text, int exitCode, const std::string &what) {
        // Searching back from position 0 can match only at the start. This is also the check that
        // fails on empty text.
        EXPECT_EQ(text.rfind("{", 0), 0u) << what << ": " << text;
        // The first newline has to be the last character, which rules out a second line.
        EXPECT_EQ(text.find('\n'), text.size() - 1) << what << ": one line: " << text;
        // The size test keeps substr from throwing when the text is shorter than two characters.
        EXPECT_EQ(text.substr(text.size() >= 2 ? text.size() - 2 : 0), "}\n") << what << ": " << text;
        // The comma ends the number: without it, an expected 1 would also match 10 or 16.
        EXPECT_NE(text.find("\"exit\":" + std::to_string(exitCode) + ","), std::string::npos) << what << ": " << text;
        EXPECT_NE(text.find("\"text\":\""), std::string::npos) << what << ": " << text;
    }
    std::vector<uint8_t> document;
};

TEST_F(OutputStreams, DocumentOnStandardOutputAndJsonBesideIt) {
    ASSERT_EQ(Run(Tool() + " decode symbol.png -o - > got.bin"), 0);
    EXPECT_EQ(Read("got.bin"), document);
    // doc.bin already exists here, so a decoded copy saved beside it would need another name.
    EXPECT_FALSE(Exists("doc.bin.1")) << "nothing written but standard output";
    /* with --json, standard output still holds the document alone; the object is on standard error */
    ASSERT_EQ(Run("rm stderr"), 0);
    ASSERT_EQ(Run(Tool() + " decode symbol.png -o - --json > got.bin"), 0);
    EXPECT_EQ(Read("got.bin"), document);
    // Matches only the beginning of the object, so fields after the byte count are left open.
    EXPECT_NE(Text("stderr").find("{\"result\":1,\"file\":\"-\",\"name\":\"doc.bin\",\"bytes\":2000"),
              std::string::npos)
        << Text("stderr");
    /* the raw payload likewise, whether -o - is given or implied */
    for (const char *to : {" -o -", ""}) {
        ASSERT_EQ(Run(Tool() + " decode symbol.png --raw --json" + to + " > raw.bin"), 0) << to;
        const auto raw = Read("raw.bin");
        // Fatal, because the next check takes document.size() bytes from raw and would run past
        // the end of a shorter payload.
        ASSERT_GT(raw.size(), document.size()) << to << ": the payload has its trailer";
        EXPECT_EQ(std::vector<uint8_t>(raw.begin(), raw.begin() + long(document.size())), document) << to;
        // The payload ends in a zero byte, whereas JSON text would end in a brace or a newline.
        EXPECT_EQ(raw.back(), 0) << to << ": no JSON after the payload";
    }
    /* an encrypted document too, its password from a file */
    ASSERT_EQ(Run(Tool() + " decode locked.png --password-file pw -o - > got.bin"), 0);
    EXPECT_EQ(Read("got.bin"), document);
}

TEST_F(OutputStreams, EveryFailureGivesOneJsonObject) {
    // Covers usage errors, unreadable or unwritable files, a page without a symbol and a missing
    // password. The flag follows -o -: with it the object has to leave standard output empty.
    const struct {
        std::string args;
        int exitCode;
        bool toStandardError; /* standard output was to hold the document */
    } cases[] = {
        {"decode symbol.png --bogus --json", 2, false},
        {"decode --json", 2, false},
        {"frobnicate --json", 2, false},
        {"decode missing.png --json", 3, false},
        {"decode blank.png --json", 10, false},
        {"decode blank.png --json -o -", 10, true},
        {"decode symbol.png --json -o - --debug-image -", 2, true},
        {"decode locked.png -o out --json < /dev/null", 16, false},
        {"decode symbol.png -o missing-dir/doc.bin --json", 3, false},
        {"encode missing.bin -o x.png --json", 3, false},
        {"encode doc.bin -o x.png --json --password-file missing", 3, false},
        {"encode doc.bin --json", 2, false},
        {"info --length 999999999 --json", 2, false},
        {"calibrate --json", 2, false},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(Run("rm -f stderr"), 0);
        EXPECT_EQ(Run(Tool() + " " + c.args + " > result.json"), c.exitCode) << c.args;
        if (c.toStandardError) {
            EXPECT_EQ(Text("result.json"), "") << c.args;
            const std::string log = Text("stderr");
            // The object has to start a line after some other message, so a log with the object on
            // its first line fails. Adding 1 skips the newline, and the rest of the log goes to
            // the check, so anything after the object fails as well.
            const size_t object = log.find("\n{");
            ASSERT_NE(object, std::string::npos) << c.args << ": " << log;
            ExpectFailureObject(log.substr(object + 1), c.exitCode, c.args);
        } else {
            ExpectFailureObject(Text("result.json"), c.exitCode, c.args);
        }
    }
}

TEST_F(OutputStreams, SuccessIsQuietAndQuietIsSilent) {
    // Order matters: the fourth case decodes into out, and the two after it pass --overwrite to
    // decode there again.
    const struct {
        std::string args;
        bool saysSomething; /* on standard error */
    } cases[] = {
        {"encode doc.bin -o a.png", false},
        {"encode doc.bin -o b.png -q", false},
        {"encode doc.bin -o c.png -v", true},
        {"decode symbol.png -o out", true},
        {"decode symbol.png -o out --overwrite -q", false},
        {"decode symbol.png -o out --overwrite --quiet --json", false},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(Run("rm -f stderr"), 0);
        // Standard output is discarded, so the object of --json does not count as noise; only
        // standard error is judged.
        ASSERT_EQ(Run(Tool() + " " + c.args + " > /dev/null"), 0) << c.args;
        // Both sides are booleans: the log must be empty exactly when the case is to say nothing.
        EXPECT_EQ(Text("stderr").empty(), !c.saysSomething) << c.args << ": " << Text("stderr");
    }
    /* a failure is said even when quiet */
    ASSERT_EQ(Run("rm -f stderr"), 0);
    EXPECT_EQ(Run(Tool() + " decode blank.png -q"), 10);
    EXPECT_NE(Text("stderr").find("no symbol found"), std::string::npos);
}

TEST_F(OutputStreams, VersionAndHelp) {
    ASSERT_EQ(Run(Tool() + " -V > short.txt"), 0);
    ASSERT_EQ(Run(Tool() + " --version > long.txt"), 0);
    EXPECT_EQ(Text("short.txt"), Text("long.txt"));
    EXPECT_EQ(Text("long.txt").rfind("dotweave ", 0), 0u) << Text("long.txt");
    ASSERT_EQ(Run(Tool() + " --help > help.txt"), 0);
    const std::string help = Text("help.txt");
    // A sample of the help: one option pair and two exit codes with their meanings.
    for (const char *listed : {"-V, --version", "16 a password is needed", "17 the password cannot be used"})
        EXPECT_NE(help.find(listed), std::string::npos) << listed;
}

TEST_F(OutputStreams, FailuresLeadWithTheirCause) {
    EXPECT_EQ(Run(Tool() + " decode blank.png"), 10);
    const std::string plain = Text("stderr");
    // Anchored at position 0: command, file and cause have to come first, before any advice or
    // other line.
    EXPECT_EQ(plain.rfind("dotweave decode: blank.png: no symbol found on the page; ", 0), 0u) << plain;
    EXPECT_EQ(plain.find("Unknown error"), std::string::npos) << plain;
    /* the reader's own status lines are there when asked for */
    ASSERT_EQ(Run("rm stderr"), 0);
    // Same page and same exit code; -v may add lines but not change the result.
    EXPECT_EQ(Run(Tool() + " decode blank.png -v"), 10);
    EXPECT_NE(Text("stderr").find("Reading file : blank.png...no symbol found on the page; scan the whole symbol"),
              std::string::npos)
        << Text("stderr");
    EXPECT_EQ(Text("stderr").find("Unknown error"), std::string::npos) << Text("stderr");
}

/* A failure says what happened to which file and what to do, in words of its own: never
 * the source lines or status texts of the libraries below. */
TEST_F(OutputStreams, FailuresSpeakWithoutTheLibrariesWords) {
    // The PNG keeps its signature but loses most of its data. The GIF has 11 bytes, a signature
    // and a size of 1 x 1, and stops inside its 13-byte header. The doubled backslashes leave the
    // octal escapes for printf to turn into bytes.
    ASSERT_EQ(Run("head -c 100 symbol.png > cut.png && printf 'GIF89a\\001\\000\\001\\000\\000' > bad.gif"), 0);
    const struct {
        std::string args;
        int exitCode;
        std::string says;
    } cases[] = {
        {"decode cut.png", 3,
         "dotweave decode: cut.png: not a readable image: it is damaged, cut short, or in no "
         "format known here; give a scan as PNG, TIFF, JPEG or PDF"},
        {"decode bad.gif", 3, "dotweave decode: bad.gif: not a readable image: "},
        {"encode doc.bin -o no-such-folder/doc.pdf", 3,
         "dotweave: cannot create no-such-folder/doc.pdf: No such file or directory"},
        {"encode doc.bin -o no-such-folder/doc.ps", 3,
         "cannot create no-such-folder/doc.ps: No such file or directory"},
    };
    // The log is cleared for each case, so both the wanted text and the unwanted words are looked
    // for in one run's messages.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args);
        ASSERT_EQ(Run("rm -f stderr"), 0);
        EXPECT_EQ(Run(Tool() + " " + c.args), c.exitCode);
        const std::string said = Text("stderr");
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        // Fragments of library names, source paths and status texts; one of them anywhere in the
        // log fails the case, even when the wanted message is there.
        for (const char *internal : {"Magick", "reported by", "coders/", "output stream", "Bad file descriptor"})
            EXPECT_EQ(said.find(internal), std::string::npos) << internal << " in: " << said;
    }
}

} // namespace
