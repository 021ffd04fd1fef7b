/* The read road over files of several pages and over many pages at once: every page of
 * a multi-page TIFF is read, the program's road puts its parts together, and reading in
 * parallel gives the lines a page-by-page read gives, in the same order. */
#include "document/part.h"
#include "imaging/magick_init.h"
#include "imaging/magick_page.h"
#include "readroad/page_workers.h"
#include "readroad/read_road.h"
#include "tests/readroad/fake_front_end.h"
#include "tests/readroad/symbol_file.h"
#include "tests/readroad/three_parts.h"
#include "tests/support/random_bytes.h"

#include <gtest/gtest.h>

#include <Magick++.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <list>

namespace dw {
namespace {

// The base class supplies the document, the files of its three parts and the directories used
// here.
class PageFilesReadTest : public test::ThreeParts {
protected:
    PageFilesReadTest() : ThreeParts(71) {}

    /* One TIFF (LZW) of the given files' pages, in that order. */
    std::string MultiPageTiff(const std::vector<std::string> &pages) {
        // The Magick++ library has to be initialised before the first image is made.
        EnsureMagick();
        std::list<Magick::Image> images;
        for (const std::string &path : pages) {
            PageImage page;
            std::string error;
            EXPECT_TRUE(LoadPageImage(path, &page, &error)) << error;
            images.push_back(MagickFromPage(page));
            images.back().magick("TIFF");
            images.back().compressType(Magick::LZWCompression);
        }
        const std::string path = dir + "/pages.tif";
        // The last argument joins the images, so the whole list goes into one file as its pages.
        Magick::writeImages(images.begin(), images.end(), path, true);
        return path;
    }
    std::vector<uint8_t> Written() const {
        // A file that does not exist yields an empty vector, which is how the tests see that
        // nothing was written.
        std::ifstream in(out + "/doc.bin", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(PageFilesReadTest, TheProgramReadsEveryPageOfAMultiPageFile) {
    // The pages are deliberately out of order, so the document comes out right only if the parts
    // are put in place by what they hold and not by page number.
    const std::string tiff = MultiPageTiff({parts[2], parts[0], parts[1]});
    test::FakeFrontEnd front;
    const ReadOutcome outcome = RunReadPipeline(tiff, out, front.Ends());
    ASSERT_EQ(outcome.result, 1) << front.lines.back();
    EXPECT_TRUE(outcome.readerCalled);
    EXPECT_EQ(Written(), document);
    for (int k = 1; k <= 3; ++k)
        EXPECT_NE(std::find(front.lines.begin(), front.lines.end(),
                            "Loading file : pages.tif, page " + std::to_string(k) + " of 3..."),
                  front.lines.end())
            << k;
    EXPECT_EQ(front.lines.back(), "Result : OK ");
}

TEST_F(PageFilesReadTest, AMissingPageOfAMultiPageFileWritesNothing) {
    // The part at index 1 is left out, so both pages can be read but the document cannot be
    // completed.
    const std::string tiff = MultiPageTiff({parts[2], parts[0]});
    test::FakeFrontEnd front;
    const ReadOutcome outcome = RunReadPipeline(tiff, out, front.Ends());
    EXPECT_EQ(outcome.result, kPartsMissing);
    EXPECT_TRUE(Written().empty());
    EXPECT_EQ(front.lines.back(), "Parts of the document are missing");
}

TEST_F(PageFilesReadTest, ParallelReadsKeepThePagesOrder) {
    const std::string blank = dir + "/blank.png";
    // The name says PNG but the content is plain text, so this entry counts as a page that fails
    // to load.
    std::ofstream(blank) << "not an image";
    const std::string tiff = MultiPageTiff({parts[1], parts[2]});
    // Seven pages, as the TIFF counts for two: one unreadable and each of the three parts twice.
    // The repeats must not disturb the document.
    const std::vector<std::string> paths = {parts[2], blank, tiff, parts[0], parts[0], parts[1]};

    /* page by page, each on a road of its own, as a reference */
    std::vector<std::string> expected;
    for (const PageInput &page : ListPages(paths)) {
        test::FakeFrontEnd front;
        const FrontEnd ends = front.Ends();
        // A fresh road and front end for each page keep one page's state out of the next one's
        // lines.
        ReadRoad road(ends);
        int32_t result = road.LoadImage(page);
        // A page that failed to load skips the symbol read, but Finish still gets its result, so
        // the failure adds its lines to the reference too.
        if (result == DW_OK) result = road.ReadSymbol(ReadOptions{});
        road.Finish(result);
        expected.insert(expected.end(), front.lines.begin(), front.lines.end());
    }
    // Threads may finish in another order on each run, so both runs start from new objects and are
    // held to the same reference.
    for (int run = 0; run < 2; ++run) { /* on as many threads as cores, up to 7 pages */
        test::FakeFrontEnd front;
        const FrontEnd ends = front.Ends();
        ReadRoad road(ends);
        PageGathering gathering;
        std::vector<std::pair<std::string, int32_t>> unread;
        // One unreadable page does not fail the whole read: the result is still 1, and the page's
        // path is handed back in unread.
        ASSERT_EQ(road.ReadPages(paths, ReadOptions{}, &gathering, &unread), 1) << run;
        // Compares the whole list, so lines of different pages must neither mix nor change places,
        // whichever thread is done first.
        EXPECT_EQ(front.lines, expected) << run;
        ASSERT_EQ(unread.size(), 1u);
        EXPECT_EQ(unread[0].first, blank);
        // The parts gathered by ReadPages are unpacked first, and only then is there a document to
        // write.
        ASSERT_EQ(road.Unpack(), 1);
        ASSERT_EQ(road.WriteDocument(out, true), 1);
        EXPECT_EQ(Written(), document);
    }
}

TEST(PageWorkers, EveryPageOnceOnAsManyThreadsAsCores) {
    for (size_t pages : {size_t(0), size_t(1), size_t(3), size_t(100)}) {
        // Atomic counters, because the calls may come from several threads at once; they are built
        // in place, as atomics cannot be copied.
        std::vector<std::atomic<int>> calls(pages);
        // The counts are read right after this call, so it must return only when every page is
        // done; with 0 pages it must simply return.
        RunOnPages(pages, [&](size_t k) { ++calls[k]; });
        for (size_t k = 0; k < pages; ++k) EXPECT_EQ(calls[k].load(), 1) << pages << " " << k;
        // There are never more workers than pages, except that one is allowed when there are none.
        EXPECT_LE(PageWorkerCount(pages), std::max<size_t>(pages, 1));
    }
}

} // namespace
} // namespace dw
