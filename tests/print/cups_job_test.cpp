/* dotweave print against a private CUPS server with real filters and a raster queue:
 * the captured raster page must have the paper and the resolution asked for and hold the
 * symbol dot for dot where --left and --top put it, whatever the queue's defaults and
 * saved options say; what the queue cannot do is refused before anything is sent. */
#include "cups_raster.h"
#include "imaging/page_image.h"
#include "private_cups.h"
#include "sheets/part_caption.h"
#include "sheets/sheet_layout.h"
#include "tests/tools/json_field.h"
#include "tests/tools/tool_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace dw::test {
namespace {

class CupsPrint : public ToolFixture {
protected:
    void SetUp() override {
        if (const std::string why = PrivateCups::Unavailable(); !why.empty())
            GTEST_SKIP() << "no private CUPS server can run here: " << why
                         << " (scripts/setup.sh installs cups-daemon, cups-filters and cups-client)";
        ToolFixture::SetUp();
        std::string error;
        ASSERT_TRUE(cups.Start(&error)) << error;
        ASSERT_TRUE(cups.AddRasterQueue("raster", false, false, &error)) << error;
        std::mt19937 random(14);
        std::vector<uint8_t> document(1500);
        for (uint8_t &b : document) b = uint8_t(random());
        Write("doc.bin", document);
    }

    /* The command with the private server's environment; its temporary files go to dir. */
    int Dotweave(const std::string &arguments) {
        return Run("env " + cups.Environment() + " TMPDIR=" + dir + " timeout 120 " + Tool() + " " + arguments);
    }
    std::string Stderr() {
        const auto bytes = Read("stderr");
        return {bytes.begin(), bytes.end()};
    }
    bool NoTemporaryPageLeft() {
        for (const auto &entry : std::filesystem::directory_iterator(dir))
            if (entry.path().filename().string().rfind("dotweave-print-", 0) == 0) return false;
        return true;
    }

    PrivateCups cups;
};

struct JobCase {
    const char *name;
    const char *maker;        /* the command that writes the page's bitmap as reference.png */
    const char *input;        /* what is printed: the document, or reference.png itself */
    const char *arguments;    /* page and resolution options, given to both commands alike */
    const char *savedOptions; /* lpoptions for the queue, or "" */
    uint32_t pageWidthPt, pageHeightPt;
    uint32_t dpiX, dpiY;
    uint32_t left, top;     /* 1/100 inch */
    uint32_t scanDpi = 300; /* the scan the symbol's cells and quiet zone are made for */
};

void PrintTo(const JobCase &c, std::ostream *os) { *os << c.name; }

class CupsJob : public CupsPrint, public ::testing::WithParamInterface<JobCase> {};

TEST_P(CupsJob, CapturedPageHoldsTheSymbolDotForDot) {
    const JobCase c = GetParam();
    ASSERT_EQ(Run(Tool() + " " + c.maker + " -o reference.png " + c.arguments), 0);
    if (*c.savedOptions != '\0') {
        ASSERT_EQ(Run("env " + cups.Environment() + " lpoptions -p raster " + c.savedOptions), 0);
        /* the saved options are really there for the client to find */
        ASSERT_EQ(Run("env " + cups.Environment() + " lpoptions -p raster > saved"), 0);
        const auto saved = Read("saved");
        EXPECT_NE(std::string(saved.begin(), saved.end()).find("number-up=2"), std::string::npos);
    }
    ASSERT_EQ(Dotweave("print " + std::string(c.input) + " --printer raster --wait " + c.arguments), 0) << Stderr();
    EXPECT_NE(Stderr().find("completed"), std::string::npos) << Stderr();
    EXPECT_TRUE(NoTemporaryPageLeft());

    PageImage symbol;
    std::string error;
    ASSERT_TRUE(LoadPageImage(dir + "/reference.png", &symbol, &error)) << error;
    ASSERT_EQ(symbol.bitsPerPixel, 1);
    const auto jobs = cups.Captured("raster");
    ASSERT_EQ(jobs.size(), 1u);
    const auto pages = ReadRasterPages(jobs[0].data);
    ASSERT_EQ(pages.size(), 1u);
    const cups_page_header2_t &h = pages[0].header;
    EXPECT_EQ(h.PageSize[0], c.pageWidthPt);
    EXPECT_EQ(h.PageSize[1], c.pageHeightPt);
    ASSERT_EQ(h.HWResolution[0], c.dpiX);
    ASSERT_EQ(h.HWResolution[1], c.dpiY);
    ASSERT_EQ(h.cupsBitsPerPixel, 8u);
    ASSERT_EQ(h.cupsColorSpace, CUPS_CSPACE_W);

    /* the raster covers the printable area only: its first dot lies at the margins */
    ASSERT_EQ(h.ImagingBoundingBox[0] * c.dpiX % 72, 0u);
    ASSERT_EQ((h.PageSize[1] - h.ImagingBoundingBox[3]) * c.dpiY % 72, 0u);
    const int64_t marginX = h.ImagingBoundingBox[0] * c.dpiX / 72;
    const int64_t marginY = (h.PageSize[1] - h.ImagingBoundingBox[3]) * c.dpiY / 72;
    const int64_t x0 = c.left * c.dpiX / 100 - marginX, y0 = c.top * c.dpiY / 100 - marginY;
    ASSERT_GE(x0, 0);
    ASSERT_GE(y0, 0);
    ASSERT_LE(x0 + symbol.width, int64_t(h.cupsWidth));
    ASSERT_LE(y0 + symbol.height, int64_t(h.cupsHeight));
    /* a document's sheet carries its caption in a band a quiet zone below the frame, from
     * the frame's left to the right margin; a symbol image is printed as it is */
    const bool document = std::string(c.input) != "reference.png";
    const int64_t bandTop = y0 + symbol.height - sheets::kBitmapWhiteMargin + sheets::QuietDots(c.dpiY, c.scanDpi);
    const int64_t bandBottom = bandTop + sheets::CaptionDots(c.dpiY), bandLeft = x0 + sheets::kBitmapWhiteMargin;
    int64_t captionInk = 0;
    /* dots that differ from the symbol placed at (x0 + dx, y0 + dy) on a white page */
    auto wrongAt = [&](int64_t dx, int64_t dy, int64_t *grey, int64_t *ink) {
        int64_t wrong = 0;
        captionInk = 0;
        for (uint32_t y = 0; y < h.cupsHeight; ++y)
            for (uint32_t x = 0; x < h.cupsWidth; ++x) {
                if (document && int64_t(y) >= bandTop && int64_t(y) < bandBottom && int64_t(x) >= bandLeft) {
                    captionInk += pages[0].Grey(x, y) == 0;
                    continue;
                }
                const int64_t sx = x - x0 - dx, sy = y - y0 - dy;
                const bool inside = sx >= 0 && sx < symbol.width && sy >= 0 && sy < symbol.height;
                const bool white = !inside ||
                                   (symbol.pixels[size_t(sy) * symbol.bytesPerLine + sx / 8] >> (7 - sx % 8)) & 1;
                const uint8_t got = pages[0].Grey(x, y);
                wrong += got != (white ? 255 : 0);
                *grey += got != 0 && got != 255;
                *ink += !white;
            }
        return wrong;
    };
    int64_t grey = 0, ink = 0;
    const int64_t wrong = wrongAt(0, 0, &grey, &ink);
    EXPECT_GT(ink, 10000);
    EXPECT_EQ(grey, 0) << "the page was smoothed or re-rendered";
    EXPECT_EQ(wrong, 0);
    if (document) {
        EXPECT_GT(captionInk, 500) << "the caption is printed below the symbol";
    }
    if (wrong != 0)
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                int64_t unused = 0;
                if (const int64_t w = wrongAt(dx, dy, &unused, &unused); w < wrong / 10)
                    ADD_FAILURE() << "the symbol lies " << dx << ", " << dy << " dots off (" << w
                                  << " dots differ there)";
            }
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, CupsJob,
    ::testing::Values(
        /* the queue's default paper is Letter: an A4 page must still come out as A4 */
        JobCase{"A4OnALetterQueue", "encode doc.bin", "doc.bin", "--paper a4 --left 30 --top 30 -s 300", "", 595, 842,
                600, 600, 30, 30},
        JobCase{"LetterAt600x1200", "encode doc.bin", "doc.bin",
                "--paper letter -p 600x1200 --left 50 --top 75 -s 300", "", 612, 792, 600, 1200, 50, 75},
        JobCase{"At300", "encode doc.bin", "doc.bin", "--paper a4 -p 300 --left 120 --top 40 -s 300", "", 595, 842,
                300, 300, 120, 40},
        /* without -s a small document's page has the cells of a fax-mode symbol */
        JobCase{"SmallDocumentLargerCells", "encode doc.bin -s 204", "doc.bin", "--paper a4 --left 50 --top 50", "",
                595, 842, 600, 600, 50, 50, 204},
        /* a symbol image as encode or calibrate wrote it, printed as it is */
        JobCase{"CalibrationSheetImage", "calibrate", "reference.png", "--paper a4 --left 40 --top 60", "", 595, 842,
                600, 600, 40, 60},
        JobCase{"SavedLayoutOptionsDoNotApply", "encode doc.bin", "doc.bin", "--paper a4 --left 50 --top 50 -s 300",
                "-o number-up=2 -o orientation-requested=4 -o mirror=true -o fit-to-page=true -o scaling=50 "
                "-o print-scaling=fill -o landscape -o media=na_letter_8.5x11in -o Resolution=300dpi",
                595, 842, 600, 600, 50, 50}),
    [](const ::testing::TestParamInfo<JobCase> &info) { return std::string(info.param.name); });

TEST_F(CupsPrint, WhatTheQueueCannotDoIsRefusedUnlessForced) {
    std::string error;
    ASSERT_TRUE(cups.AddRasterQueue("letters", true, false, &error)) << error;
    const struct {
        const char *arguments;
        const char *says;
    } cases[] = {
        {"--printer raster -p 1200", "cannot print at 1200dpi (it offers 300dpi, 600dpi, 600x1200dpi)"},
        {"--printer raster -p 600x300", "cannot print at 600x300dpi"},
        {"--printer raster --left 5 --top 60", "unprintable margin on A4 (6.35 mm left, 6.35 mm top"},
        {"--printer raster --paper letter --top 920", "unprintable margin on Letter"},
        {"--printer letters --paper a4", "no A4 paper (iso_a4_210x297mm); it offers na_letter_8.5x11in"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments);
        std::filesystem::remove(dir + "/stderr");
        EXPECT_EQ(Dotweave("print doc.bin " + std::string(c.arguments)), 5);
        EXPECT_NE(Stderr().find(c.says), std::string::npos) << Stderr();
        EXPECT_NE(Stderr().find("nothing sent"), std::string::npos) << Stderr();
        EXPECT_TRUE(NoTemporaryPageLeft());
    }
    EXPECT_TRUE(cups.Captured("raster").empty());
    EXPECT_TRUE(cups.Captured("letters").empty());

    std::filesystem::remove(dir + "/stderr");
    EXPECT_EQ(Dotweave("print doc.bin --printer raster --left 5 --top 60 --force --wait"), 0) << Stderr();
    EXPECT_NE(Stderr().find("warning: the symbol lies in the queue's unprintable margin"), std::string::npos)
        << Stderr();
    EXPECT_EQ(cups.Captured("raster").size(), 1u);
}

/* A document of several sheets goes to the printer as the sheets of the PDF encode
 * writes: as many pages, each part's symbol dot for dot where encode's layout puts it,
 * its caption below it, and nothing else on the page. */
TEST_F(CupsPrint, ADocumentInPartsPrintsTheSheetsEncodeMakes) {
    std::mt19937 random(21);
    std::vector<uint8_t> big(200000);
    for (uint8_t &b : big) b = uint8_t(random());
    Write("big.bin", big);
    ASSERT_EQ(Run(Tool() + " encode big.bin -o big.pdf --json > layout.json"), 0);
    ASSERT_EQ(Run(Tool() + " encode big.bin -o part.png"), 0); /* the same symbols, as images */
    const auto layout = Read("layout.json");
    const std::string json(layout.begin(), layout.end());
    const auto page = JsonNumbers(json, "page"), x = JsonNumbers(json, "x"), y = JsonNumbers(json, "y");
    const auto height = JsonNumbers(json, "height");
    const long parts = JsonNumber(json, "parts"), sheets = JsonNumber(json, "pages");
    ASSERT_GE(parts, 2) << json;
    ASSERT_EQ(long(page.size()), parts) << json;

    ASSERT_EQ(Dotweave("print big.bin --printer raster --wait"), 0) << Stderr();
    const auto jobs = cups.Captured("raster");
    ASSERT_EQ(jobs.size(), 1u);
    const auto pages = ReadRasterPages(jobs[0].data);
    ASSERT_EQ(long(pages.size()), sheets);
    for (long k = 0; k < parts; ++k) {
        SCOPED_TRACE("part " + std::to_string(k + 1));
        PageImage symbol;
        std::string error;
        ASSERT_TRUE(LoadPageImage(dir + "/part-" + std::to_string(k + 1) + ".png", &symbol, &error)) << error;
        const RasterPage &sheet = pages[size_t(page[size_t(k)] - 1)];
        const cups_page_header2_t &h = sheet.header;
        const int64_t marginX = h.ImagingBoundingBox[0] * 600 / 72;
        const int64_t marginY = (h.PageSize[1] - h.ImagingBoundingBox[3]) * 600 / 72;
        const int64_t x0 = x[size_t(k)] - marginX, y0 = y[size_t(k)] - marginY;
        const int64_t rows = height[size_t(k)]; /* the image's top rows are the symbol's bitmap */
        ASSERT_LE(x0 + symbol.width, int64_t(h.cupsWidth));
        ASSERT_LE(y0 + rows, int64_t(h.cupsHeight));
        int64_t wrong = 0, ink = 0;
        for (int64_t sy = 0; sy < rows; ++sy)
            for (int64_t sx = 0; sx < symbol.width; ++sx) {
                const bool white = (symbol.pixels[size_t(sy) * symbol.bytesPerLine + sx / 8] >> (7 - sx % 8)) & 1;
                wrong += sheet.Grey(uint32_t(x0 + sx), uint32_t(y0 + sy)) != (white ? 255 : 0);
                ink += !white;
            }
        EXPECT_GT(ink, 100000);
        EXPECT_EQ(wrong, 0);
        /* the caption: ink in the lines below the symbol's quiet zone */
        int64_t caption = 0;
        for (int64_t cy = y0 + rows; cy < y0 + rows + 250 && cy < int64_t(h.cupsHeight); ++cy)
            for (int64_t cx = x0; cx < x0 + symbol.width; ++cx)
                caption += sheet.Grey(uint32_t(cx), uint32_t(cy)) < 128;
        EXPECT_GT(caption, 200);
    }
}

TEST_F(CupsPrint, CopiesAndFurtherOptionsReachThePrinter) {
    ASSERT_EQ(Dotweave("print doc.bin --printer raster --copies 2 -o dotweave-tag=blue --wait"), 0) << Stderr();
    const auto jobs = cups.Captured("raster");
    ASSERT_EQ(jobs.size(), 1u);
    /* the printer makes the copies, or the filters repeat the page: two sheets either way */
    EXPECT_EQ(jobs[0].copies * int(ReadRasterPages(jobs[0].data).size()), 2);
    EXPECT_NE(jobs[0].options.find("dotweave-tag=blue"), std::string::npos) << jobs[0].options;
}

TEST_F(CupsPrint, WaitReportsAJobThatFailed) {
    std::string error;
    ASSERT_TRUE(cups.AddRasterQueue("broken", false, true, &error)) << error;
    EXPECT_EQ(Dotweave("print doc.bin --printer broken --wait"), 3);
    EXPECT_NE(Stderr().find("aborted"), std::string::npos) << Stderr();
    EXPECT_TRUE(NoTemporaryPageLeft());
}

TEST_F(CupsPrint, DefaultDestinationAndUnknownPrinter) {
    ASSERT_EQ(Run("env " + cups.Environment() + " lpadmin -d raster"), 0);
    EXPECT_EQ(Dotweave("print doc.bin --wait"), 0) << Stderr();
    EXPECT_EQ(cups.Captured("raster").size(), 1u);
    EXPECT_EQ(Dotweave("print doc.bin --printer no-such-queue"), 3);
    EXPECT_NE(Stderr().find("no printer \"no-such-queue\" on the CUPS server at " + cups.folder()), std::string::npos)
        << Stderr();
}

} // namespace
} // namespace dw::test
