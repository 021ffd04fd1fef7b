/* Outputs that appear whole or not at all: the temporary beside the target, the rename,
 * what a failure leaves, and what SIGINT, SIGTERM and SIGHUP remove before the process ends. */
#include "support/live_files.h"
#include "support/output_file.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Each test works in a fresh folder of its own. Names lists that whole folder, hidden files
// included, so a stray temporary fails any test that compares the full listing.
class OutputFileTest : public testing::Test {
protected:
    std::string dir;
    void SetUp() override { dir = dw::test::MakeTempDir("dotweave-output"); }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    std::string Path(const std::string &name) const { return dir + "/" + name; }
    // A file that cannot be opened reads as an empty string, so a target that does not exist yet
    // compares equal to "".
    std::string Text(const std::string &name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void Put(const std::string &name, const std::string &text) const {
        // The unnamed stream is closed at the end of this statement, so the text is in the file
        // before the caller goes on.
        std::ofstream(Path(name), std::ios::binary) << text;
    }
    /* Every name in the folder, sorted. */
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        if (DIR *d = opendir(dir.c_str())) {
            while (const dirent *e = readdir(d))
                if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) names.push_back(e->d_name);
            closedir(d);
        }
        // readdir gives no fixed order. Sorted, a name starting with a dot comes before one
        // starting with a letter, which is why the first test finds the temporary at index 0.
        std::sort(names.begin(), names.end());
        return names;
    }
    /* Runs the body in a child process and returns its wait status. */
    template <class Body>
    static int InChild(Body body) {
        // The child has its own copy of the process, so a signal that kills it leaves the test
        // runner alive to look at the folder.
        const pid_t pid = fork();
        if (pid == 0) {
            body();
            // _exit skips the exit handlers and the flushing of stdio buffers inherited from the
            // test runner.
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return status;
    }
};

TEST_F(OutputFileTest, TheTargetAppearsOnlyWhenCommitted) {
    const struct {
        const char *what;
        const char *existing; /* the target's text before, or null */
    } cases[] = {{"a new file", nullptr}, {"an existing file", "the old text, longer than the new"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.existing) Put("out.txt", c.existing);
        dw::OutputFile file;
        std::string error;
        ASSERT_TRUE(file.Open(Path("out.txt"), 0644, &error)) << error;
        ASSERT_TRUE(file.Write("new text", 8, &error)) << error;
        /* before the commit the target is as it was, and the bytes sit in one hidden file */
        EXPECT_EQ(Text("out.txt"), c.existing ? c.existing : "");
        const auto during = Names();
        // An existing target is listed beside its temporary, making two names; a new target has no
        // name yet, making one.
        ASSERT_EQ(during.size(), c.existing ? 2u : 1u);
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(during[0].rfind(".dotweave-", 0), 0u) << during[0];
        ASSERT_TRUE(file.Commit(&error)) << error;
        // A commit alone does not end the cleanup: the signal test below expects a committed
        // output that was not forgotten to be removed.
        file.Forget();
        EXPECT_EQ(Text("out.txt"), "new text");
        EXPECT_EQ(Names(), std::vector<std::string>{"out.txt"});
        struct stat st {};
        ASSERT_EQ(stat(Path("out.txt").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0600, 0600u);
        // 0033 covers write and execute for group and others, none of which 0644 grants. Their
        // read bits go unchecked because the umask may clear them: 077 turns 0644 into 0600.
        EXPECT_EQ(st.st_mode & 0033, 0u) << "the mode asked for, less the umask";
        unlink(Path("out.txt").c_str());
    }
}

TEST_F(OutputFileTest, AnOutputNotCommittedLeavesNothing) {
    Put("kept.txt", "as it was");
    {
        // The inner block destroys the output without a commit before the folder is examined.
        dw::OutputFile file;
        std::string error;
        ASSERT_TRUE(file.Open(Path("kept.txt"), 0644, &error)) << error;
        ASSERT_TRUE(file.Write("half", 4, &error)) << error;
    }
    EXPECT_EQ(Names(), std::vector<std::string>{"kept.txt"});
    EXPECT_EQ(Text("kept.txt"), "as it was");
    /* and a target in a folder that is not there is named in the failure */
    dw::OutputFile file;
    std::string error;
    EXPECT_FALSE(file.Open(Path("missing/out.txt"), 0644, &error));
    EXPECT_EQ(error, "cannot create " + Path("missing/out.txt") + ": No such file or directory");
}

TEST_F(OutputFileTest, AReplacedFileKeepsItsPermissions) {
    std::string error;
    Put("private.txt", "old");
    ASSERT_EQ(chmod(Path("private.txt").c_str(), 0600), 0);
    // The 0666 asked for applies to new files only; the 0600 of the file being replaced must win,
    // or private text would become readable to others.
    ASSERT_TRUE(dw::WriteWholeFile(Path("private.txt"), "new", 3, 0666, &error)) << error;
    struct stat st {};
    ASSERT_EQ(stat(Path("private.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(Text("private.txt"), "new");
}

TEST_F(OutputFileTest, AFileThatMayNotBeWrittenIsRefused) {
    if (geteuid() == 0) GTEST_SKIP() << "root may write any file";
    std::string error;
    Put("kept.txt", "old");
    ASSERT_EQ(chmod(Path("kept.txt").c_str(), 0444), 0);
    // A rename needs write permission on the folder, not on the file it replaces, so the 0444
    // target is protected only if its own mode is checked.
    EXPECT_FALSE(dw::WriteWholeFile(Path("kept.txt"), "new", 3, 0666, &error));
    EXPECT_EQ(error, "cannot create " + Path("kept.txt") + ": Permission denied");
    EXPECT_EQ(Text("kept.txt"), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"kept.txt"});
}

TEST_F(OutputFileTest, ALinkKeepsLinkingAndADeviceIsWrittenInPlace) {
    Put("real.txt", "old");
    // The relative link resolves against the folder that holds the link, not the working
    // directory.
    ASSERT_EQ(symlink("real.txt", Path("link.txt").c_str()), 0);
    std::string error;
    ASSERT_TRUE(dw::WriteWholeFile(Path("link.txt"), "through the link", 16, 0644, &error)) << error;
    struct stat st {};
    // lstat describes the link itself; stat would follow it and could not show whether the link
    // had been replaced by a plain file.
    ASSERT_EQ(lstat(Path("link.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(Text("real.txt"), "through the link");
    EXPECT_EQ(Names(), (std::vector<std::string>{"link.txt", "real.txt"}));
    /* a device is never replaced: /dev/null takes the bytes, /dev/full says it is full */
    EXPECT_TRUE(dw::WriteWholeFile("/dev/null", "x", 1, 0644, &error)) << error;
    EXPECT_FALSE(dw::WriteWholeFile("/dev/full", "x", 1, 0644, &error));
    EXPECT_EQ(error, "cannot write /dev/full: No space left on device");
}

TEST_F(OutputFileTest, ABatchAppearsWholeOrNotAtAll) {
    std::vector<dw::OutputFile> files(3);
    std::string error;
    for (int k = 0; k < 3; ++k) {
        const std::string name = "part-" + std::to_string(k + 1) + ".txt";
        ASSERT_TRUE(files[k].Open(Path(name), 0644, &error)) << error;
        ASSERT_TRUE(files[k].Write(name.data(), name.size(), &error)) << error;
    }
    /* the third cannot take its name: a folder holds it */
    ASSERT_EQ(mkdir(Path("part-3.txt").c_str(), 0700), 0);
    EXPECT_FALSE(dw::CommitAll(files, &error));
    // Only the start is compared, leaving the system's reason open.
    EXPECT_EQ(error.rfind("cannot write " + Path("part-3.txt") + ": ", 0), 0u) << error;
    EXPECT_EQ(Names(), std::vector<std::string>{"part-3.txt"}) << "the first two are taken back";
    ASSERT_EQ(rmdir(Path("part-3.txt").c_str()), 0);
    /* and whole when every name can be taken */
    for (int k = 0; k < 3; ++k) {
        const std::string name = "part-" + std::to_string(k + 1) + ".txt";
        // The same objects are opened again, so a failed batch must leave them reusable.
        ASSERT_TRUE(files[k].Open(Path(name), 0644, &error)) << error;
        ASSERT_TRUE(files[k].Write(name.data(), name.size(), &error)) << error;
    }
    ASSERT_TRUE(dw::CommitAll(files, &error)) << error;
    // Destroying the outputs after a complete commit must not remove the published files.
    files.clear();
    EXPECT_EQ(Names(), (std::vector<std::string>{"part-1.txt", "part-2.txt", "part-3.txt"}));
    EXPECT_EQ(Text("part-2.txt"), "part-2.txt");
}

/* A signal while outputs are being written: a temporary, a batch half renamed, a registered
 * file of its own, and more files than one block of the registry holds. */
class SignalDuringOutput : public OutputFileTest, public testing::WithParamInterface<int> {};

TEST_P(SignalDuringOutput, RemovesWhatIsNotCompleteAndEndsByTheSignal) {
    const int signal = GetParam();
    Put("old.txt", "stays");
    const int status = InChild([&] {
        std::string error;
        dw::OutputFile single;
        // Status 3 marks a failed setup, which the parent can tell apart from death by the signal.
        if (!single.Open(Path("single.txt"), 0644, &error) || !single.Write("x", 1, &error)) _exit(3);
        std::vector<dw::OutputFile> batch(2);
        for (int k = 0; k < 2; ++k)
            if (!batch[k].Open(Path("batch-" + std::to_string(k) + ".txt"), 0644, &error)) _exit(3);
        if (!batch[0].Commit(&error)) _exit(3); /* published, but the batch is not complete */
        std::vector<dw::LiveFile> many;
        for (int k = 0; k < 600; ++k) {
            const std::string name = Path("many-" + std::to_string(k));
            // Creates an empty file, since the registry entry made next takes only a path.
            close(open(name.c_str(), O_WRONLY | O_CREAT, 0600));
            many.emplace_back(name);
        }
        // The outputs are still in scope and death by a signal runs no destructors, so the files
        // have to be removed by the signal handling itself.
        raise(signal);
        _exit(4); /* not reached: the signal ends the process */
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), signal);
    // old.txt was never opened as an output, so it alone survives.
    EXPECT_EQ(Names(), std::vector<std::string>{"old.txt"});
}

TEST_P(SignalDuringOutput, AnIgnoredSignalStaysIgnored) {
    const int signal = GetParam();
    const int status = InChild([&] {
        std::signal(signal, SIG_IGN);
        std::string error;
        dw::OutputFile file;
        if (!file.Open(Path("out.txt"), 0644, &error)) _exit(3);
        raise(signal);
        // raise returned because the signal is ignored, and the temporary must still be there to
        // be written and committed.
        if (!file.Write("done", 4, &error) || !file.Commit(&error)) _exit(3);
        file.Forget();
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Text("out.txt"), "done");
    EXPECT_EQ(Names(), std::vector<std::string>{"out.txt"});
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalDuringOutput, testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const testing::TestParamInfo<int> &info) {
                             // Gives INT, TERM or HUP, which suit test names, where only letters,
                             // digits and underscores are allowed.
                             return std::string(sigabbrev_np(info.param));
                         });

} // namespace
