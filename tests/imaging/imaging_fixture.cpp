/*
 * Gives each test a temporary directory that lasts from SetUp to TearDown, with helpers to read
 * and write whole files, and makes repeatable random bitmaps.
 */
#include "imaging_fixture.h"

#include "tests/support/random_bytes.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace dw::test {

void ImagingTest::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dw-imaging-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
}

void ImagingTest::TearDown() { std::filesystem::remove_all(dir_); }

std::vector<uint8_t> ImagingTest::ReadAll(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void ImagingTest::WriteAll(const std::string &path, const std::vector<uint8_t> &bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

OwnedMono RandomMono(int32_t width, int32_t height, uint32_t seed) {
    OwnedMono mono;
    // Two spare bytes per row catch code that assumes tight rows: 9 pixels take 2 + 2 = 4 bytes.
    const int32_t bytesPerLine = (width + 7) / 8 + 2;
    mono.bits = RandomBytes(size_t(bytesPerLine) * size_t(height), seed);
    // The bitmap points into bits, so the two must stay together.
    mono.bitmap = {0, width, height, bytesPerLine, 1, 1, mono.bits.data()};
    return mono;
}

} // namespace dw::test
