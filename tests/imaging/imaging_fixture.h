/* Temporary files and small generated pictures for the imaging tests. */
#ifndef DW_TESTS_IMAGING_FIXTURE_H
#define DW_TESTS_IMAGING_FIXTURE_H

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imaging/page_image.h"
#include "tests/support/grey_at.h"

namespace dw::test {

/* A fresh directory per test, removed afterwards. */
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

/* A 1-bit bitmap with a seeded pseudo-random pattern and a few fill bytes per row. */
struct OwnedMono {
    std::vector<uint8_t> bits;
    MonoBitmap bitmap{};
};
OwnedMono RandomMono(int32_t width, int32_t height, uint32_t seed);

} // namespace dw::test

#endif
