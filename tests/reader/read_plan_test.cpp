/* The order of the read strategy's steps as the page look chooses it. */
#include "reader/read_strategy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Turns the planned steps into their names, so that a failed comparison prints readable lists.
// PlanSteps gets room for 16 steps and returns how many it wrote; entries past that count are not
// initialised and must not be read.
std::vector<std::string> Plan(const dw::PageLook &look, const ReadParams &asked) {
    const dw::ReadStep *order[16];
    const int n = dw::PlanSteps(look, asked, order, 16);
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.emplace_back(order[i]->name);
    return names;
}

// The pitch is in tenths of a pixel, so 60 means cells of 6 pixels. The number of cell tiles is
// the same for all cases, which keeps it from being the cause of a different order.
dw::PageLook Look(int32_t pitchTenths, uint8_t ink, uint8_t paper, int32_t spread, bool dark) {
    dw::PageLook look;
    look.pitchTenths = pitchTenths;
    look.cellTiles = 10;
    look.ink = ink;
    look.paper = paper;
    look.paperSpread = spread;
    look.mostlyDark = dark;
    return look;
}

// The braces zero the rest of the request, and zero characters per line is how a case asks without
// hints.
ReadParams Asked(uint16_t bitsPerPixel, uint16_t chars = 0) {
    ReadParams r{};
    r.bitsPerPixel = bitsPerPixel;
    r.charsPerLine = chars;
    return r;
}

using Names = std::vector<std::string>;
// Serves both tests: it is the plan for a page with nothing unusual, and the order in which
// ReadSteps lists the steps. A step added, renamed or moved there has to be changed here and in
// the cases below.
const Names kListed = {"as asked",     "refused",    "without hints", "turned", "evened",
                       "other frames", "each width", "negative",      "halved", "halved twice"};

// Each plan holds all ten steps; the look only moves some of them forward, and the others keep
// their listed order. Refused comes right after as asked in every case, so whatever is moved goes
// either before both or directly after both.
TEST(ReadPlan, OrderFromTheLook) {
    // Most cases change one thing from the first. The pitch alone moves halving to the front
    // between 3 and 6 pixels, and puts halved twice ahead of halved between 9 and 10. At the same
    // 6 pixels, a 1-bit page or a hint of 24 characters holds halving back until the read as asked
    // has been tried.
    const struct {
        const char *what;
        dw::PageLook look;
        ReadParams asked;
        Names want;
    } cases[] = {
        {"a good 300 dpi scan: the listed order", Look(30, 40, 225, 5, false), Asked(8), kListed},
        {"large cells on a grey scan: halved first",
         Look(60, 40, 225, 5, false),
         Asked(8),
         {"halved", "halved twice", "as asked", "refused", "without hints", "turned", "evened", "other frames",
          "each width", "negative"}},
        {"very large cells on a grey scan: halved twice first",
         Look(120, 40, 225, 5, false),
         Asked(8),
         {"halved twice", "halved", "as asked", "refused", "without hints", "turned", "evened", "other frames",
          "each width", "negative"}},
        {"cells of 10 pixels on a grey scan: halved twice first",
         Look(100, 40, 225, 5, false),
         Asked(8),
         {"halved twice", "halved", "as asked", "refused", "without hints", "turned", "evened", "other frames",
          "each width", "negative"}},
        {"cells of 9 pixels on a grey scan: halved first",
         Look(90, 40, 225, 5, false),
         Asked(8),
         {"halved", "halved twice", "as asked", "refused", "without hints", "turned", "evened", "other frames",
          "each width", "negative"}},
        {"large cells on a 1-bit page: halved after the read as asked",
         Look(60, 0, 255, 0, false),
         Asked(1),
         {"as asked", "refused", "halved", "halved twice", "without hints", "turned", "evened", "other frames",
          "each width", "negative"}},
        {"large cells with hints: halved after the read as asked",
         Look(60, 40, 225, 5, false),
         Asked(8, 24),
         {"as asked", "refused", "halved", "halved twice", "without hints", "turned", "evened", "other frames",
          "each width", "negative"}},
        {"paper varying across the page: evened after the read as asked",
         Look(30, 40, 225, 60, false),
         Asked(8),
         {"as asked", "refused", "evened", "without hints", "turned", "other frames", "each width", "negative",
          "halved", "halved twice"}},
        {"grey ink: evened after the read as asked",
         Look(30, 160, 245, 5, false),
         Asked(8),
         {"as asked", "refused", "evened", "without hints", "turned", "other frames", "each width", "negative",
          "halved", "halved twice"}},
        {"mostly dark: negative after the read as asked",
         Look(30, 40, 225, 5, true),
         Asked(8),
         {"as asked", "refused", "negative", "without hints", "turned", "evened", "other frames", "each width",
          "halved", "halved twice"}},
    };
    // Whole lists are compared, so a step lost or repeated fails as well as one out of place.
    for (const auto &c : cases) EXPECT_EQ(Plan(c.look, c.asked), c.want) << c.what;
}

TEST(ReadPlan, EveryStepNamedCostedAndExplained) {
    int count = 0;
    const dw::ReadStep *steps = dw::ReadSteps(&count);
    // Has to stop the test on a mismatch, since the loop indexes kListed by the count of steps and
    // could run past its end.
    ASSERT_EQ(count, int(kListed.size()));
    int32_t cost = 0;
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(steps[i].name, kListed[size_t(i)]);
        EXPECT_GT(std::string(steps[i].purpose).size(), 10u) << steps[i].name;
        // The refused step may cost no reads; each other step must count at least one, or the sum
        // below would understate the list.
        EXPECT_GE(steps[i].mostReads, steps[i].code == DW_STEP_REFUSED ? 0 : 1) << steps[i].name;
        cost += steps[i].mostReads;
    }
    /* the list costs more than the bound: the bound is what ends a failing page */
    EXPECT_GT(cost, dw::kMostReads);
}

} // namespace
