/* The working directory: private, emptied of files without following links, and the
 * report written into it. */
#include "readroad/read_report.h"
#include "tests/support/temp_dir.h"
#include "readroad/working_directory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace dw {
namespace {

// Gives each test a fresh parent folder. `work` is only a path inside it and is not created here,
// so a test has to call PrepareWorkingDirectory before it puts anything there.
class WorkingDirectory : public testing::Test {
protected:
    std::string dir, work;
    void SetUp() override {
        dir = dw::test::MakeTempDir("dotweave-work");
        work = dir + "/~lgtmrd";
    }
    // rm -rf removes links themselves and does not descend into them, so the /tmp that a test
    // links to keeps its contents.
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
    void Touch(const std::string &path) { std::ofstream(path) << "x"; }
    // lstat looks at the link and not at its target, so a deleted link counts as gone even while
    // the file it pointed to remains.
    bool Exists(const std::string &path) {
        struct stat st {};
        return lstat(path.c_str(), &st) == 0;
    }
    // A path that cannot be examined gives 0, which fails the comparisons with 0700 and 0600.
    unsigned Mode(const std::string &path) {
        struct stat st {};
        return lstat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
    }
};

TEST_F(WorkingDirectory, IsCreatedPrivateAndRefusedAsALink) {
    std::string error;
    ASSERT_TRUE(PrepareWorkingDirectory(work, &error)) << error;
    EXPECT_EQ(Mode(work), 0700u);
    chmod(work.c_str(), 0755);
    ASSERT_TRUE(PrepareWorkingDirectory(work, &error)) << error;
    EXPECT_EQ(Mode(work), 0700u) << "an existing one is narrowed";

    // The target exists and is a directory, so a refusal can only come from the path being a link.
    const std::string link = dir + "/elsewhere";
    ASSERT_EQ(symlink("/tmp", link.c_str()), 0);
    EXPECT_FALSE(PrepareWorkingDirectory(link, &error));
    Touch(dir + "/file");
    EXPECT_FALSE(PrepareWorkingDirectory(dir + "/file", &error));
}

TEST_F(WorkingDirectory, ClearingDeletesFilesOnly) {
    std::string error;
    ASSERT_TRUE(PrepareWorkingDirectory(work, &error));
    const std::string outside = dir + "/outside";
    mkdir(outside.c_str(), 0700);
    Touch(outside + "/keep.txt");
    mkdir((work + "/sub").c_str(), 0700);
    for (const char *name : {"/doc.txt", "/dw_1a2b.tmp", "/lgrread.txt", "/.hidden", "/sub/inner.txt"})
        Touch(work + name);
    // One link to a folder and one to a file, both leading out of `work`, so that following either
    // would reach keep.txt.
    ASSERT_EQ(symlink(outside.c_str(), (work + "/linked").c_str()), 0);
    ASSERT_EQ(symlink((outside + "/keep.txt").c_str(), (work + "/keep-link").c_str()), 0);

    ClearDirectoryFiles(work);
    for (const char *gone : {"/doc.txt", "/dw_1a2b.tmp", "/lgrread.txt", "/sub/inner.txt", "/linked", "/keep-link"})
        EXPECT_FALSE(Exists(work + gone)) << gone;
    // Names that start with a dot stay, and so do subfolders, though the files in them are
    // deleted.
    EXPECT_TRUE(Exists(work + "/.hidden"));
    EXPECT_TRUE(Exists(work + "/sub"));
    EXPECT_TRUE(Exists(outside + "/keep.txt")) << "a link is not followed";
}

TEST_F(WorkingDirectory, ReportHoldsTheLinesWithCarriageReturns) {
    std::string error;
    ASSERT_TRUE(PrepareWorkingDirectory(work, &error));
    // A long line has to arrive whole, neither cut nor wrapped.
    const std::string longLine(259, 'x');
    const std::vector<std::string> lines = {"Loading file : a.png...", "Reading file : a.png...", longLine,
                                            "Result : OK "};
    const std::string expected = "Loading file : a.png...\r\nReading file : a.png...\r\n" + longLine +
                                 "\r\nResult : OK \r\n";
    // The second round shows that an existing report is replaced: appending would double the text.
    for (int time = 0; time < 2; ++time) {
        ASSERT_EQ(WriteReadReport(work, lines), 1);
        std::ifstream in(work + "/lgrread.txt", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), expected);
        EXPECT_EQ(Mode(work + "/lgrread.txt"), 0600u);
    }
    EXPECT_NE(WriteReadReport(dir + "/missing", lines), 1);
}

} // namespace
} // namespace dw
