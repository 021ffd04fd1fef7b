/* dotweave print where no printing can happen: a server that accepts and never answers,
 * no server at all, signals while waiting, and command lines it must refuse. Its
 * temporary page must be gone on every one of these paths. */
#include "tests/tools/tool_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>

namespace dw::test {
namespace {

// Points the tool's TMPDIR at a folder of the test's own, so that an empty folder afterwards shows
// that the temporary page was removed.
class PrintCommand : public ToolFixture {
protected:
    // The base fixture goes first, because the folder and the input file are made under its dir.
    void SetUp() override {
        ToolFixture::SetUp();
        std::filesystem::create_directory(dir + "/tmp");
        Write("doc.txt", std::vector<uint8_t>(400, 'd'));
    }
    void TearDown() override {
        // -1 means the test never called SilentServer and there is nothing to close.
        if (server >= 0) close(server);
        ToolFixture::TearDown();
    }

    /* A socket that takes connections (the kernel's backlog accepts them) and never answers. */
    std::string SilentServer() {
        const std::string path = dir + "/silent.sock";
        server = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // copy writes no terminator; the zeroed struct supplies it, and the size limit keeps its
        // last byte free. The path has to fit in sun_path, or the bound name would differ from the
        // one returned.
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        EXPECT_EQ(bind(server, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        EXPECT_EQ(listen(server, 16), 0);
        return path;
    }
    // A prefix for a shell command, hence the space at its end. CUPS_SERVERROOT and HOME point
    // into the test directory so that no client.conf of the machine or the user can change the
    // result. The parameter hides the socket member of the same name.
    std::string Environment(const std::string &server) {
        return "env CUPS_SERVER=" + server + " CUPS_SERVERROOT=" + dir + " HOME=" + dir + " TMPDIR=" + dir + "/tmp ";
    }
    std::string Stderr() {
        const auto bytes = Read("stderr");
        return {bytes.begin(), bytes.end()};
    }
    bool TemporaryFolderEmpty() { return std::filesystem::is_empty(dir + "/tmp"); }

    int server = -1;
};

TEST_F(PrintCommand, AServerThatNeverAnswersIsNamedAfterTheTimeout) {
    const std::string silent = SilentServer();
    // The outer timeout is a safety net: if the tool ignored its own limit of 1 s, it would be
    // stopped after 60 s with status 124 instead of 3.
    EXPECT_EQ(Run(Environment(silent) + "timeout 60 " + Tool() + " print doc.txt --printer q --timeout 1"), 3);
    EXPECT_NE(Stderr().find("the CUPS server at " + silent + " did not answer within 1 s"), std::string::npos)
        << Stderr();
    EXPECT_TRUE(TemporaryFolderEmpty());
}

TEST_F(PrintCommand, NoServerIsNamed) {
    // Nothing ever creates none.sock, so connecting fails at once.
    EXPECT_EQ(Run(Environment(dir + "/none.sock") + Tool() + " print doc.txt"), 3);
    EXPECT_NE(Stderr().find("cannot reach the CUPS server at " + dir + "/none.sock"), std::string::npos) << Stderr();
    /* what to do, not the errno the connection attempt happened to leave */
    EXPECT_NE(Stderr().find(": no print server answers there; start CUPS (cupsd), or name a server with CUPS_SERVER"),
              std::string::npos)
        << Stderr();
    EXPECT_EQ(Stderr().find("Bad file descriptor"), std::string::npos) << Stderr();
    EXPECT_TRUE(TemporaryFolderEmpty());
}

class PrintSignal : public PrintCommand, public ::testing::WithParamInterface<int> {};

TEST_P(PrintSignal, RemovesTheTemporaryPageAndEndsByTheSignal) {
    const int signal = GetParam();
    const std::string silent = SilentServer();
    // Forks and executes the tool directly, without a shell between, so the signal reaches the
    // tool itself and waitpid reports how the tool ended.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Set after the fork, so the test process keeps its own environment. These are the same
        // four variables as in Environment.
        setenv("CUPS_SERVER", silent.c_str(), 1);
        setenv("CUPS_SERVERROOT", dir.c_str(), 1);
        setenv("HOME", dir.c_str(), 1);
        setenv("TMPDIR", (dir + "/tmp").c_str(), 1);
        const std::string input = dir + "/doc.txt";
        // The 60 s limit has to outlast the polling below, at most about 30 s, so that the tool is
        // still waiting when the signal comes.
        execl(DOTWEAVE_TOOL, "dotweave", "print", input.c_str(), "--timeout", "60", static_cast<char *>(nullptr));
        // Reached only if execl fails. _exit skips the exit handlers and buffered output this
        // child copied from the test process.
        _exit(127);
    }
    /* the page exists while the command waits for the server */
    bool waiting = false;
    // Polls up to 600 times 50 ms, and stops as soon as the page appears.
    for (int i = 0; i < 600 && !waiting; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        waiting = !TemporaryFolderEmpty();
    }
    // Gives the tool time to get from making the page to waiting on the server.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(pid, signal);
    int status = 0;
    // The child is reaped before the other checks, so a failure among them leaves no process
    // behind.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(waiting) << "the command never made its page";
    // Cleaning up and then exiting normally is not enough: the process has to die by the signal,
    // so that its parent can see why it ended.
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_TRUE(TemporaryFolderEmpty());
}

INSTANTIATE_TEST_SUITE_P(Signals, PrintSignal, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const ::testing::TestParamInfo<int> &info) {
                             // The text becomes part of the test name, so a signal may be added
                             // only if its description is one plain word, such as Hangup.
                             return std::string(strsignal(info.param));
                         });

TEST_F(PrintCommand, RefusesCommandLinesThatCannotPrintRight) {
    const struct {
        const char *arguments;
        int exit;
        const char *says;
    } cases[] = {
        {"--printer ''", 2, "dotweave print: the printer name is empty"},
        {"-o number-up=2", 2, "the option number-up would change the symbol's size, position or orientation"},
        {"-o Fit-To-Page=true", 2, "the option Fit-To-Page would change"},
        {"--option landscape=", 2, "the option landscape would change"},
        {"-o media=na_letter_8.5x11in", 2, "the option media is set by --paper"},
        {"-o printer-resolution=300dpi", 2, "the option printer-resolution is set by -p"},
        {"-o copies=3", 2, "the option copies is set by --copies"},
        {"-o sides", 2, "an option is NAME=VALUE, not 'sides'"},
        {"--copies 0", 2, "invalid copies '0'"},
        {"--timeout 0", 2, "invalid timeout '0'"},
        {"--encrypt", 2, "--encrypt needs a password: there is no terminal to ask"},
        {"--left 2000", 5, "dotweave print: the symbol is wider than the printable area"},
    };
    // The server cannot be reached, which alone would give exit 3. Getting 2 or 5 instead shows
    // that the refusal comes ahead of that error.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments);
        // Otherwise a message left by the previous case could satisfy this one.
        std::filesystem::remove(dir + "/stderr");
        EXPECT_EQ(Run(Environment(dir + "/none.sock") + Tool() + " print doc.txt " + c.arguments), c.exit);
        EXPECT_NE(Stderr().find(c.says), std::string::npos) << Stderr();
        EXPECT_TRUE(TemporaryFolderEmpty());
    }
}

} // namespace
} // namespace dw::test
