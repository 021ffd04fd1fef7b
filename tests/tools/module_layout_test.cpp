/* Where an installed command finds its modules: in lib/dotweave beside its own bin folder.
 * A copy of the command laid out so, with that folder empty, reads PNM pages as before,
 * while what needs a module fails the way a failed read, write or print fails and names
 * the module file it looked for; with the modules there it does all of it again. */
#include "tests/tools/tool_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

class ModuleLayout : public dw::test::ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        fs::create_directories(dir + "/prefix/bin");
        fs::create_directories(modules());
        fs::copy_file(Tool(), dir + "/prefix/bin/dotweave");
        Write("doc.txt", {'m', 'o', 'd', 'u', 'l', 'e', 's', '\n'});
        ASSERT_EQ(Run(Tool() + " encode doc.txt -o symbol.png"), 0);
        ASSERT_EQ(Run("gm convert symbol.png -bordercolor white -border 40 page.png"), 0);
        ASSERT_EQ(Run("gm convert page.png page.bmp && gm convert page.png page.pgm && mkdir out"), 0);
    }
    std::string modules() const { return dir + "/prefix/lib/dotweave"; }
    std::string Installed() const { return dir + "/prefix/bin/dotweave"; }
    std::string Log() { return Text("stderr"); }
};

struct Use {
    const char *what;
    const char *arguments;
    const char *module;
    const char *message;
    const char *failingArguments; /* the same failure without a missing module, for its exit code */
};

const Use kUses[] = {
    {"other image formats", "decode page.bmp -o out --overwrite", "dotweave-magick.so",
     "cannot read BMP images: ", "decode doc.txt -o out --overwrite"},
    {"saved images", "encode doc.txt -o again.png", "dotweave-magick.so",
     "cannot encode again.png: ", "encode doc.txt -o missing/again.png"},
    {"the debug image", "decode page.pgm -o out --overwrite --debug-image debug.png", "dotweave-magick.so",
     "cannot write the debug image: ", "decode page.pgm -o out --overwrite --debug-image missing/debug.png"},
    {"printing", "print doc.txt --timeout 1", "dotweave-cups.so",
     "cannot print: ", "print doc.txt --timeout 1 --printer dotweave-no-such-printer"},
};

TEST_F(ModuleLayout, WithoutTheModulesWhatNeedsThemFailsNamingTheFile) {
    EXPECT_EQ(Run(Installed() + " decode page.pgm -o out"), 0) << Log();
    EXPECT_EQ(Read("out/doc.txt"), Read("doc.txt"));
    for (const Use &use : kUses) {
        ASSERT_EQ(Run("rm -f stderr"), 0);
        const int failed = Run(Tool() + " " + use.failingArguments + " </dev/null");
        ASSERT_NE(failed, 0) << use.what;
        const int code = Run(Installed() + " " + use.arguments + " </dev/null");
        EXPECT_EQ(code, failed) << use.what << ": " << Log();
        EXPECT_NE(Log().find(use.message + modules() + "/" + use.module), std::string::npos)
            << use.what << ": " << Log();
    }
}

TEST_F(ModuleLayout, WithTheModulesBesideItTheCopyReadsAndWritesEverything) {
    for (const char *module : {"dotweave-magick.so", "dotweave-pdf.so"})
        fs::copy_file(fs::path(DOTWEAVE_MODULE_DIR) / module, fs::path(modules()) / module);
    ASSERT_EQ(Run(Installed() + " decode page.bmp -o out"), 0) << Log();
    EXPECT_EQ(Read("out/doc.txt"), Read("doc.txt"));
    ASSERT_EQ(Run(Installed() + " encode doc.txt -o again.png"), 0) << Log();
    EXPECT_EQ(Read("again.png"), Read("symbol.png"));
}

} // namespace
