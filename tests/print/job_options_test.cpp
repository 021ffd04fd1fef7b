/*
 * Checks the fixed options a symbol job is sent with, and which option names a user may not set.
 * The two lists are tied together: each option the job pins must also be reserved. Names are
 * matched whole and without regard to case.
 */
#include "print/job_options.h"

#include <gtest/gtest.h>

#include <map>

namespace dw {
namespace {

TEST(JobOptions, PinPaperResolutionColourAndIdentityLayout) {
    const struct {
        Paper paper;
        uint16_t dpiX, dpiY;
        const char *media, *pageSize, *resolution;
    } cases[] = {
        {Paper::A4, 600, 600, "iso_a4_210x297mm", "A4", "600dpi"},
        {Paper::Letter, 600, 1200, "na_letter_8.5x11in", "Letter", "600x1200dpi"},
    };
    for (const auto &c : cases) {
        std::map<std::string, std::string> options;
        for (const JobOption &o : SymbolJobOptions(c.paper, c.dpiX, c.dpiY, 3)) {
            // The map would silently drop a repeated name, so the result of emplace is what shows
            // a duplicate.
            EXPECT_TRUE(options.emplace(o.first, o.second).second) << o.first << " twice";
            /* each pinned option is one no one else may set */
            EXPECT_NE(ReservedOptionReason(o.first), nullptr) << o.first;
        }
        const std::map<std::string, std::string> expected = {
            {"media", c.media},           {"PageSize", c.pageSize},           {"printer-resolution", c.resolution},
            {"Resolution", c.resolution}, {"print-color-mode", "monochrome"}, {"copies", "3"},
            {"number-up", "1"},           {"fit-to-page", "false"},           {"scaling", "100"},
            {"print-scaling", "none"},    {"orientation-requested", "3"},     {"mirror", "false"}};
        // Comparing whole maps makes an extra option fail just as a missing one does.
        EXPECT_EQ(options, expected);
    }
}

TEST(JobOptions, OthersPassWhateverTheirCase) {
    for (const char *name : {"NUMBER-UP", "Landscape", "fitplot", "Mirror", "page-border", "pagesize"})
        EXPECT_NE(ReservedOptionReason(name), nullptr) << name;
    // "number" is only the start of number-up, so a prefix match would wrongly reserve it.
    for (const char *name : {"sides", "media-source", "InputSlot", "job-priority", "output-bin", "number"})
        EXPECT_EQ(ReservedOptionReason(name), nullptr) << name;
}

} // namespace
} // namespace dw
