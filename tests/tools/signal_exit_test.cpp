/* A signal ends the command with the signal's own status, whatever library it has loaded:
 * once GraphicsMagick has read an image, SIGINT, SIGTERM and SIGHUP still end it as the
 * signal does (a shell sees 130, 143, 129), not with an exit code of the command's own.
 * A signal while the command writes its outputs leaves none of them, whole or partial,
 * and no temporary. */
#include "tests/support/random_bytes.h"
#include "tests/tools/tool_fixture.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <dirent.h>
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

/* A command stopped (pause_at_rename.c) at the Nth rename of its temporaries, with its
 * outputs written and none or some of them published, then sent the signal. */
struct OutputCase {
    const char *name;
    const char *args; /* after "dotweave", split at spaces */
    int pauseAt;
    int signal;
};

void PrintTo(const OutputCase &c, std::ostream *os) { *os << c.args << " paused at rename " << c.pauseAt; }

class SignalDuringOutput : public dw::test::ToolFixture, public ::testing::WithParamInterface<OutputCase> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ToolFixture::SetUp());
        /* three parts: three pages of a PDF or a TIFF, three numbered images */
        Write("big.bin", dw::test::RandomBytes(120000, 25));
        Write("small.txt", {'a', ' ', 'l', 'e', 't', 't', 'e', 'r'});
        ASSERT_EQ(Run(Tool() + " encode small.txt -o small.png -q && mkdir out"), 0);
    }
    /* Every name under the folder, its subfolders' as "sub/name". */
    std::vector<std::string> Names(const std::string &sub = "") const {
        std::vector<std::string> names;
        DIR *d = opendir((dir + "/" + sub).c_str());
        for (const dirent *e; d && (e = readdir(d));) {
            const std::string name = e->d_name;
            if (name == "." || name == ".." || name == "stderr" || name == "paused") continue;
            names.push_back(sub + name);
            if (e->d_type == DT_DIR)
                for (const std::string &inner : Names(sub + name + "/")) names.push_back(inner);
        }
        if (d) closedir(d);
        std::sort(names.begin(), names.end());
        return names;
    }
    /* Runs the command until it pauses, signals it and returns its wait status; -1 when it
     * never paused. */
    int RunAndSignal(const OutputCase &c) {
        std::vector<std::string> words;
        std::istringstream split(c.args);
        for (std::string w; split >> w;) words.push_back(w);
        const std::string marker = dir + "/paused";
        const pid_t pid = fork();
        if (pid == 0) {
            std::vector<char *> argv{const_cast<char *>("dotweave")};
            for (std::string &w : words) argv.push_back(w.data());
            argv.push_back(nullptr);
            if (chdir(dir.c_str()) != 0) _exit(126);
            setenv("LD_PRELOAD", PAUSE_AT_RENAME, 1);
            setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
            setenv("DOTWEAVE_TEST_PAUSE_AT", std::to_string(c.pauseAt).c_str(), 1);
            setenv("DOTWEAVE_TEST_PAUSED", marker.c_str(), 1);
            execv(DOTWEAVE_TOOL, argv.data());
            _exit(127);
        }
        bool paused = false;
        for (int i = 0; i < 12000 && !(paused = access(marker.c_str(), F_OK) == 0); ++i) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) return -1; /* it ended without pausing */
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        kill(pid, paused ? c.signal : SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        return paused ? status : -1;
    }
};

TEST_P(SignalDuringOutput, LeavesNoOutputAndNoTemporary) {
    const OutputCase &c = GetParam();
    const std::vector<std::string> before = Names();
    const int status = RunAndSignal(c);
    ASSERT_NE(status, -1) << "the command never reached its rename: " << Text("stderr");
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status) << ": " << Text("stderr");
    EXPECT_EQ(WTERMSIG(status), c.signal);
    /* what a shell reports: 128 + the signal */
    EXPECT_EQ(128 + WTERMSIG(status), c.signal == SIGTERM ? 143 : c.signal == SIGINT ? 130 : 129);
    EXPECT_EQ(Names(), before) << "only what was there before";
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, SignalDuringOutput,
    ::testing::Values(OutputCase{"EncodePdf", "encode big.bin -o out.pdf -q", 1, SIGTERM},
                      OutputCase{"EncodePostScript", "encode small.txt -o out.ps -q", 1, SIGTERM},
                      OutputCase{"EncodeTiff", "encode big.bin -o out.tif -q", 1, SIGTERM},
                      OutputCase{"EncodePngs", "encode big.bin -o out.png -q", 1, SIGTERM},
                      OutputCase{"EncodePngsOnePublished", "encode big.bin -o out.png -q", 2, SIGTERM},
                      OutputCase{"EncodePngsTwoPublished", "encode big.bin -o out.png -q", 3, SIGINT},
                      OutputCase{"EncodeImage", "encode small.txt -o out.bmp -q", 1, SIGHUP},
                      OutputCase{"Decode", "decode small.png -o out -q", 1, SIGTERM},
                      OutputCase{"DecodeDebugImage", "decode small.png -o out -q --debug-image seen.png", 1, SIGTERM},
                      OutputCase{"DecodeInterrupted", "decode small.png -o out -q", 1, SIGINT}),
    [](const ::testing::TestParamInfo<OutputCase> &info) { return std::string(info.param.name); });

} // namespace
