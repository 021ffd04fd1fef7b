#include "readroad/file_filter.h"
#include "readroad/string_table.h"

#include <gtest/gtest.h>

namespace dw {
namespace {

TEST(FileFilter, TheOpenDialogsFourFilters) {
    const auto filters = SplitFilterText(StringText(kStrOpenFilter));
    ASSERT_EQ(filters.size(), 4u);
    EXPECT_EQ(filters[0].name, "All Files (*.*)");
    EXPECT_EQ(filters[0].pattern, "*.*");
    EXPECT_EQ(filters[1].name, "BMP Files(*.bmp)");
    EXPECT_EQ(filters[3].pattern, "*.tif");
    EXPECT_EQ(SplitFilterText(StringText(kStrSaveFilter)).size(), 1u);
}

TEST(FileFilter, AShiftJisTrailByteIsNoSeparator) {
    /* 0x83 0x7C is one double-byte character; 0x7C alone is the separator */
    const std::string text = "\x83\x7C"
                             "A|*.a|B\xE0|x|";
    const auto filters = SplitFilterText(text);
    ASSERT_EQ(filters.size(), 1u);
    EXPECT_EQ(filters[0].name, "\x83\x7C"
                               "A");
    EXPECT_EQ(filters[0].pattern, "*.a");
    /* a lead byte takes the "|" behind it, so "B\xE0|x" is one name without a pattern */
}

} // namespace
} // namespace dw
