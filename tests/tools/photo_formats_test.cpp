/* Phones save photos as JPEG, HEIC or HEIF, and messengers pass them on as WebP or AVIF:
 * `decode` reads a photo of a backup in each, with no options, as a user gives it. */
#include "tests/tools/tool_fixture.h"

#include "tests/support/random_bytes.h"

namespace dw::test {
namespace {

class PhotoFormats : public ToolFixture {};

TEST_F(PhotoFormats, APhotoReadsInEveryFormatPhonesSave) {
    const std::vector<uint8_t> document = RandomBytes(3000, 21);
    Write("notes.bin", document);
    ASSERT_EQ(Run(Tool() + " encode notes.bin -o notes.png --no-compress"), 0) << Text("stderr");
    ASSERT_EQ(Run(std::string(DWPHOTO_TOOL) + " notes.png photo.jpg --cell 4 --tilt 3 -S 5 --png photo.png"), 0)
        << Text("stderr");
    /* heif-enc comes with libheif-examples, which scripts/setup.sh installs */
    const struct {
        const char *file, *make;
    } cases[] = {
        {"photo.jpg", "true"},
        {"photo.heic", "heif-enc -q 85 photo.png -o photo.heic"},
        {"photo.avif", "heif-enc --avif -q 85 photo.png -o photo.avif"},
        {"photo.webp", "gm convert photo.png -quality 85 photo.webp"},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(Run(std::string(c.make) + " > /dev/null"), 0) << c.make << Text("stderr");
        ASSERT_EQ(Run(Tool() + " decode " + c.file + " -o restored.bin --overwrite"), 0) << c.file << Text("stderr");
        EXPECT_EQ(Read("restored.bin"), document) << c.file;
        ASSERT_EQ(Run("rm restored.bin"), 0);
    }
}

} // namespace
} // namespace dw::test
