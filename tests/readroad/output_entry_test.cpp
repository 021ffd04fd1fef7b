/*
 * Checks what is shown and decided about an output file before it is saved or opened: the label
 * with its size, whether the file counts as executable, and the message texts with their argument
 * filled in. The executable check needs real files, since permission bits and leading bytes count
 * as well as the name. The label and message tests touch no files and also pass names that contain
 * percent signs, which must come through unchanged.
 */
#include "readroad/output_entry.h"
#include "tests/support/temp_dir.h"
#include "readroad/string_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

namespace dw {
namespace {

// The number before the point is whole units of 1024 bytes and the one behind it the bytes left
// over, not a decimal fraction: 1536 = 1 * 1024 + 512 gives 1.512, and 1023 gives 0.1023.
TEST(OutputEntry, LabelCountsBytesBehindThePoint) {
    EXPECT_EQ(EntryLabel("notes.txt", 1536), "File: notes.txt\nSize: 1.512");
    EXPECT_EQ(EntryLabel("empty.dat", 0), "File: empty.dat\nSize: 0.0");
    EXPECT_EQ(EntryLabel("big.bin", 327680), "File: big.bin\nSize: 320.0");
    EXPECT_EQ(EntryLabel("100%s.txt", 1023), "File: 100%s.txt\nSize: 0.1023");
}

TEST(OutputEntry, ExecutablesByNameBitAndContent) {
    const std::string dir = dw::test::MakeTempDir("dotweave-exec");
    const auto make = [&](const char *name, const char *content, mode_t mode) {
        const std::string path = dir + "/" + name;
        // The temporary stream closes at the end of this statement, so the content is on file
        // before the mode is set.
        std::ofstream(path) << content;
        chmod(path.c_str(), mode);
        return path;
    };
    // Mode 0600 has no execute bit, so those rows must be recognised by name or content alone.
    const struct {
        const char *name, *content;
        mode_t mode;
        bool executable;
    } cases[] = {
        {"SETUP.EXE", "MZ", 0600, true},
        {"run.bat", "", 0600, true},
        {"x.Com", "", 0600, true},
        {"old.pif", "", 0600, true},
        {"app.desktop", "", 0600, true},
        {"go.sh", "", 0600, true},
        {"Tool.AppImage", "", 0600, true},
        {"script", "#!/bin/sh\n", 0600, true},
        {"prog",
         "\x7f"
         "ELF",
         0600, true},
        {"marked.txt", "text", 0700, true},
        {"notes.txt", "text", 0600, false},
        {"a.b", "", 0600, false},
        {"photo.png", "\x89PNG", 0644, false},
    };
    for (const auto &c : cases) EXPECT_EQ(IsExecutableName(make(c.name, c.content, c.mode)), c.executable) << c.name;
    std::system(("rm -rf '" + dir + "'").c_str());
}

TEST(StringTable, MessagesFillTheirArgument) {
    EXPECT_EQ(FormatString(kStrCannotSave, "/media/x/notes.txt"),
              "Cannot save file /media/x/notes.txt.\n\nPlease check selected disk and directory.");
    EXPECT_EQ(FormatString(kStrLoadingFile, "a%d.bmp"), "Loading file : a%d.bmp...");
    // This text has no place for an argument, so the one given is dropped.
    EXPECT_EQ(FormatString(kStrWrongPassword, "ignored"), "Wrong password.\n\nTry again.");
}

} // namespace
} // namespace dw
