/* A build that leaves out printing, GraphicsMagick or poppler: asking for what needs it
 * fails as a missing module does, with a message that names the build option, and leaves
 * nothing behind. */
#include "tests/tools/tool_fixture.h"
#include "tools/exit_codes.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <ostream>
#include <vector>

namespace dw::test {
namespace {

// One command that must fail in a build without a given part, with the exit code and the message
// expected of it.
struct LeftOut {
    const char *what;
    const char *arguments;
    int exitCode;
    const char *message;
    const char *leftBehind; /* a file that must not exist afterwards, or "" */
};

// Only the cases of the parts left out are compiled in. The message is searched for within stderr,
// so an entry may omit what the tool prints before it.
const LeftOut kLeftOut[] = {
#ifdef DOTWEAVE_WITHOUT_PRINT
    {"printing", "print doc.txt", cli::kExitIo,
     "dotweave print: cannot print: this dotweave was built without printing through CUPS (DOTWEAVE_PRINT=OFF)\n",
     ""},
#endif
#ifdef DOTWEAVE_WITHOUT_MAGICK
    {"a saved image", "encode doc.txt -o symbol.png", cli::kExitIo,
     "cannot encode symbol.png: this dotweave was built without image files through GraphicsMagick "
     "(DOTWEAVE_MAGICK=OFF)\n",
     "symbol.png"},
    {"a BMP page", "decode page.bmp -o out", cli::kExitIo,
     "cannot read BMP images: this dotweave was built without image files through GraphicsMagick "
     "(DOTWEAVE_MAGICK=OFF)\n",
     "out/doc.txt"},
#endif
#ifdef DOTWEAVE_WITHOUT_PDF
    {"a PDF page", "decode page.pdf -o out", cli::kExitIo,
     "cannot read PDF files: this dotweave was built without PDF pages through poppler (DOTWEAVE_PDF=OFF)\n",
     "out/doc.txt"},
#endif
};

// gtest finds this by the argument's namespace and prints the case's name in place of the bytes of
// the struct.
void PrintTo(const LeftOut &c, std::ostream *out) { *out << c.what; }

/* A white 8 × 8 BMP, 24 bits a pixel: a format only GraphicsMagick reads. */
std::vector<uint8_t> WhiteBmp() {
    // 192 bytes of pixels and 246 in all. A row takes 8 × 3 = 24 bytes, already a multiple of
    // four, so the rows need no padding.
    const uint32_t pixels = 8 * 8 * 3, size = 54 + pixels;
    std::vector<uint8_t> bmp = {'B',
                                'M',
                                uint8_t(size),
                                uint8_t(size >> 8),
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                54,
                                0,
                                0,
                                0,
                                40,
                                0,
                                0,
                                0,
                                8,
                                0,
                                0,
                                0,
                                8,
                                0,
                                0,
                                0,
                                1,
                                0,
                                24,
                                0};
    // The order matters: the rest of the 54-byte header is filled with zeros first, then the
    // pixels with 0xFF. One resize with 0xFF would spoil the header fields not listed above.
    bmp.resize(54, 0);
    bmp.resize(size, 0xFF);
    return bmp;
}

// Gives each case a folder with its own text, BMP and PDF input, whichever of them its command
// uses.
class LeftOutPart : public ToolFixture, public testing::WithParamInterface<LeftOut> {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        Write("doc.txt", {'l', 'e', 'f', 't', ' ', 'o', 'u', 't', '\n'});
        Write("page.bmp", WhiteBmp());
        std::filesystem::create_directories(dir + "/out");
        // Stays empty unless the tested command leaves a temporary file in it.
        std::filesystem::create_directories(dir + "/tmp");
        // The tool makes the PDF itself, so writing PDF must work even in a build that cannot read
        // it.
        ASSERT_EQ(Run(Tool() + " encode doc.txt -o page.pdf"), 0) << Text("stderr");
        // Removes the output of this encode, so that the message checked later cannot come from
        // it.
        ASSERT_EQ(Run("rm stderr"), 0);
    }
};

TEST_P(LeftOutPart, FailsNamingTheBuildOption) {
    const LeftOut &c = GetParam();
    // TMPDIR sends temporary files to the folder checked below, and /dev/null ends standard input
    // at once, so a command that reads it cannot hang.
    EXPECT_EQ(Run("env TMPDIR=" + dir + "/tmp " + Tool() + " " + c.arguments + " </dev/null"), c.exitCode) << c.what;
    const std::string said = Text("stderr");
    EXPECT_NE(said.find(c.message), std::string::npos) << c.what << ": " << said;
    // An empty string means that the case has no output file to look for, as with printing.
    if (*c.leftBehind) {
        EXPECT_FALSE(Exists(c.leftBehind)) << c.what;
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir + "/tmp")) << c.what;
}

/* The case's name: its `what` in letters and underscores. */
std::string CaseName(const testing::TestParamInfo<LeftOut> &info) {
    std::string name = info.param.what;
    // gtest allows only letters, digits and underscores here: "a BMP page" becomes "a_BMP_page".
    // Names must also differ, so each `what` has to be unique. The cast keeps a negative char out
    // of isalnum, where it would be undefined.
    for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

// Each table entry becomes a test of its own, such as
// Options/LeftOutPart.FailsNamingTheBuildOption/a_BMP_page.
INSTANTIATE_TEST_SUITE_P(Options, LeftOutPart, testing::ValuesIn(kLeftOut), CaseName);

} // namespace
} // namespace dw::test
