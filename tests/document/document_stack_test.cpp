/* A stack of symbols of several documents: sorted by document whatever their order,
 * repeats and copies merged, the parts missing of each known, a part that disagrees with
 * its document refused, and the stored name known once the trailer's bytes are read. */
#include "document/document_stack.h"
#include "document/pack.h"
#include "dotweave/document.h"
#include "tests/support/random_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace dw {
namespace {

std::vector<uint8_t> Packed(size_t size, uint32_t seed, const std::string &name) {
    PackOptions options;
    options.fileName = name;
    options.compress = false;
    PackedDocument packed;
    EXPECT_EQ(PackDocument(test::RandomBytes(size, seed), options, &packed), 1);
    return packed.payload;
}

std::vector<std::vector<uint8_t>> Split(const std::vector<uint8_t> &whole, uint16_t count) {
    std::vector<std::vector<uint8_t>> payloads;
    EXPECT_EQ(SplitDocument(whole, count, &payloads), 1);
    return payloads;
}

/* One single-symbol document and two in parts (3 and 4), their symbols shuffled. */
class DocumentStackTest : public testing::Test {
protected:
    const std::vector<uint8_t> single = Packed(300, 1, "key.txt");
    const std::vector<uint8_t> three = Packed(5000, 2, "contract.pdf");
    const std::vector<uint8_t> four = Packed(7000, 3, "sheet.ods");
    const std::vector<std::vector<uint8_t>> threeParts = Split(three, 3), fourParts = Split(four, 4);
};

TEST_F(DocumentStackTest, SymbolsInAnyOrderAreSortedByDocument) {
    DocumentStack stack;
    const std::pair<const std::vector<uint8_t> *, const char *> symbols[] = {
        {&fourParts[2], "p1"}, {&threeParts[1], "p2"}, {&single, "p3"},     {&fourParts[0], "p4"},
        {&threeParts[0], "p5"}, {&fourParts[3], "p6"}, {&threeParts[1], "p7"}, {&single, "p8"},
        {&threeParts[2], "p9"}, {&fourParts[1], "p10"}};
    for (const auto &[symbol, page] : symbols) ASSERT_EQ(stack.Take(*symbol, page), 1) << page;
    ASSERT_EQ(stack.documents().size(), 3u);
    const struct {
        const std::vector<uint8_t> *whole;
        const char *name;
        uint16_t parts;
        std::vector<std::string> pages;
    } expected[] = {{&four, "sheet.ods", 4, {"p1", "p4", "p6", "p10"}},
                    {&three, "contract.pdf", 3, {"p2", "p5", "p7", "p9"}},
                    {&single, "key.txt", 0, {"p3", "p8"}}};
    for (size_t k = 0; k < 3; ++k) {
        const StackedDocument &document = stack.documents()[k];
        SCOPED_TRACE(expected[k].name);
        EXPECT_EQ(document.Name(), expected[k].name);
        EXPECT_EQ(document.parts.count(), expected[k].parts);
        EXPECT_EQ(document.inParts(), expected[k].parts != 0);
        EXPECT_EQ(document.pages, expected[k].pages) << "each page once, in the order read";
        std::vector<uint8_t> decoded;
        ASSERT_EQ(document.Decoded(&decoded), 1);
        EXPECT_EQ(decoded, *expected[k].whole);
    }
    EXPECT_EQ(IdText(stack.documents()[2].id).size(), 16u);
    EXPECT_NE(stack.documents()[0].id, stack.documents()[1].id);
}

/* The first, a middle and the last part missing; the name is in the last part's bytes. */
TEST_F(DocumentStackTest, APartMissingIsNamedAndTheNameWaitsForTheTrailer) {
    const struct {
        int missing;
        bool nameKnown;
    } cases[] = {{1, true}, {2, true}, {4, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.missing);
        DocumentStack stack;
        for (int n = 4; n >= 1; --n) {
            if (n != c.missing) {
                ASSERT_EQ(stack.Take(fourParts[size_t(n - 1)], "page"), 1);
            }
        }
        ASSERT_EQ(stack.documents().size(), 1u);
        const StackedDocument &document = stack.documents()[0];
        EXPECT_EQ(document.parts.Missing(), std::vector<uint16_t>{uint16_t(c.missing)});
        EXPECT_EQ(document.Name(), c.nameKnown ? "sheet.ods" : "");
        std::vector<uint8_t> decoded;
        EXPECT_EQ(document.Decoded(&decoded), DW_ERR_PARTS_MISSING);
        EXPECT_TRUE(decoded.empty());
    }
}

TEST_F(DocumentStackTest, APartThatDisagreesIsRefusedAndChangesNothing) {
    DocumentStack stack;
    ASSERT_EQ(stack.Take(threeParts[0], "a"), 1);
    std::vector<uint8_t> otherBytes = threeParts[1];
    otherBytes[5] ^= 0x10; /* the same part number of the same document with other bytes */
    ASSERT_EQ(stack.Take(otherBytes, "b"), 1) << "the first of a number is taken";
    EXPECT_EQ(stack.Take(threeParts[1], "c"), DW_ERR_PART_TRAILER);
    std::vector<uint8_t> contradicts = threeParts[2];
    contradicts[contradicts.size() - 80 + 20] = 0xFF; /* a whole length past any payload */
    EXPECT_EQ(stack.Take(contradicts, "d"), DW_ERR_PART_TRAILER);
    ASSERT_EQ(stack.documents().size(), 1u);
    EXPECT_EQ(stack.documents()[0].pages, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(stack.Take(threeParts[2], "e"), 1);
    std::vector<uint8_t> decoded;
    EXPECT_EQ(stack.documents()[0].Decoded(&decoded), -4) << "the altered part fails the hash of the whole";
}

} // namespace
} // namespace dw
