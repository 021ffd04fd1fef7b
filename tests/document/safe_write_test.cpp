/*
 * Writes documents into a directory through WriteDocumentFile and checks both the result and what
 * the directory tree looks like afterwards. The target lies inside a larger temporary root, and
 * listing that root shows files left behind or created outside the target. Success is 1 and
 * refusal -5, with the reason as an errno value for callers who pass a pointer. The fourth
 * argument decides whether an existing entry may be replaced.
 */
#include "document/safe_write.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace dw {
namespace {

namespace fs = std::filesystem;

/* A fresh root with a target directory inside; removed afterwards. */
class SafeWrite : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X in place with a unique ending, so it needs a string it can
        // modify, and the path is taken only afterwards.
        std::string pattern = (fs::temp_directory_path() / "dwsafeXXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        target = root / "target";
        fs::create_directory(target);
    }
    void TearDown() override { fs::remove_all(root); }

    /* Every path under root, links not followed. */
    std::set<std::string> Tree() const {
        std::set<std::string> names;
        for (const auto &e : fs::recursive_directory_iterator(root))
            names.insert(fs::relative(e.path(), root).string());
        return names;
    }
    // A file that cannot be opened reads as an empty string.
    static std::string Read(const fs::path &p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void Write(const fs::path &p, const std::string &text) { std::ofstream(p, std::ios::binary) << text; }

    fs::path root, target;
    // The zero byte, 0xFF and line feed would expose a write that stops at a zero or translates
    // text.
    const std::vector<uint8_t> bytes = {'d', 'o', 'c', 0, 0xFF, '\n'};
};

TEST_F(SafeWrite, WritesThePlainNameWithModeSixHundred) {
    // Starts at -1 to show that success sets the error to 0 and does not just leave it alone.
    int error = -1;
    ASSERT_EQ(WriteDocumentFile(target.string(), "doc.bin", bytes, false, &error), 1);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(Read(target / "doc.bin"), std::string(bytes.begin(), bytes.end()));
    struct stat st {};
    // lstat looks at the entry itself; stat would follow a link and report the file behind it.
    ASSERT_EQ(lstat((target / "doc.bin").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(Tree(), (std::set<std::string>{"target", "target/doc.bin"})); /* no temporary left */

    // An empty document still makes a file, and the error pointer may be left out.
    ASSERT_EQ(WriteDocumentFile(target.string(), "empty", {}, false), 1);
    EXPECT_EQ(fs::file_size(target / "empty"), 0u);
}

TEST_F(SafeWrite, RefusedNamesWriteNothingAnywhere) {
    // The directory exists so that sub/inner is refused for its separator and not for want of a
    // place to go.
    fs::create_directory(target / "sub");
    const std::set<std::string> before = Tree();
    const std::string absolute = (root / "dwabs").string(); /* a name that is a whole path */
    const std::string names[] = {"../escape", "..",     ".",         absolute, "sub/inner",
                                 "a\\b",      "C:evil", "bad\nname", "bell\a", std::string(65, 'x'),
                                 ""};
    // Replacing is allowed here, so the refusals come from the names alone. They hold path
    // separators of either kind, a drive prefix, control characters, 65 characters or none.
    for (const std::string &name : names) {
        int error = 0;
        EXPECT_EQ(WriteDocumentFile(target.string(), name, bytes, true, &error), -5) << name;
        EXPECT_EQ(error, EINVAL) << name;
    }
    EXPECT_EQ(Tree(), before);
    EXPECT_FALSE(fs::exists(absolute));
}

TEST_F(SafeWrite, ALinkInTheTargetIsReplacedNotFollowed) {
    Write(root / "outside.txt", "keep");
    // A relative link is resolved from the directory it lies in, so this one leads to
    // root/outside.txt.
    fs::create_symlink("../outside.txt", target / "doc.txt");
    // Points at nothing yet: a write that followed it would create the file outside the target.
    fs::create_symlink("../created-outside", target / "dangling");

    // Without leave to replace, a link counts as an existing entry, even one whose target does not
    // exist.
    EXPECT_EQ(WriteDocumentFile(target.string(), "doc.txt", bytes, false), -5); /* kept: it exists */
    EXPECT_TRUE(fs::is_symlink(target / "doc.txt"));
    EXPECT_EQ(WriteDocumentFile(target.string(), "dangling", bytes, false), -5);

    ASSERT_EQ(WriteDocumentFile(target.string(), "doc.txt", bytes, true), 1);
    ASSERT_EQ(WriteDocumentFile(target.string(), "dangling", bytes, true), 1);
    // The file behind the link keeps its text and the dangling link's target is not created, while
    // both names in the target directory now hold the document.
    EXPECT_EQ(Read(root / "outside.txt"), "keep");
    EXPECT_FALSE(fs::exists(root / "created-outside"));
    EXPECT_FALSE(fs::is_symlink(target / "doc.txt"));
    EXPECT_EQ(Read(target / "doc.txt"), std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(Tree(), (std::set<std::string>{"outside.txt", "target", "target/doc.txt", "target/dangling"}));
}

TEST_F(SafeWrite, ExistingFilesAndMissingDirectories) {
    Write(target / "doc.txt", "old");
    EXPECT_EQ(WriteDocumentFile(target.string(), "doc.txt", bytes, false), -5);
    EXPECT_EQ(Read(target / "doc.txt"), "old");
    ASSERT_EQ(WriteDocumentFile(target.string(), "doc.txt", bytes, true), 1);
    EXPECT_EQ(Read(target / "doc.txt"), std::string(bytes.begin(), bytes.end()));

    fs::create_directory(target / "dir");
    EXPECT_EQ(WriteDocumentFile(target.string(), "dir", bytes, true), -5); /* a directory is not replaced */
    int error = 0;
    // The directory is not created on the caller's behalf; the final listing confirms it.
    EXPECT_EQ(WriteDocumentFile((root / "missing").string(), "doc.txt", bytes, true, &error), -5);
    EXPECT_EQ(error, ENOENT);
    EXPECT_EQ(Tree(), (std::set<std::string>{"target", "target/doc.txt", "target/dir"}));
}

TEST_F(SafeWrite, AReadOnlyDirectoryRefusesCreation) {
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_exec);
    // A privileged user can write in spite of the mode, and the refusal could not be observed.
    if (access(target.c_str(), W_OK) == 0) GTEST_SKIP() << "running with privileges that ignore modes";
    EXPECT_EQ(WriteDocumentFile(target.string(), "doc.txt", bytes, true), -5);
    fs::permissions(target, fs::perms::owner_all);
    EXPECT_EQ(Tree(), (std::set<std::string>{"target"}));
}

} // namespace
} // namespace dw
