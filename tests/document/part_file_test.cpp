/* Part files: what a symbol held comes back byte for byte; a file damaged anywhere, cut
 * short, grown, of another version or no part file at all is refused with what is wrong;
 * the name says the document and the part. */
#include "document/part.h"
#include "document/part_file.h"
#include "dotweave/dotweave.h"
#include "tests/support/random_bytes.h"

#include <gtest/gtest.h>

namespace dw {
namespace {

// Part numbers count from 1. The fixed seed makes each call split the same document, so parts from
// separate calls belong together.
std::vector<uint8_t> PartPayload(uint16_t number) {
    std::vector<std::vector<uint8_t>> payloads;
    EXPECT_EQ(SplitDocument(test::RandomBytes(3000, 7), 3, &payloads), 1);
    return payloads[size_t(number - 1)];
}

TEST(PartFile, APayloadComesBackAsItWas) {
    // A real part, the smallest payload tried and the largest allowed one. The last two are plain
    // random bytes, so the file format does not depend on the payload being a part.
    for (const std::vector<uint8_t> &payload : {PartPayload(2), test::RandomBytes(1, 3), test::RandomBytes(DW_MAX_PAYLOAD, 4)}) {
        const std::vector<uint8_t> file = PartFileBytes(payload);
        ASSERT_EQ(file.size(), kPartFileHeaderBytes + payload.size());
        std::vector<uint8_t> back;
        ASSERT_EQ(ParsePartFile(file, &back), PartFileFault::kNone);
        EXPECT_EQ(back, payload);
    }
}

TEST(PartFile, AFileThatIsNotWhatItSaysIsRefused) {
    const std::vector<uint8_t> good = PartFileBytes(PartPayload(1));
    struct Case {
        const char *name;
        size_t at;       /* the byte changed; SIZE_MAX: none */
        long sizeChange; /* bytes cut (negative) or added */
        PartFileFault fault;
    } cases[] = {
        {"another magic", 1, 0, PartFileFault::kNotPartFile},
        {"shorter than its header", SIZE_MAX, -long(good.size()) + 40, PartFileFault::kNotPartFile},
        {"version 2", 8, 0, PartFileFault::kVersion},
        {"a reserved byte", 10, 0, PartFileFault::kVersion},
        {"cut short", SIZE_MAX, -1, PartFileFault::kLength},
        {"grown", SIZE_MAX, 1, PartFileFault::kLength},
        {"a length over the largest payload", 15, 0, PartFileFault::kLength},
        {"a byte of the checksum", 20, 0, PartFileFault::kChecksum},
        {"a byte of the payload", kPartFileHeaderBytes + 100, 0, PartFileFault::kChecksum},
        {"the payload's last byte", good.size() - 1, 0, PartFileFault::kChecksum},
    };
    for (const Case &c : cases) {
        std::vector<uint8_t> file = good;
        // Flipping a bit changes the byte whatever it held, which writing a fixed value would not
        // ensure.
        if (c.at != SIZE_MAX) file[c.at] ^= 0x40;
        // The sum is taken in signed long so that a negative change can shorten the file. The
        // second case adds 40 minus the full size and so leaves 40 bytes; a grown file gets a zero
        // byte at its end.
        file.resize(size_t(long(file.size()) + c.sizeChange), 0);
        // A marker value: if it survives, a refused file has left the caller's buffer untouched.
        std::vector<uint8_t> payload = {9};
        EXPECT_EQ(ParsePartFile(file, &payload), c.fault) << c.name;
        EXPECT_EQ(payload, std::vector<uint8_t>{9}) << c.name << ": nothing given back";
        // Wrapped in a string so that the texts are compared and not their addresses. Each fault
        // needs a text other than the one for no fault.
        EXPECT_NE(std::string(PartFileFaultText(c.fault)), PartFileFaultText(PartFileFault::kNone)) << c.name;
    }
}

TEST(PartFile, TheNameSaysTheDocumentAndThePart) {
    const std::vector<uint8_t> second = PartPayload(2), third = PartPayload(3);
    DocumentPart part;
    ASSERT_EQ(ParsePart(second, &part), 1);
    const std::string name = PartFileName(second);
    // Sixteen characters of id, a dash, the part number padded to five digits and the seven of
    // ".dwpart" make 29.
    ASSERT_EQ(name.size(), 16u + 1 + 5 + 7) << name;
    EXPECT_EQ(name.substr(16), "-00002.dwpart");
    EXPECT_EQ(PartFileName(third).substr(0, 16), name.substr(0, 16)) << "one document, one id";
    EXPECT_EQ(PartFileName(third).substr(16), "-00003.dwpart");
    // A payload that is no part gets the word whole in place of a number, and its id still depends
    // on its content.
    const std::string whole = PartFileName(test::RandomBytes(500, 8));
    EXPECT_EQ(whole.substr(16), "-whole.dwpart");
    EXPECT_NE(whole.substr(0, 16), PartFileName(test::RandomBytes(500, 9)).substr(0, 16));
}

} // namespace
} // namespace dw
