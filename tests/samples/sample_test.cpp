/* Reads every sample page through the reader library, as a user's scan would be read:
 * each set has a least number of pages read back byte for byte, and no page may ever
 * give back other bytes than its own with success. */
#include "dotweave/reader.h"
#include "imaging/page_image.h"
#include "support/page_request.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct SetExpectation {
    const char *set;
    int minPasses; /* of the set's pages; -1: every page */
};

/* Harsh scans and whole negative pages are beyond the reader today: they must fail
 * cleanly. The false-positive pages hold no symbol: nothing may be read from them. */
const SetExpectation kSets[] = {{"clean", -1}, {"scanned", -1}, {"damaged", -1},
                                {"harsh", 0},  {"negative", 0}, {"false-positive", 0}};

std::vector<std::string> Pages(const std::string &dir) {
    std::vector<std::string> names;
    if (DIR *d = opendir(dir.c_str())) {
        while (dirent *e = readdir(d)) {
            const std::string name = e->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0)
                names.push_back(name.substr(0, name.size() - 4));
        }
        closedir(d);
    }
    return names;
}

std::vector<uint8_t> ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class Samples : public testing::TestWithParam<SetExpectation> {};

TEST_P(Samples, ReadBackAsExpected) {
    const SetExpectation &expectation = GetParam();
    const std::string dir = std::string(SAMPLE_DIR) + "/" + expectation.set;
    const std::vector<std::string> pages = Pages(dir);
    ASSERT_FALSE(pages.empty()) << dir;
    int passes = 0, misreads = 0;
    for (const std::string &name : pages) {
        dw::PageImage page;
        std::string error;
        ASSERT_TRUE(dw::LoadPageImage(dir + "/" + name + ".png", &page, &error)) << error;
        std::vector<uint8_t> output(DW_MAX_PAYLOAD);
        ReadParams request = dw::RequestForPage(page, output.data(), uint32_t(output.size()));
        const int32_t result = ReadDotweave(&request);
        const std::vector<uint8_t> expected = ReadFile(dir + "/" + name + ".bin");
        output.resize(request.outputLength);
        const bool right = result == DW_OK && !expected.empty() && output == expected;
        if (result == DW_OK && !right) ++misreads;
        passes += right;
        std::printf("  %s/%s: result %d%s\n", expectation.set, name.c_str(), result, right ? ", read back" : "");
    }
    EXPECT_EQ(misreads, 0) << "a page gave back wrong bytes as a success";
    if (expectation.minPasses < 0)
        EXPECT_EQ(passes, int(pages.size()));
    else
        EXPECT_GE(passes, expectation.minPasses);
}

INSTANTIATE_TEST_SUITE_P(Sets, Samples, testing::ValuesIn(kSets),
                         [](const testing::TestParamInfo<SetExpectation> &i) {
                             std::string name = i.param.set;
                             for (char &c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

} // namespace
