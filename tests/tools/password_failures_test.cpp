/* Each way of not getting a password has its own exit code, and at a terminal Ctrl-C and
 * Ctrl-D cancel the prompt (exit 13) with the terminal's echo restored. */
#include "tests/tools/tool_fixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <poll.h>
#include <pty.h>
#include <string>
#include <termios.h>

namespace {

// Runs the built command against an image locked with the password "right" and checks the exit
// code for each way a password can fail to arrive. SetUp makes the image, the password files and
// out/ that the tests share by name. Cases without a prompt go through Run and compare exit codes.
// Prompts go through AtTerminal, which gives the command a pseudo-terminal, types the next answer
// when a prompt shows up in the output, and returns the exit code, the echo setting and the text
// shown. Failing cases must also leave no output file.
class PasswordFailures : public dw::test::ToolFixture {
protected:
    void SetUp() override {
        // A fatal failure in the base SetUp only returns from that function; this wrapper stops
        // here too, before anything is written to a folder that may not exist.
        ASSERT_NO_FATAL_FAILURE(ToolFixture::SetUp());
        Write("doc.txt", {'s', 'e', 'c', 'r', 'e', 't', '\n'});
        Write("pw", {'r', 'i', 'g', 'h', 't', '\n'});
        Write("wrong", {'w', 'r', 'o', 'n', 'g', '\n'});
        Write("empty", {});
        ASSERT_EQ(Run(Tool() + " encode doc.txt -o locked.png --password-file pw"), 0);
        ASSERT_EQ(Run("mkdir out"), 0);
    }

    struct Prompted {
        // Stays -1 when the fork fails, and is -1 again when a signal ended the command; a real
        // exit code is 0 to 255, so -1 matches no expected one.
        int exitCode = -1;
        bool echoAfter = false; /* the terminal's echo once the command ended */
        std::string output;     /* what the terminal showed */
    };

    /* Runs dotweave with ARGS on a terminal of its own, answering the n-th password prompt
     * with answers[n]. */
    Prompted AtTerminal(const std::vector<std::string> &args, const std::vector<std::string> &answers) {
        Prompted result;
        int master = -1;
        // The child gets the new terminal as its controlling terminal and as its standard input,
        // output and error, so control characters written to master act on the command as typed
        // keys would.
        const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
        if (pid == 0) {
            // The child leaves with _exit, so the exit handlers and buffered output copied from
            // the test process do not run twice. 126 and 127 are codes that no case expects.
            if (chdir(dir.c_str()) != 0) _exit(126);
            std::vector<char *> argv{const_cast<char *>(DOTWEAVE_TOOL)};
            for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
            argv.push_back(nullptr);
            execv(DOTWEAVE_TOOL, argv.data());
            _exit(127);
        }
        EXPECT_GT(pid, 0);
        if (pid <= 0) return result;
        size_t answered = 0, seen = 0;
        for (;;) {
            pollfd p{master, POLLIN, 0};
            // The 60 seconds are counted anew for each wait for output, not for the whole run.
            if (poll(&p, 1, 60000) <= 0) { /* a prompt that never comes fails the test, not hangs it */
                ADD_FAILURE() << "no answer from the command; it showed: " << result.output;
                // The kill lets the waitpid below return, so the child is still reaped on this
                // path.
                kill(pid, SIGKILL);
                break;
            }
            char buffer[512];
            const ssize_t n = read(master, buffer, sizeof buffer);
            // On Linux, read on the master fails with EIO once the other side is closed, so a
            // negative count is the ordinary end here.
            if (n <= 0) break;
            result.output.append(buffer, size_t(n));
            /* a prompt: "Password: ", "Password for NAME: " or "Repeat the password: " */
            for (size_t at; (at = result.output.find("assword", seen)) != std::string::npos;) {
                const size_t end = result.output.find(": ", at);
                // seen is left alone, so the next read looks at this same word again with more
                // text behind it.
                if (end == std::string::npos) break; /* more to come */
                seen = at + 1;
                // For "Wrong password\r\nPassword: " the first match finds the ": " of the second
                // line, but a newline lies before it, so only that word is skipped and the real
                // prompt is matched next. Without a newline, find gives npos, which is not less
                // than end.
                if (result.output.find('\n', at) < end) continue; /* words about a password */
                seen = end + 1;
                // A prompt beyond the given answers gets none, so a command that asks once too
                // often runs into the poll timeout and fails.
                if (answered < answers.size()) {
                    const std::string &answer = answers[answered++];
                    EXPECT_EQ(write(master, answer.data(), answer.size()), ssize_t(answer.size()));
                }
            }
        }
        termios mode{};
        // Must come before master is closed; on Linux the master reports the settings the command
        // left on its side.
        result.echoAfter = tcgetattr(master, &mode) == 0 && (mode.c_lflag & ECHO);
        int status = 0;
        waitpid(pid, &status, 0);
        close(master);
        // The Ctrl-C cases expect 13, so they pass only if the command exits by itself; death by
        // SIGINT would give -1.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }
};

TEST_F(PasswordFailures, EachCauseHasItsCodeWithoutATerminal) {
    const struct {
        std::string args;
        int exitCode;
    } cases[] = {
        {"decode locked.png -o out --password-file wrong", 12},
        {"decode locked.png -o out --password-file missing", 3},
        {"decode locked.png -o out --password-fd 9", 3}, /* a descriptor that is not open */
        {"decode locked.png -o out --password-fd x", 2},
        {"decode locked.png -o out < /dev/null", 16},
        {"encode doc.txt -o x.png --password-file missing", 3},
        {"encode doc.txt -o x.png --password-fd 9", 3},
        {"encode doc.txt -o x.png --encrypt < /dev/null", 16},
        {"encode doc.txt -o x.png --password-file empty", 17},
        {"encode doc.txt -o x.png --password-file /dev/zero", 17},
    };
    for (const auto &c : cases) EXPECT_EQ(Run(Tool() + " " + c.args), c.exitCode) << c.args;
    EXPECT_FALSE(Exists("out/doc.txt"));
    EXPECT_FALSE(Exists("x.png"));
}

/* Pages of several encrypted documents: each prompt names the document it is for. */
TEST_F(PasswordFailures, EachDocumentOfAStackIsNamedAtItsPrompt) {
    Write("note.txt", {'n', 'o', 't', 'e', '\n'});
    ASSERT_EQ(Run(Tool() + " encode note.txt -o note.png --password-file pw"), 0);
    const Prompted run = AtTerminal({"decode", "locked.png", "note.png", "-o", "out"}, {"right\n", "right\n"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Password for doc.txt: "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Password for note.txt: "), std::string::npos) << run.output;
    EXPECT_EQ(Read("out/note.txt"), std::vector<uint8_t>({'n', 'o', 't', 'e', '\n'}));
    /* a descriptor is read once, and its password serves every document */
    ASSERT_EQ(Run(Tool() + " decode locked.png note.png -o fd/ -q --password-fd 3 3< pw"), 0);
    EXPECT_EQ(Read("fd/doc.txt"), Read("doc.txt"));
    EXPECT_EQ(Read("fd/note.txt"), Read("note.txt"));
}

TEST_F(PasswordFailures, CtrlCAndCtrlDAtThePromptCancel) {
    const std::vector<std::string> decode = {"decode", "locked.png", "-o", "out"};
    const std::vector<std::string> encode = {"encode", "doc.txt", "-o", "x.png", "--encrypt"};
    // With a terminal's usual settings \x03 raises SIGINT and \x04 on an empty line means end of
    // input, so neither needs a newline after it.
    const struct {
        const char *what;
        std::vector<std::string> args, answers;
        int exitCode;
    } cases[] = {
        {"Ctrl-D at decode's prompt", decode, {"\x04"}, 13},
        {"Ctrl-C at decode's prompt", decode, {"\x03"}, 13},
        {"Ctrl-D after a wrong attempt", decode, {"wrong\n", "\x04"}, 13},
        {"three wrong attempts", decode, {"wrong\n", "wrong\n", "wrong\n"}, 12},
        {"Ctrl-C at encode's second prompt", encode, {"right\n", "\x03"}, 13},
        {"encode's two entries differ", encode, {"right\n", "left\n"}, 17},
        {"an empty password for encode", encode, {"\n", "\n"}, 17},
    };
    for (const auto &c : cases) {
        const Prompted run = AtTerminal(c.args, c.answers);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.what << "; the terminal showed: " << run.output;
        EXPECT_TRUE(run.echoAfter) << c.what << ": the terminal was left without echo";
    }
    EXPECT_FALSE(Exists("out/doc.txt"));
    EXPECT_FALSE(Exists("x.png"));
    // The same command with the right password must work, which shows that the failures above came
    // from the answers and not from the image or the terminal.
    const Prompted right = AtTerminal(decode, {"right\n"});
    EXPECT_EQ(right.exitCode, 0) << right.output;
    EXPECT_EQ(Read("out/doc.txt"), Read("doc.txt"));
}

} // namespace
