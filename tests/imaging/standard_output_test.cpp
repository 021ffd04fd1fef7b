/* A standard output that is closed or full is said once, in plain words: by the writer of
 * the bytes, which then drops what it could not write, or else at the command's end. */
#include "imaging/file_bytes.h"
#include "imaging_fixture.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dw::test {
namespace {

using StandardOutput = ImagingTest;

TEST_F(StandardOutput, TheWriterSaysTheFailureAndLeavesNothingToSayAgain) {
    const struct {
        const char *what;
        const char *target; /* what standard output becomes; null: closed */
        const char *says;
    } cases[] = {{"closed", nullptr, "cannot write standard output: it is closed"},
                 {"full", "/dev/full", "cannot write standard output: No space left on device"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            /* as the command sees a closed output: /dev/null opened for reading in its place */
            const int fd = c.target ? open(c.target, O_WRONLY) : open("/dev/null", O_RDONLY);
            dup2(fd, 1);
            std::string error;
            const std::vector<uint8_t> bytes(100000, 'x'); /* more than the stream's buffer */
            const bool written = WriteFileBytes("-", bytes.data(), bytes.size(), &error);
            /* a second flush has nothing left that could fail */
            const bool flushedAfter = std::fflush(stdout) == 0 && !std::ferror(stdout);
            const std::string said = std::string(written ? "written" : "failed") + "|" + error + "|" +
                                     (flushedAfter ? "clean" : "still failing");
            _exit(write(report[1], said.data(), said.size()) == ssize_t(said.size()) ? 0 : 1);
        }
        close(report[1]);
        char buffer[512];
        const ssize_t n = read(report[0], buffer, sizeof buffer);
        close(report[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_GT(n, 0);
        EXPECT_EQ(std::string(buffer, size_t(n)), std::string("failed|") + c.says + "|clean");
    }
    EXPECT_EQ(StandardOutputFailure(EBADF), "cannot write standard output: it is closed");
    EXPECT_EQ(StandardOutputFailure(EPIPE), "cannot write standard output: Broken pipe");
}

/* Through the command: one line on standard error, exit 3, whether the command's own
 * writer met the failure or the final flush of what it printed did. */
TEST_F(StandardOutput, TheCommandSaysItOnce) {
    const std::string tool = DOTWEAVE_TOOL;
    WriteAll(Path("doc.txt"), {'o', 'n', 'c', 'e'});
    ASSERT_EQ(std::system(("cd " + Path("") + " && " + tool + " encode doc.txt -o symbol.png").c_str()), 0);
    const struct {
        const char *args, *prefix;
    } commands[] = {{"decode symbol.png -o -", "dotweave decode: "},
                    {"decode symbol.png --raw", "dotweave decode: "},
                    {"encode doc.txt -o -", "dotweave encode: "},
                    {"info --length 100", "dotweave: "},
                    {"--version", "dotweave: "}};
    const struct {
        const char *redirect, *why;
    } outputs[] = {{">&-", "it is closed"}, {"> /dev/full", "No space left on device"}};
    for (const auto &command : commands)
        for (const auto &output : outputs) {
            SCOPED_TRACE(std::string(command.args) + " " + output.redirect);
            const int status = std::system(
                ("cd " + Path("") + " && " + tool + " " + command.args + " " + output.redirect + " 2> said.txt")
                    .c_str());
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 3);
            const auto said = ReadAll(Path("said.txt"));
            EXPECT_EQ(std::string(said.begin(), said.end()),
                      std::string(command.prefix) + "cannot write standard output: " + output.why + "\n");
        }
}

} // namespace
} // namespace dw::test
