/* ReadRoad::ReadStack: pages of three documents shuffled with a page without a symbol and
 * a part that contradicts itself; the documents come out sorted, whatever the workers and
 * the memory budget, the unread pages named with their results. */
#include "document/part.h"
#include "library/result_table.h"
#include "readroad/read_road.h"
#include "tests/readroad/fake_front_end.h"
#include "tests/readroad/symbol_file.h"
#include "tests/support/random_bytes.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace dw {
namespace {

// Builds eight pages once per test: one whole document, one in three parts, one in two, a blank
// page, and a part whose trailer was altered. The tests share the order of pages, and their
// expected results depend on it.
class ReadStackTest : public testing::Test {
protected:
    void SetUp() override {
        dir = test::MakeTempDir("dotweave-stack");
        wholes = {test::PackedPayload(test::RandomBytes(400, 1), "key.txt"),
                  test::PackedPayload(test::RandomBytes(6000, 2), "contract.pdf"),
                  test::PackedPayload(test::RandomBytes(4000, 3), "notes.odt")};
        ASSERT_EQ(SplitDocument(wholes[1], 3, &contract), 1);
        ASSERT_EQ(SplitDocument(wholes[2], 2, &notes), 1);
        // A copy, so that notes[0] stays intact and its own page can still complete the notes.
        std::vector<uint8_t> contradicts = notes[0];
        // Overwrites bytes 20 to 23 of the trailer, which is the last kTrailerBytes of the
        // payload. The symbol made from it can still be read; it is the description of the part
        // that no longer agrees with itself.
        for (size_t k = 0; k < 4; ++k) contradicts[contradicts.size() - kTrailerBytes + 20 + k] = 0xFF;
        const std::pair<std::string, const std::vector<uint8_t> *> symbols[] = {
            {"c2.png", &contract[1]}, {"n2.png", &notes[1]}, {"key.png", &wholes[0]}, {"c3.png", &contract[2]},
            {"bad.png", &contradicts}, {"c1.png", &contract[0]}, {"n1.png", &notes[0]}};
        for (const auto &[name, payload] : symbols) {
            ASSERT_TRUE(test::WriteSymbolFile(dir + "/" + name, *payload)) << name;
            pages.push_back(dir + "/" + name);
        }
        std::string error;
        ASSERT_TRUE(SavePageImage(dir + "/blank.png", BlankPage(400, 400, 8), &error)) << error;
        // Goes in after the key, giving c2, n2, key, blank, c3, bad, c1, n1.
        pages.insert(pages.begin() + 3, dir + "/blank.png");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string dir;
    std::vector<std::vector<uint8_t>> wholes, contract, notes;
    std::vector<std::string> pages;
};

TEST_F(ReadStackTest, ShuffledPagesOfThreeDocumentsAreSortedWhateverTheWorkers) {
    // One worker with the default budget; four with a budget of 1 byte, which any page exceeds, so
    // reads have to run one at a time; and the default number of workers with 1 MiB. The
    // expectations are the same for all three.
    for (const auto &[workers, budget] : {std::pair<size_t, uint64_t>{1, kDefaultMemoryBudget}, {4, 1}, {0, 1 << 20}}) {
        SCOPED_TRACE(std::to_string(workers) + " workers, budget " + std::to_string(budget));
        test::FakeFrontEnd front;
        const FrontEnd ends = front.Ends();
        ReadRoad road(ends);
        ReadOptions options;
        options.workers = workers;
        options.memoryBudget = budget;
        DocumentStack stack;
        std::vector<std::pair<std::string, int32_t>> unread;
        // Success although two pages cannot be used: those are reported in unread and do not fail
        // the stack.
        ASSERT_EQ(road.ReadStack(pages, options, &stack, &unread), 1);
        EXPECT_EQ(road.step(), ReadStep::kGather);
        ASSERT_EQ(stack.documents().size(), 3u);
        const size_t order[] = {1, 2, 0}; /* the contract's part first, then the notes', then the key */
        const char *names[] = {"key.txt", "contract.pdf", "notes.odt"};
        for (size_t k = 0; k < 3; ++k) {
            const StackedDocument &document = stack.documents()[k];
            std::vector<uint8_t> decoded;
            // Joins the parts in their proper order, so the result equals the packed document even
            // though the contract's pages came as 2, 3, 1.
            ASSERT_EQ(document.Decoded(&decoded), 1) << k;
            EXPECT_EQ(decoded, wholes[order[k]]) << k;
            EXPECT_EQ(document.Name(), names[order[k]]);
        }
        // The page list keeps the order in which the pages were given, not the order of the parts.
        EXPECT_EQ(stack.documents()[0].pages,
                  (std::vector<std::string>{dir + "/c2.png", dir + "/c3.png", dir + "/c1.png"}));
        ASSERT_EQ(unread.size(), 2u);
        EXPECT_EQ(unread[0].first, dir + "/blank.png");
        // The damaged part comes after the blank page, as in the list of pages, and has not spoilt
        // the notes it claims to belong to.
        EXPECT_EQ(unread[1], std::make_pair(dir + "/bad.png", int32_t{DW_ERR_PART_TRAILER}));
    }
    EXPECT_STREQ(ResultEntryOf(DW_ERR_PART_TRAILER).cause,
                 "a part of a document whose description does not hold together");
}

TEST_F(ReadStackTest, WhatTheStackTookIsToldAndARefusalCountsAsThePages) {
    test::FakeFrontEnd front;
    const FrontEnd ends = front.Ends();
    ReadRoad road(ends);
    DocumentStack stack;
    std::vector<std::pair<std::string, int32_t>> unread;
    std::vector<std::string> told;
    // Accepts parts and refuses a whole document with a write error, so of the six good symbols
    // the key alone is turned down.
    const SymbolTaker kept = [&](std::span<const uint8_t> symbol, const std::string &page) -> int32_t {
        told.push_back(page);
        return IsDocumentPart(symbol) ? int32_t{DW_OK} : int32_t{DW_ERR_WRITE};
    };
    ASSERT_EQ(road.ReadStack(pages, ReadOptions{}, &stack, &unread, kept), 1);
    // Eight pages less the blank one and the contradicting part. The key is among the six, since
    // the taker is told of a symbol before it can refuse it.
    EXPECT_EQ(told.size(), 6u) << "every symbol taken, the contradicting part not";
    ASSERT_EQ(unread.size(), 3u);
    // The key is the third page and the blank the fourth, so the refusal comes first: unread
    // follows the order of the pages, not the kind of failure.
    EXPECT_EQ(unread[0], std::make_pair(dir + "/key.png", int32_t{DW_ERR_WRITE}));
}

} // namespace
} // namespace dw
