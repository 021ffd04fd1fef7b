/* ReadRoad::ReadDocumentData: which step gives the result, and what the decoded data is
 * after it, for a page that cannot be loaded, a page without a symbol, a whole document,
 * one part alone or as read, and several pages. */
#include "document/part.h"
#include "readroad/read_road.h"
#include "tests/readroad/fake_front_end.h"
#include "tests/readroad/symbol_file.h"
#include "tests/readroad/three_parts.h"

#include <gtest/gtest.h>

#include <fstream>

namespace dw {
namespace {

class ReadDocumentDataTest : public test::ThreeParts {
protected:
    ReadDocumentDataTest() : ThreeParts(83) {}
};

TEST_F(ReadDocumentDataTest, EachStepGivesItsResult) {
    const std::string garbage = dir + "/garbage.png", blank = dir + "/blank.png", whole = dir + "/whole.png";
    std::ofstream(garbage) << "not an image";
    std::string error;
    // Unlike the garbage, this page loads well and fails one step later, when no symbol is found
    // on it.
    ASSERT_TRUE(SavePageImage(blank, BlankPage(600, 600, 8), &error)) << error;
    // Kept for the comparison below: the decoded data has to equal this packed form whether it
    // came from one symbol or was joined from parts.
    const std::vector<uint8_t> packed = test::PackedPayload(document, "doc.bin");
    ASSERT_TRUE(test::WriteSymbolFile(whole, packed));
    struct Case {
        const char *name;
        std::vector<std::string> paths;
        // Asks for a lone symbol as it was read. A single part then succeeds at kSymbol instead of
        // ending with kPartsMissing at kGather; with several pages the parts are still joined.
        bool symbolOnly;
        int32_t result;
        // The step that settled the result. A whole document on one page needs no gathering and
        // stops at kSymbol, even when symbolOnly is false.
        ReadStep step;
        bool part; /* the decoded data is a part of a document, not the whole */
    } cases[] = {
        {"missing file", {dir + "/none.png"}, false, DW_ERR_IMAGE, ReadStep::kLoad, false},
        {"not an image", {garbage}, false, DW_ERR_IMAGE, ReadStep::kLoad, false},
        {"no symbol", {blank}, false, DW_NO_FRAME, ReadStep::kSymbol, false},
        {"a whole document", {whole}, false, DW_OK, ReadStep::kSymbol, false},
        {"a whole document, symbol only", {whole}, true, DW_OK, ReadStep::kSymbol, false},
        {"one part", {parts[1]}, false, kPartsMissing, ReadStep::kGather, false},
        {"one part, symbol only", {parts[1]}, true, DW_OK, ReadStep::kSymbol, true},
        {"every part", {parts[2], parts[0], parts[1]}, false, DW_OK, ReadStep::kGather, false},
        {"every part, symbol only", {parts[2], parts[0], parts[1]}, true, DW_OK, ReadStep::kGather, false},
    };
    for (const Case &c : cases) {
        test::FakeFrontEnd front;
        const FrontEnd ends = front.Ends(); /* the road keeps a reference */
        ReadRoad road(ends);
        PageGathering gathering;
        std::vector<std::pair<std::string, int32_t>> unread;
        // SeveralPages decides from the paths alone whether to gather, so the cases with three
        // paths take the other way through the road than those with one.
        const int32_t result = road.ReadDocumentData(c.paths, SeveralPages(c.paths), ReadOptions{}, c.symbolOnly,
                                                     &gathering, &unread);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(road.step(), c.step) << c.name;
        if (result != DW_OK) {
            // Holds for failures at all three steps, including a part that was read well but lacks
            // its companions.
            EXPECT_TRUE(road.decoded().empty()) << c.name;
            continue;
        }
        EXPECT_EQ(IsDocumentPart(road.decoded()), c.part) << c.name;
        // A lone part is neither the packed document nor something to unpack, so the checks below
        // do not apply to it.
        if (c.part) continue;
        EXPECT_EQ(road.decoded(), packed) << c.name;
        ASSERT_EQ(road.Unpack(), DW_OK) << c.name;
        EXPECT_EQ(road.document().bytes, document) << c.name;
    }
}

TEST_F(ReadDocumentDataTest, SeveralPagesAreSeveralFilesOrAFileOfSeveral) {
    EXPECT_FALSE(SeveralPages({}));
    EXPECT_FALSE(SeveralPages({parts[0]}));
    // A file that is missing counts as one page and is no error here; the load step reports it
    // later, as in the first case above.
    EXPECT_FALSE(SeveralPages({dir + "/none.png"}));
    EXPECT_TRUE(SeveralPages({parts[0], parts[1]}));
    // The same file twice is still two pages: paths are counted, not compared.
    EXPECT_TRUE(SeveralPages({parts[0], parts[0]}));
}

} // namespace
} // namespace dw
