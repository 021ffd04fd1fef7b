/* The missing parts said: every number while there are a few dozen, runs of numbers past
 * that, and past a few dozen runs the first of them and how many more, in a line whose
 * length does not grow with the count. */
#include "readroad/missing_parts.h"

#include <gtest/gtest.h>

namespace dw {
namespace {

std::vector<uint16_t> Range(uint32_t from, uint32_t to, uint32_t step = 1) {
    std::vector<uint16_t> numbers;
    for (uint32_t n = from; n <= to; n += step) numbers.push_back(uint16_t(n));
    return numbers;
}

TEST(MissingParts, AFewAreListedAndManyAreSummarised) {
    std::vector<uint16_t> listed = Range(1, 72, 2); /* 36 numbers, the most listed one by one */
    std::vector<uint16_t> runs = Range(2, 9);
    runs.push_back(12);
    for (uint16_t n : Range(20, 65535)) runs.push_back(n);
    const struct {
        const char *name;
        std::vector<uint16_t> missing;
        uint32_t count;
        std::string text;
    } cases[] = {
        {"one", {2}, 3, "2 of 3"},
        {"two", {1, 3}, 3, "1, 3 of 3"},
        {"the most listed", listed, 80,
         "1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31, 33, 35, 37, 39, 41, 43, 45, 47, 49, 51, 53, 55, "
         "57, 59, 61, 63, 65, 67, 69, 71 of 80"},
        {"all but the first", Range(2, 65535), 65535, "2\u201365,535 of 65,535"},
        {"runs and a single one", runs, 65535, "2\u20139, 12, 20\u201365,535 of 65,535"},
        {"one past the most listed", Range(1, 74, 2), 80,
         "1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31, 33, 35, 37, 39, 41, 43, 45, 47, 49, 51, 53, 55, "
         "57, 59, 61, 63, 65, 67, 69, 71 and 1 more of 80"},
    };
    for (const auto &c : cases) EXPECT_EQ(MissingPartsText(c.missing, c.count), c.text) << c.name;
}

TEST(MissingParts, EveryOtherPartOfTheLargestCountStaysShort) {
    const std::string text = MissingPartsText(Range(1, 65535, 2), 65535);
    EXPECT_LT(text.size(), 400u) << text;
    EXPECT_NE(text.find("and 32,732 more of 65,535"), std::string::npos) << text;
    EXPECT_EQ(text.rfind("1, 3, 5, ", 0), 0u) << text;
}

} // namespace
} // namespace dw
