// Temporary files and small generated pictures for the imaging tests.
#ifndef DW_TESTS_IMAGING_FIXTURE_H
#define DW_TESTS_IMAGING_FIXTURE_H

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imaging/page_image.h"

namespace dw::test {

// A fresh directory per test, removed afterwards.
class ImagingTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string Path(const std::string &name) const { return dir_ + "/" + name; }
    static std::vector<uint8_t> ReadAll(const std::string &path);
    static void WriteAll(const std::string &path, const std::vector<uint8_t> &bytes);

private:
    std::string dir_;
};

// Pixel (x, y) of a 1-bit or 8-bit page as a grey value: 0 black, 255 white.
int GreyAt(const PageImage &page, int x, int y);

// A 1-bit bitmap with a seeded pseudo-random pattern and a few fill bytes per row.
struct OwnedMono {
    std::vector<uint8_t> bits;
    MonoBitmap bitmap{};
};
OwnedMono RandomMono(int32_t width, int32_t height, uint32_t seed);

} // namespace dw::test

#endif
