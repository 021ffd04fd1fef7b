/*
 * Splits a packed document into parts and puts them together again. SplitDocument cuts the whole
 * payload into slices, each followed by its own trailer; ParsePart reads a slice and trailer back
 * into a DocumentPart, and PartAssembly collects these, in any order, until Assemble can return
 * the whole. Contradictions are caught at three points: ParsePart refuses a trailer that is wrong
 * in itself, Add a part that does not match those already held, and Assemble a result whose hash
 * is not the one the parts carry.
 */
#include "document/pack.h"
#include "document/part.h"
#include "dotweave/document.h"
#include "document/part_assembly.h"
#include "tests/support/random_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace dw {
namespace {

// The same size and seed give the same document, which the tests use to cut one document in two
// ways.
std::vector<uint8_t> Packed(size_t size, uint32_t seed) {
    PackOptions options;
    options.fileName = "big.bin";
    PackedDocument packed;
    EXPECT_EQ(PackDocument(test::RandomBytes(size, seed), options, &packed), 1);
    return packed.payload;
}

std::vector<std::vector<uint8_t>> Split(const std::vector<uint8_t> &whole, uint16_t count) {
    std::vector<std::vector<uint8_t>> payloads;
    EXPECT_EQ(SplitDocument(whole, count, &payloads), 1);
    return payloads;
}

/* Adds the payloads in the given order (1-based part numbers, repeats allowed). */
PartAssembly Gather(const std::vector<std::vector<uint8_t>> &payloads, const std::vector<int> &order) {
    PartAssembly assembly;
    for (int n : order) {
        DocumentPart part;
        EXPECT_EQ(ParsePart(payloads[size_t(n - 1)], &part), 1);
        // Add takes the part by move. A repeat is fine here; only a part counted as another
        // document's fails.
        EXPECT_NE(assembly.Add(std::move(part)), PartTaken::kOtherDocument) << n;
    }
    return assembly;
}

struct GatherCase {
    const char *name;
    uint16_t count;
    std::vector<int> order;
    std::vector<uint16_t> missing;
};

// Missing lists the absent numbers in ascending order: with only part 4 of 4 added it gives 1, 2,
// 3. While it is not empty, Assemble returns -5 and hands out no bytes.
TEST(DocumentParts, AssembleInAnyOrderOrListWhatIsMissing) {
    const std::vector<uint8_t> whole = Packed(5000, 7);
    const GatherCase cases[] = {
        {"two in order", 2, {1, 2}, {}},
        {"three reversed", 3, {3, 2, 1}, {}},
        {"five shuffled with repeats", 5, {4, 2, 2, 5, 1, 3, 4}, {}},
        {"the middle one missing", 3, {3, 1, 3}, {2}},
        {"only the last", 4, {4}, {1, 2, 3}},
    };
    for (const GatherCase &c : cases) {
        const auto payloads = Split(whole, c.count);
        ASSERT_EQ(payloads.size(), c.count) << c.name;
        const PartAssembly assembly = Gather(payloads, c.order);
        EXPECT_EQ(assembly.count(), c.count) << c.name;
        EXPECT_EQ(assembly.Missing(), c.missing) << c.name;
        std::vector<uint8_t> back;
        if (c.missing.empty()) {
            ASSERT_EQ(assembly.Assemble(&back), 1) << c.name;
            EXPECT_EQ(back, whole) << c.name;
        } else {
            EXPECT_EQ(assembly.Assemble(&back), -5) << c.name;
            EXPECT_TRUE(back.empty()) << c.name;
        }
    }
}

TEST(DocumentParts, SlicesAreNearlyEqualAndEachEndsWithItsTrailer) {
    const std::vector<uint8_t> whole = Packed(1000, 3);
    const auto payloads = Split(whole, 3);
    size_t total = 0;
    for (uint16_t n = 1; n <= 3; ++n) {
        DocumentPart part;
        ASSERT_EQ(ParsePart(payloads[n - 1], &part), 1);
        EXPECT_EQ(part.number, n);
        EXPECT_EQ(part.count, 3);
        EXPECT_EQ(part.wholeLength, whole.size());
        // Each slice must start where the ones before it ended, so the slices cover the whole
        // without gap or overlap.
        EXPECT_EQ(part.offset, total);
        EXPECT_EQ(part.hash, WholeHash(whole));
        // Larger minus smaller, because the sizes are unsigned and a plain difference could wrap.
        // A whole of 1,081 bytes, for example, allows slices of 360 and 361.
        EXPECT_LE(std::max(part.slice.size(), whole.size() / 3) - std::min(part.slice.size(), whole.size() / 3), 1u);
        EXPECT_EQ(payloads[n - 1].size(), part.slice.size() + kTrailerBytes);
        total += part.slice.size();
    }
    EXPECT_EQ(total, whole.size());
}

TEST(DocumentParts, PartsOfAnotherDocumentAreRefused) {
    const auto mine = Split(Packed(3000, 1), 3);
    const auto other = Split(Packed(3000, 2), 3);
    const auto otherCount = Split(Packed(3000, 1), 2); /* same document, cut differently */
    for (const auto *stranger : {&other[1], &otherCount[1]}) {
        PartAssembly assembly = Gather(mine, {1, 3});
        DocumentPart part;
        ASSERT_EQ(ParsePart(*stranger, &part), 1);
        EXPECT_EQ(assembly.Add(std::move(part)), PartTaken::kOtherDocument);
        // The refused part carried number 2, yet 2 is still missing: a refusal must not fill the
        // gap.
        EXPECT_EQ(assembly.Missing(), std::vector<uint16_t>{2});
    }
}

TEST(DocumentParts, ATamperedPartIsCaughtByTheHash) {
    const std::vector<uint8_t> whole = Packed(3000, 5);
    auto payloads = Split(whole, 2);
    payloads[1][10] ^= 0x40; /* a byte of the slice that the symbol's CRC would have missed */
    // The trailer is untouched, so the altered part parses and is added without complaint; only
    // the hash over the assembled whole shows the change.
    const PartAssembly assembly = Gather(payloads, {1, 2});
    std::vector<uint8_t> back;
    EXPECT_EQ(assembly.Assemble(&back), -4);
    EXPECT_TRUE(back.empty());

    auto repeat = Split(whole, 2);
    PartAssembly twice = Gather(repeat, {1, 2});
    DocumentPart changed;
    // Here the genuine part 2 is already held, so the altered one is refused on arrival and need
    // not wait for the hash.
    ASSERT_EQ(ParsePart(payloads[1], &changed), 1);
    EXPECT_EQ(twice.Add(std::move(changed)), PartTaken::kOtherDocument) << "same number, other bytes";
}

TEST(DocumentParts, AReaderOfSingleSymbolsRefusesAPart) {
    const auto payloads = Split(Packed(3000, 9), 2);
    for (const auto &payload : payloads) {
        UnpackedDocument document;
        EXPECT_EQ(UnpackDocument(payload, nullptr, nullptr, &document), -4);
        EXPECT_TRUE(document.bytes.empty());
        EXPECT_TRUE(IsDocumentPart(payload));
    }
    // The same document uncut must not be taken for a part, or single symbols would become
    // unreadable.
    const std::vector<uint8_t> whole = Packed(3000, 9);
    EXPECT_FALSE(IsDocumentPart(whole)) << "a whole document is no part";
    DocumentPart part;
    EXPECT_EQ(ParsePart(whole, &part), -4);
}

TEST(DocumentParts, ContradictoryPartTrailersAreRefused) {
    const auto payloads = Split(Packed(2000, 4), 2);
    // Start of the trailer in the first part; the changes below are offsets from it. Part 1 of 2
    // is the base, so number 3 exceeds the count and a count of 1 makes it part 1 of 1.
    const size_t t = payloads[0].size() - kTrailerBytes;
    struct Change {
        const char *name;
        size_t at;
        uint8_t value;
    } changes[] = {
        {"number 0", t + 8, 0},
        {"number above count", t + 8, 3},
        {"a file name", t + 16, 'a'},
        {"format 2", t + 17, 2},
        {"reserved byte", t + 70, 1},
        {"id not the hash's", t + 0, 0x5A},
        {"offset beyond the whole", t + 26, 0x7F},
        {"part 1 of 1: a document of one symbol is no part", t + 10, 1},
    };
    for (const Change &c : changes) {
        std::vector<uint8_t> payload = payloads[0];
        // If the byte already holds the value, writing it would change nothing and the part would
        // rightly parse. An id byte that happened to be 0x5A becomes 0x5B instead.
        if (payload[c.at] == c.value)
            payload[c.at] ^= 1;
        else
            payload[c.at] = c.value;
        DocumentPart part;
        EXPECT_EQ(ParsePart(payload, &part), DW_ERR_PART_TRAILER) << c.name;
    }
    std::vector<std::vector<uint8_t>> none;
    const std::vector<uint8_t> whole = Packed(2000, 4);
    // One part is no split, and three bytes cannot fill four slices.
    EXPECT_EQ(SplitDocument(whole, 1, &none), -5);
    EXPECT_EQ(SplitDocument(std::span(whole).first(3), 4, &none), -5);
}

TEST(DocumentParts, PartsNeededForACapacity) {
    // Each symbol gives 80 bytes of its capacity to the trailer. A capacity of 80 leaves no room
    // for data, and 0 says it cannot be done; 1,080 leaves 1,000, so 1,001 bytes need a second
    // part. With 50,080 the 300,000 bytes fill six parts exactly.
    EXPECT_EQ(PartsNeeded(1000, 80), 0u);
    EXPECT_EQ(PartsNeeded(1000, 1080), 1u);
    EXPECT_EQ(PartsNeeded(1001, 1080), 2u);
    EXPECT_EQ(PartsNeeded(300000, 50080), 6u);
}

} // namespace
} // namespace dw
