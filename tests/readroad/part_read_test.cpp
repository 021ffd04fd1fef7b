/* The read road with a document in parts: a page of one part says what is missing, a sheet
 * of several parts is read whole, and pages read in any order put the document together. */
#include "document/part.h"
#include "readroad/read_road.h"
#include "tests/readroad/fake_front_end.h"
#include "tests/readroad/symbol_file.h"
#include "tests/readroad/three_parts.h"
#include "tests/support/random_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace dw {
namespace {

class PartReadTest : public test::ThreeParts {
protected:
    PartReadTest() : ThreeParts(61) {}
    // Looks for the one name the document is written under, so it tells whether the pipeline got
    // as far as writing.
    bool Written() const { return access((out + "/doc.bin").c_str(), F_OK) == 0; }
};

TEST_F(PartReadTest, APageOfOnePartSaysTheOthersAreMissing) {
    test::FakeFrontEnd front;
    const ReadOutcome outcome = RunReadPipeline(parts[1], out, front.Ends());
    EXPECT_EQ(outcome.result, kPartsMissing);
    EXPECT_TRUE(outcome.readerCalled);
    EXPECT_FALSE(Written());
    EXPECT_EQ(front.lines.back(), "Parts of the document are missing");
}

TEST_F(PartReadTest, ASheetOfSeveralPartsIsReadWhole) {
    /* the three symbols side by side on one page, in the order 3, 1, 2 */
    std::vector<PageImage> symbols(3);
    std::string error;
    int32_t width = 0, height = 0;
    for (size_t k = 0; k < 3; ++k) {
        ASSERT_TRUE(LoadPageImage(parts[k], &symbols[k], &error)) << error;
        // The symbols are loaded before the sheet is made, because its size depends on all of
        // them: the widths added up, and the largest height. Below a shorter symbol the sheet
        // stays blank.
        width += symbols[k].width;
        height = std::max(height, symbols[k].height);
    }
    PageImage sheet = BlankPage(width, height, 8);
    int32_t left = 0;
    // These are indexes from 0, so 2, 0, 1 places parts 3, 1, 2 from left to right.
    for (const size_t k : {2u, 0u, 1u}) {
        const PageImage &s = symbols[k];
        for (int32_t y = 0; y < s.height; ++y)
            for (int32_t x = 0; x < s.width; ++x) {
                const uint8_t *row = s.pixels.data() + size_t(y) * size_t(s.bytesPerLine);
                // At 1 bit per pixel the leftmost pixel is the highest bit and a set bit is white:
                // x = 10 is bit 5 of byte 1. Otherwise a pixel is one byte, split at 128.
                const bool white = s.bitsPerPixel == 1 ? (row[x / 8] >> (7 - x % 8)) & 1 : row[x] >= 128;
                // The sheet is written with a row length of its width, one byte per pixel, while
                // the symbol's rows are stepped by their own bytesPerLine, which may include
                // padding.
                sheet.pixels[size_t(y) * size_t(width) + size_t(left + x)] = white ? 255 : 0;
            }
        left += s.width;
    }
    const std::string path = dir + "/sheet.png";
    ASSERT_TRUE(SavePageImage(path, sheet, &error)) << error;
    test::FakeFrontEnd front;
    const ReadOutcome outcome = RunReadPipeline(path, out, front.Ends());
    ASSERT_EQ(outcome.result, 1);
    std::ifstream in(out + "/doc.bin", std::ios::binary);
    // Compared with the document itself, so parts joined in the order they lie on the sheet would
    // fail here.
    EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), document);
}

TEST_F(PartReadTest, PagesInAnyOrderMakeTheDocumentOrSayWhatIsMissing) {
    struct Case {
        const char *name;
        std::vector<int> order; /* part numbers; 0 is a page without a symbol */
        int32_t result;
        std::vector<uint16_t> missing;
    } cases[] = {
        {"shuffled", {2, 3, 1}, 1, {}},
        {"with repeats and a blank page", {3, 3, 0, 1, 2, 1}, 1, {}},
        {"part 2 missing", {3, 1, 0}, kPartsMissing, {2}},
    };
    const std::string blank = dir + "/blank.png";
    // The content is no image, so the page fails at loading. It must end up among the unread pages
    // without stopping the others. The temporary stream closes at the end of the statement, so the
    // file is complete before it is read.
    std::ofstream(blank) << "not an image";
    for (const Case &c : cases) {
        std::vector<std::string> paths;
        // Part numbers count from 1 and the vector from 0, so 3 picks parts[2] and 0 picks the
        // blank.
        for (int n : c.order) paths.push_back(n ? parts[size_t(n - 1)] : blank);
        test::FakeFrontEnd front;
        const FrontEnd ends = front.Ends(); /* the road keeps a reference */
        ReadRoad road(ends);
        PageGathering gathering;
        std::vector<std::pair<std::string, int32_t>> unread;
        ASSERT_EQ(road.ReadPages(paths, ReadOptions{}, &gathering, &unread), c.result) << c.name;
        EXPECT_EQ(gathering.parts().Missing(), c.missing) << c.name;
        // One unread entry for each 0 in the order. The repeated parts 3 and 1 of the second case
        // are accepted and not listed as unread.
        EXPECT_EQ(unread.size(), size_t(std::count(c.order.begin(), c.order.end(), 0))) << c.name;
        if (c.result != 1) {
            // With a part missing, no half-joined data may be left behind, so there is nothing to
            // unpack and the case ends here.
            EXPECT_TRUE(road.decoded().empty()) << c.name;
            continue;
        }
        ASSERT_EQ(road.Unpack(), 1) << c.name;
        ASSERT_EQ(road.WriteDocument(out, true), 1) << c.name;
        std::ifstream in(out + "/doc.bin", std::ios::binary);
        EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), document) << c.name;
        // Removed so that the next case has to write its own file and cannot pass on this one.
        std::remove((out + "/doc.bin").c_str());
    }
}

TEST_F(PartReadTest, APartOfAnotherDocumentOrAWholeOneAmongPartsIsRefused) {
    std::vector<std::vector<uint8_t>> others;
    // The stranger has the same file name and the same number of parts, so neither can be what
    // tells the two documents apart.
    ASSERT_EQ(SplitDocument(test::PackedPayload(test::RandomBytes(6000, 62), "doc.bin"), 3, &others), 1);
    const std::string stranger = dir + "/stranger.png", whole = dir + "/whole.png";
    ASSERT_TRUE(test::WriteSymbolFile(stranger, others[1]));
    // The very document the parts come from, but whole: even that may not be mixed with its parts.
    ASSERT_TRUE(test::WriteSymbolFile(whole, test::PackedPayload(document, "doc.bin")));
    for (const std::string &intruder : {stranger, whole}) {
        test::FakeFrontEnd front;
        const FrontEnd ends = front.Ends(); /* the road keeps a reference */
        ReadRoad road(ends);
        PageGathering gathering;
        std::vector<std::pair<std::string, int32_t>> unread;
        // The intruder comes second and all three parts are in the list, so the refusal has to
        // outlast the good pages read after it.
        EXPECT_EQ(road.ReadPages({parts[0], intruder, parts[1], parts[2]}, ReadOptions{}, &gathering, &unread),
                  kOtherDocuments)
            << intruder;
        EXPECT_TRUE(road.decoded().empty()) << intruder;
        EXPECT_EQ(front.lines.back(), "Result : OK ") << "the last page itself read well";
        // Searched for among all lines, since reading goes on after the refusal and the last
        // page's own line follows it.
        EXPECT_NE(std::find(front.lines.begin(), front.lines.end(), "Symbols of different documents"),
                  front.lines.end());
    }
}

} // namespace
} // namespace dw
