/* A PDF page that costs more than the render budget is stopped and named, and the file's
 * other pages still load: forms nested 9 deep, 10 to a level, and a 1 MB stream of 1 GiB of
 * zeros, each of which would keep poppler busy for many seconds. */
#include "hostile_pdf.h"
#include "imaging/child_render.h"
#include "imaging/render_budget.h"
#include "imaging_fixture.h"

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <unistd.h>
#include <sys/wait.h>

namespace dw::test {
namespace {

/* The budget set through the environment for one test, and cleared after it. */
class RenderBudgetTest : public ImagingTest {
protected:
    void TearDown() override {
        unsetenv("DOTWEAVE_PDF_PAGE_SECONDS");
        unsetenv("DOTWEAVE_PDF_PAGE_MEGABYTES");
        ImagingTest::TearDown();
    }
    static std::string OverTime(uint32_t page, uint32_t seconds) {
        return "page " + std::to_string(page) + " takes longer than " + std::to_string(seconds) +
               " s to render and is skipped (the budget of a PDF page, DOTWEAVE_PDF_PAGE_SECONDS)";
    }
};

/* The 1 GiB of zeros, deflated once for every test. */
const PdfFile &Zeros() {
    static const PdfFile zeros = ZeroStream(uint64_t(1) << 30);
    return zeros;
}

/* A page with a black square of 0.1 inch at (0.1, 0.1) inch. */
PdfPage SquarePage() { return {72, 72, "0 g 7.2 57.6 7.2 7.2 re f", "", ""}; }

TEST_F(RenderBudgetTest, AHostilePageIsStoppedAtItsBudgetAndNamed) {
    setenv("DOTWEAVE_PDF_PAGE_SECONDS", "2", 1);
    const struct {
        const char *name;
        PdfFile file;
    } cases[] = {{"nested.pdf", NestedForms(9, 10)}, {"zeros.pdf", Zeros()}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        /* the hostile page second, after a page that renders */
        PdfFile file = c.file;
        file.pages.insert(file.pages.begin(), SquarePage());
        const auto bytes = PdfBytes(file);
        EXPECT_LT(bytes.size(), 1100000u) << "a small file";
        WriteAll(Path(c.name), bytes);
        uint32_t count = 0;
        std::string error;
        ASSERT_TRUE(CountPageImages(Path(c.name), &count, &error)) << error;
        ASSERT_EQ(count, 2u);
        PageImage page;
        ASSERT_TRUE(LoadPageImageAt(Path(c.name), 0, &page, &error)) << error;
        EXPECT_EQ(GreyAt(page, 90, 90), 0);
        EXPECT_EQ(GreyAt(page, 30, 30), 255);
        LoadFailure failure = LoadFailure::kNone;
        EXPECT_FALSE(LoadPageImageAt(Path(c.name), 1, &page, &error, &failure));
        EXPECT_EQ(error, Path(c.name) + ": " + OverTime(2, 2));
        EXPECT_EQ(failure, LoadFailure::kNotImage);
    }
}

/* A page near the pixel limit needs some 400 MB: over a budget of 64 MB, within the default. */
TEST_F(RenderBudgetTest, APageThatNeedsMoreMemoryThanItsBudgetIsStopped) {
    PdfFile file;
    file.pages.push_back({1200, 1560, "0 g 0 0 72 72 re f", "", ""}); /* 10,000 x 13,000 at 600 dpi */
    WriteAll(Path("large.pdf"), PdfBytes(file));
    setenv("DOTWEAVE_PDF_PAGE_MEGABYTES", "64", 1);
    PageImage page;
    std::string error;
    EXPECT_FALSE(LoadPageImageAt(Path("large.pdf"), 0, &page, &error));
    EXPECT_EQ(error, Path("large.pdf") + ": page 1 needs more than 64 MB to render and is skipped (the budget of a "
                                         "PDF page, DOTWEAVE_PDF_PAGE_MEGABYTES)");
    unsetenv("DOTWEAVE_PDF_PAGE_MEGABYTES");
    ASSERT_TRUE(LoadPageImageAt(Path("large.pdf"), 0, &page, &error)) << error;
    EXPECT_EQ(page.width, 10000);
    EXPECT_EQ(page.height, 13000);
    EXPECT_EQ(GreyAt(page, 300, 12700), 0) << "the square at the bottom left";
    EXPECT_EQ(GreyAt(page, 700, 12000), 255);
}

TEST_F(RenderBudgetTest, TheEnvironmentSetsTheBudgetWithinItsRanges) {
    const struct {
        const char *seconds, *megabytes;
        RenderBudget expected;
    } cases[] = {
        {nullptr, nullptr, kDefaultRenderBudget},
        {"1", "64", {1, 64}},
        {"3600", "16384", {3600, 16384}},
        {"0", "63", kDefaultRenderBudget},
        {"3601", "16385", kDefaultRenderBudget},
        {"5s", "1e3", kDefaultRenderBudget},
        {"", "-100", kDefaultRenderBudget},
        {" 5", "99999999999999999999999", kDefaultRenderBudget},
        {"45", "oops", {45, kDefaultRenderBudget.megabytes}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.seconds ? c.seconds : "(unset)") + ", " + (c.megabytes ? c.megabytes : "(unset)"));
        if (c.seconds)
            setenv("DOTWEAVE_PDF_PAGE_SECONDS", c.seconds, 1);
        else
            unsetenv("DOTWEAVE_PDF_PAGE_SECONDS");
        if (c.megabytes)
            setenv("DOTWEAVE_PDF_PAGE_MEGABYTES", c.megabytes, 1);
        else
            unsetenv("DOTWEAVE_PDF_PAGE_MEGABYTES");
        const RenderBudget budget = PdfRenderBudget();
        EXPECT_EQ(budget.seconds, c.expected.seconds);
        EXPECT_EQ(budget.megabytes, c.expected.megabytes);
    }
}

/* The command names the file and the page, and ends within the budget. */
TEST_F(RenderBudgetTest, DecodeSaysWhichPageWasSkipped) {
    const struct {
        const char *name;
        PdfFile file;
    } cases[] = {{"nested.pdf", NestedForms(9, 10)}, {"zeros.pdf", Zeros()}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(Path(c.name), PdfBytes(c.file));
        const std::string command = "cd " + Path("") + " && DOTWEAVE_PDF_PAGE_SECONDS=1 " + DOTWEAVE_TOOL +
                                    " decode " + c.name + " -o . 2> said.txt";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 3) << "a file not read";
        const auto said = ReadAll(Path("said.txt"));
        EXPECT_EQ(std::string(said.begin(), said.end()),
                  std::string("dotweave decode: ") + c.name + ": " + OverTime(1, 1) + "\n");
    }
}

/* In a file of several pages the skipped page is named with the budget it went over, not
 * as an unreadable image, and the other pages are read. */
TEST_F(RenderBudgetTest, DecodeOfSeveralPagesSaysTheBudgetOfTheSkippedPage) {
    PdfFile file = NestedForms(9, 10);
    file.pages.insert(file.pages.begin(), SquarePage());
    WriteAll(Path("two.pdf"), PdfBytes(file));
    const std::string command = "cd " + Path("") + " && DOTWEAVE_PDF_PAGE_SECONDS=1 " + DOTWEAVE_TOOL +
                                " decode two.pdf -o . 2> said.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 10) << "no symbol on either page";
    const auto said = ReadAll(Path("said.txt"));
    const std::string text(said.begin(), said.end());
    EXPECT_NE(text.find("dotweave decode: two.pdf, page 2 of 2: " + OverTime(2, 1) + "\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("two.pdf, page 1 of 2: "), std::string::npos) << "the page that rendered was read: " << text;
}

} // namespace
} // namespace dw::test

/* A child that takes no CPU time (stuck on a lock it inherited from another thread) is forked
 * again and, stuck every time, failed with words saying so, long before the time budget. */
TEST(ChildRender, AStuckChildIsForkedAgainThenFailedBeforeItsBudget) {
    dw::SharedArea area(16);
    std::mutex forkLock;
    std::string how;
    const auto started = std::chrono::steady_clock::now();
    const dw::ChildOutcome outcome = dw::RunInChild(dw::RenderBudget{600, 256}, forkLock, area,
                                                    [](dw::SharedImage *) {
                                                        for (;;) pause();
                                                        return true;
                                                    },
                                                    &how);
    EXPECT_EQ(outcome, dw::ChildOutcome::kFailed);
    EXPECT_NE(how.find("stopped working"), std::string::npos) << how;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(120));

    /* a child that works is not taken for stuck */
    EXPECT_EQ(dw::RunInChild(dw::RenderBudget{600, 256}, forkLock, area,
                             [](dw::SharedImage *image) {
                                 /* busy for longer than a stuck child is given */
                                 const auto start = std::chrono::steady_clock::now();
                                 uint64_t spins = 0;
                                 while (std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) spins = spins + 1;
                                 image->width = int32_t(spins & 1);
                                 return true;
                             },
                             &how),
              dw::ChildOutcome::kDone);
}
