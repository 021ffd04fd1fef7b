/* A signal ends the command with the signal's own status, whatever library it has loaded:
 * once GraphicsMagick has read an image, SIGINT, SIGTERM and SIGHUP still end it as the
 * signal does (a shell sees 130, 143, 129), not with an exit code of the command's own. */
#include "tests/tools/tool_fixture.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

class SignalExit : public dw::test::ToolFixture, public ::testing::WithParamInterface<int> {
protected:
    /* True once the process has mapped GraphicsMagick and sleeps (waiting for its password). */
    static bool WaitingWithMagickLoaded(pid_t pid) {
        std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
        std::stringstream text;
        text << maps.rdbuf();
        if (text.str().find("GraphicsMagick") == std::string::npos) return false;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string field;
        for (int k = 0; k < 3 && stat >> field; ++k) {}
        return field == "S";
    }
};

TEST_P(SignalExit, EndsTheCommandByTheSignalAfterGraphicsMagickRead) {
    const int signal = GetParam();
    ASSERT_EQ(Run("printf 'secret\\n' > pw && printf 'a letter' > doc.txt && " + Tool() +
                  " encode doc.txt -o doc.bmp --password-file pw -q"),
              0);
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(pipe[0], 3);
        const std::string image = dir + "/doc.bmp", out = dir + "/out/";
        execl(DOTWEAVE_TOOL, "dotweave", "decode", image.c_str(), "-o", out.c_str(), "--password-fd", "3", "-q",
              static_cast<char *>(nullptr));
        _exit(127);
    }
    close(pipe[0]);
    /* the password never comes: the command waits for it with the image read */
    int stillWaiting = 0;
    for (int i = 0; i < 600 && stillWaiting < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        stillWaiting = WaitingWithMagickLoaded(pid) ? stillWaiting + 1 : 0;
    }
    kill(pid, signal);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    close(pipe[1]);
    EXPECT_EQ(stillWaiting, 3) << "the command never waited with GraphicsMagick loaded";
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), signal);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalExit, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return std::string(strsignal(info.param));
                         });

} // namespace
