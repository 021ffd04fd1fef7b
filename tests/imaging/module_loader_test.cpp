/* The modules behind GraphicsMagick and poppler: a missing one makes the reads and writes
 * that need it fail with a message naming the module file, never a crash, while the
 * formats read without it go on loading; pages loaded from many threads at once share one
 * loaded module. */
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "imaging/module_loader.h"
#include "imaging/page_image.h"
#include "imaging_fixture.h"

namespace dw {
namespace {

// Loads and saves go through LoadPageImage and SavePageImage while SetModuleDirectoryForTests
// points the loader at the real module folder or at an empty one, and the error text shows which
// module file was asked for. SetUp writes its files while the real folder is still in use, so a
// later failure comes from the module and not from the file. The directory set by one test
// outlasts it, so TearDown sets it back.
class ModuleLoaderTest : public test::ImagingTest {
protected:
    void SetUp() override {
        ImagingTest::SetUp();
        empty_ = Path("empty");
        std::filesystem::create_directory(empty_);
        PageImage page = BlankPage(40, 24, 8);
        // The values run from 0 to 39 * 6 = 234, so they fit a byte and no two columns are alike:
        // shifted or mirrored pixels would compare unequal.
        for (int32_t x = 0; x < page.width; ++x)
            page.pixels[size_t(x)] = uint8_t(x * 6); /* a ramp in the first row */
        page_ = page;
        std::string error;
        // These saves must come before a test switches the directory, since writing the PNG needs
        // the magick module.
        for (const char *name : {"page.bmp", "page.png", "page.pgm"})
            ASSERT_TRUE(SavePageImage(Path(name), page_, &error)) << error;
    }
    void TearDown() override {
        // googletest runs TearDown after a failed ASSERT too, so the next test in the process does
        // not start with the empty folder.
        SetModuleDirectoryForTests("");
        ImagingTest::TearDown();
    }

    std::string empty_;
    PageImage page_;
};

TEST_F(ModuleLoaderTest, TheFixedDirectoryIsTheBuildTreesModuleFolder) {
    EXPECT_TRUE(std::filesystem::exists(ModuleDirectory() + "/dotweave-magick.so")) << ModuleDirectory();
    EXPECT_TRUE(std::filesystem::exists(ModuleDirectory() + "/dotweave-pdf.so")) << ModuleDirectory();
}

struct MissingCase {
    const char *file;
    const char *message; /* what the error says could not be done */
    const char *module;
};

// googletest finds this by argument type and names the case by its file instead of dumping the
// struct's bytes.
void PrintTo(const MissingCase &c, std::ostream *os) { *os << c.file; }

// WithParamInterface adds only the parameter; TestWithParam would bring in a second testing::Test
// base.
class MissingModuleTest : public ModuleLoaderTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingModuleTest, ReadingFailsAsAFailedDecodeNamingTheModule) {
    const MissingCase &c = GetParam();
    if (std::string(c.file) == "page.pdf") /* any bytes will do: the module is asked before poppler looks */
        WriteAll(Path(c.file), {'%', 'P', 'D', 'F', '-', '1', '.', '4', '\n'});
    SetModuleDirectoryForTests(empty_);
    PageImage page;
    std::string error;
    LoadFailure failure = LoadFailure::kNone;
    EXPECT_FALSE(LoadPageImage(Path(c.file), &page, &error, &failure));
    // The file itself can be read, so this is not the kUnreadable of a missing file.
    EXPECT_EQ(failure, LoadFailure::kNotImage);
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_NE(error.find(empty_ + "/" + c.module), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Formats, MissingModuleTest,
                         ::testing::Values(MissingCase{"page.bmp", "cannot read BMP images: ", "dotweave-magick.so"},
                                           MissingCase{"page.pdf", "cannot read PDF files: ", "dotweave-pdf.so"}));

TEST_F(ModuleLoaderTest, SavingFailsNamingTheModule) {
    SetModuleDirectoryForTests(empty_);
    std::string error;
    EXPECT_FALSE(SavePageImage(Path("again.png"), page_, &error));
    EXPECT_NE(error.find("cannot encode " + Path("again.png") + ": " + empty_ + "/dotweave-magick.so"),
              std::string::npos)
        << error;
    // A failed save leaves no empty or partial file behind.
    EXPECT_FALSE(std::filesystem::exists(Path("again.png")));
}

TEST_F(ModuleLoaderTest, TheFormatsOwnDecodersNeedNoModule) {
    SetModuleDirectoryForTests(empty_);
    for (const char *name : {"page.png", "page.pgm"}) {
        PageImage page;
        std::string error;
        ASSERT_TRUE(LoadPageImage(Path(name), &page, &error)) << name << ": " << error;
        EXPECT_EQ(page.pixels, page_.pixels) << name;
    }
}

TEST_F(ModuleLoaderTest, TheModuleComesBackWithItsDirectory) {
    SetModuleDirectoryForTests(empty_);
    PageImage page;
    std::string error;
    // This failure comes first so that the load below also shows it is not remembered once the
    // directory changes.
    ASSERT_FALSE(LoadPageImage(Path("page.bmp"), &page, &error));
    SetModuleDirectoryForTests("");
    ASSERT_TRUE(LoadPageImage(Path("page.bmp"), &page, &error)) << error;
    EXPECT_EQ(page.pixels, page_.pixels);
}

TEST_F(ModuleLoaderTest, AModuleWithoutTheEntryIsRefused) {
    /* a real shared object, but not a module of ours */
    std::filesystem::copy_file(ModuleDirectory() + "/dotweave-pdf.so", empty_ + "/dotweave-magick.so");
    SetModuleDirectoryForTests(empty_);
    PageImage page;
    std::string error;
    EXPECT_FALSE(LoadPageImage(Path("page.bmp"), &page, &error));
    // The copy is found under the right name, so the error must name the entry and not just a
    // missing file.
    EXPECT_NE(error.find("dotweave_magick_module"), std::string::npos) << error;
}

TEST_F(ModuleLoaderTest, PagesLoadedInParallelShareOneModule) {
    constexpr int kThreads = 8;
    std::vector<PageImage> pages(kThreads);
    std::vector<std::string> errors(kThreads);
    // Chars, not bools: vector<bool> packs its elements into shared bytes, and threads writing
    // neighbouring ones would race.
    std::vector<char> loaded(kThreads, 0);
    std::vector<std::thread> threads;
    // The vectors have their full size already, so each thread writes its own slots without a lock
    // and nothing moves.
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back(
            [&, i] { loaded[size_t(i)] = LoadPageImage(Path("page.bmp"), &pages[size_t(i)], &errors[size_t(i)]); });
    for (std::thread &t : threads) t.join();
    for (int i = 0; i < kThreads; ++i) {
        ASSERT_TRUE(loaded[size_t(i)]) << errors[size_t(i)];
        EXPECT_EQ(pages[size_t(i)].pixels, page_.pixels);
    }
}

} // namespace
} // namespace dw
