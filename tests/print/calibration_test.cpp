/* dotweave calibrate: the sheet's rulers and checkerboards are where and what they claim,
 * and reading the channel's scan of the sheet reports each symbol as read or not read,
 * never a symbol whose data did not pass as read. */
#include "imaging/page_image.h"
#include "tests/tools/tool_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace dw::test {
namespace {

class Calibrate : public ToolFixture {
protected:
    std::string Stdout() {
        const auto bytes = Read("stdout");
        return {bytes.begin(), bytes.end()};
    }
    PageImage Load(const std::string &name) {
        PageImage page;
        std::string error;
        EXPECT_TRUE(LoadPageImage(dir + "/" + name, &page, &error)) << error;
        return page;
    }
    static bool Black(const PageImage &page, int32_t x, int32_t y) {
        return !((page.pixels[size_t(y) * page.bytesPerLine + x / 8] >> (7 - x % 8)) & 1);
    }
};

constexpr const char *kAllRead =
    "read      3 x 3 dots per cell (600 x 600 dpi print, 600 dpi scan, standard table)\n"
    "read      4 x 4 dots per cell (600 x 600 dpi print, 400 dpi scan, compact table)\n"
    "read      5 x 5 dots per cell (600 x 600 dpi print, 400 dpi scan, standard table)\n"
    "read      6 x 6 dots per cell (600 x 600 dpi print, 300 dpi scan, standard table)\n"
    "read      9 x 9 dots per cell (600 x 600 dpi print, 200 dpi scan, standard table)\n";

TEST_F(Calibrate, RulersAndCheckerboardsAreTrueToTheDot) {
    ASSERT_EQ(Run(Tool() + " calibrate -o sheet.png -p 600"), 0);
    const PageImage sheet = Load("sheet.png");
    ASSERT_EQ(sheet.bitsPerPixel, 1);
    ASSERT_EQ(sheet.width, 4200); /* 7 in */
    const int32_t base = 150;     /* the horizontal ruler's line, 0.25 in down, from 0.25 in */
    /* every 10 mm a tick 4 mm up, the others at most 2.5 mm; every inch a tick 0.15 in down */
    const int32_t mmProbe = base - int32_t(std::lround(3.5 / 25.4 * 600));
    for (int mm = 1; mm < 160; ++mm) {
        const int32_t x = base + int32_t(std::lround(mm / 25.4 * 600));
        EXPECT_EQ(Black(sheet, x, mmProbe), mm % 10 == 0) << mm << " mm";
        EXPECT_TRUE(Black(sheet, x, base - 5)) << mm << " mm";
    }
    for (int tenth = 1; tenth < 65; ++tenth) {
        const int32_t x = base + tenth * 60;
        EXPECT_EQ(Black(sheet, x, base + 84), tenth % 10 == 0) << tenth << "/10 in";
        EXPECT_TRUE(Black(sheet, x, base + 20)) << tenth << "/10 in";
    }
    /* patches of n-dot squares at (0.6 + 0.8 (n - 1), 0.55) in, 0.6 in wide */
    for (int n = 1; n <= 4; ++n) {
        const int32_t x0 = int32_t(std::lround((0.6 + 0.8 * (n - 1)) * 600)), y0 = 330;
        int64_t wrong = 0;
        for (int32_t y = 0; y < 360; ++y)
            for (int32_t x = 0; x < 360; ++x) wrong += Black(sheet, x0 + x, y0 + y) != ((x / n + y / n) % 2 == 0);
        EXPECT_EQ(wrong, 0) << n << "-dot checkerboard";
    }
}

TEST_F(Calibrate, SheetGoesToAPageOrRefusesWhatCannotBeMade) {
    const struct {
        const char *arguments;
        int exit;
        const char *starts; /* the file's first bytes, or "" when none is written */
    } cases[] = {
        {"-o sheet.pdf --paper letter", 0, "%PDF-"},
        {"-o sheet.ps -p 300", 0, "%!PS-Adobe"},
        {"-o sheet.pdf -p 123", 5, ""},     /* no cell table has a row for 100 dpi */
        {"-o sheet.pdf --left 300", 5, ""}, /* 3 + 7 in is wider than A4 */
        {"", 2, ""},
        {"-o sheet.pdf --read scan.png", 2, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments);
        std::remove((dir + "/sheet.pdf").c_str());
        EXPECT_EQ(Run(Tool() + " calibrate " + c.arguments), c.exit);
        if (*c.starts == '\0') {
            EXPECT_FALSE(Exists("sheet.pdf"));
            continue;
        }
        const auto bytes = Read(std::string(c.arguments).find(".ps") != std::string::npos ? "sheet.ps" : "sheet.pdf");
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()).rfind(c.starts, 0), 0u);
    }
}

TEST_F(Calibrate, ScanReportsTheSymbolsThatRead) {
    ASSERT_EQ(Run(Tool() + " calibrate -o sheet.png"), 0);
    const struct {
        const char *severity;
        const char *report;
    } cases[] = {
        {"clean", kAllRead},
        /* 3 dots are 1.5 scan pixels a cell: too small for the reader under mild noise */
        {"mild", "not read  3 x 3 dots per cell (600 x 600 dpi print, 600 dpi scan, standard table)\n"
                 "read      4 x 4 dots per cell (600 x 600 dpi print, 400 dpi scan, compact table)\n"
                 "read      5 x 5 dots per cell (600 x 600 dpi print, 400 dpi scan, standard table)\n"
                 "read      6 x 6 dots per cell (600 x 600 dpi print, 300 dpi scan, standard table)\n"
                 "read      9 x 9 dots per cell (600 x 600 dpi print, 200 dpi scan, standard table)\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.severity);
        ASSERT_EQ(Run(std::string(DWCHANNEL_TOOL) + " sheet.png scan.png -c 300 -s " + c.severity), 0);
        ASSERT_EQ(Run(Tool() + " calibrate --read scan.png > stdout"), 0);
        EXPECT_EQ(Stdout(), c.report);
    }
}

TEST_F(Calibrate, ADamagedSymbolIsNotRead) {
    ASSERT_EQ(Run(Tool() + " calibrate -o sheet.png"), 0);
    PageImage sheet = Load("sheet.png");
    /* white across the middle of the 6-dot symbol, 4.24 to 5.52 in from the left, 1.5 in down */
    for (int32_t y = 950; y < 1250; ++y)
        for (int32_t x = 2650; x < 3200; ++x)
            sheet.pixels[size_t(y) * sheet.bytesPerLine + x / 8] |= uint8_t(0x80u >> (x % 8));
    std::string error;
    ASSERT_TRUE(SavePageImage(dir + "/damaged.png", sheet, &error)) << error;
    ASSERT_EQ(Run(std::string(DWCHANNEL_TOOL) + " damaged.png scan.png -c 300 -s clean"), 0);
    ASSERT_EQ(Run(Tool() + " calibrate --read scan.png > stdout"), 0);
    std::string expected = kAllRead;
    expected.replace(expected.find("read      6 x 6"), 15, "not read  6 x 6");
    EXPECT_EQ(Stdout(), expected);
}

} // namespace
} // namespace dw::test
