/*
 * Checks the 80-byte trailer that closes a decoded document: a 12-byte check value, two 16-bit
 * flags with the low byte first, and a 64-byte name field padded with zeros. BuildTrailer writes
 * that layout, ParseTrailer reads it back, and SplitDecoded takes it off the end of a buffer and
 * hands out what comes before it as the document. Success is 1; a refused parse or split gives -4,
 * a refused build -5. The last test covers IsPlainFileName, which accepts or refuses a name by its
 * length and bytes.
 */
#include "document/file_name.h"
#include "document/trailer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace dw {
namespace {

TEST(DocumentTrailer, LayoutAndRoundTrip) {
    DocumentTrailer t;
    for (int i = 0; i < 12; ++i) t.checkValue[i] = uint8_t(0xA0 + i);
    t.encrypted = 1;
    t.compressed = 1;
    t.fileName = "report.pdf";
    uint8_t bytes[kTrailerBytes];
    // The fill is not zero, so the zero checks below pass only if BuildTrailer itself clears the
    // rest of the name field: the 10 letters take bytes 16 to 25, the padding 26 to 79.
    std::memset(bytes, 0xEE, sizeof bytes);
    ASSERT_EQ(BuildTrailer(t, bytes), 1);
    EXPECT_EQ(bytes[0], 0xA0);
    EXPECT_EQ(bytes[11], 0xAB);
    const uint8_t flags[4] = {1, 0, 1, 0};
    EXPECT_EQ(std::memcmp(bytes + 12, flags, 4), 0);
    EXPECT_EQ(std::memcmp(bytes + 16, "report.pdf", 10), 0);
    for (size_t i = 26; i < kTrailerBytes; ++i) EXPECT_EQ(bytes[i], 0) << i;

    DocumentTrailer back;
    ASSERT_EQ(ParseTrailer(bytes, &back), 1);
    EXPECT_EQ(back.checkValue, t.checkValue);
    EXPECT_EQ(back.encrypted, 1);
    EXPECT_EQ(back.compressed, 1);
    EXPECT_EQ(back.fileName, "report.pdf");
}

TEST(DocumentTrailer, FullNameFieldIsA64CharacterName) {
    uint8_t bytes[kTrailerBytes] = {};
    // The name uses the whole field, so no zero ends it and the parser has to stop at the field's
    // width.
    std::memset(bytes + 16, 'n', 64);
    DocumentTrailer t;
    ASSERT_EQ(ParseTrailer(bytes, &t), 1);
    EXPECT_EQ(t.fileName, std::string(64, 'n'));

    t.fileName = std::string(64, 'n');
    uint8_t rebuilt[kTrailerBytes];
    ASSERT_EQ(BuildTrailer(t, rebuilt), 1);
    EXPECT_EQ(std::memcmp(rebuilt, bytes, kTrailerBytes), 0);
    t.fileName += 'n';
    EXPECT_EQ(BuildTrailer(t, rebuilt), -5);
    t.fileName.clear();
    EXPECT_EQ(BuildTrailer(t, rebuilt), -5);
}

TEST(DocumentTrailer, InvalidFlagsAndEmptyNames) {
    struct Case {
        int16_t encrypted, compressed;
        const char *name;
        int32_t expected;
    };
    const Case cases[] = {{0, 0, "a", 1},   {1, 0, "a", 1},   {0, 1, "a", 1},    {2, 0, "a", -4},
                          {0, -1, "a", -4}, {-1, 0, "a", -4}, {0, 256, "a", -4}, {0, 0, "", -4}};
    for (const Case &c : cases) {
        uint8_t bytes[kTrailerBytes] = {};
        std::memset(bytes, 0x77, 12); /* check value bytes are not looked at */
        // Both halves of a flag count: 256 is stored as 00 01, which a parser looking only at the
        // low byte would take for a valid 0, and -1 is stored as FF FF.
        bytes[12] = uint8_t(c.encrypted);
        bytes[13] = uint8_t(uint16_t(c.encrypted) >> 8);
        bytes[14] = uint8_t(c.compressed);
        bytes[15] = uint8_t(uint16_t(c.compressed) >> 8);
        std::memcpy(bytes + 16, c.name, std::strlen(c.name));
        DocumentTrailer t;
        EXPECT_EQ(ParseTrailer(bytes, &t), c.expected) << c.encrypted << " " << c.compressed << " '" << c.name << "'";
    }
}

TEST(DocumentTrailer, SplitsTheLastEightyBytes) {
    DocumentTrailer t;
    t.fileName = "x.txt";
    std::vector<uint8_t> decoded = {'h', 'e', 'l', 'l', 'o'};
    decoded.resize(5 + kTrailerBytes);
    ASSERT_EQ(BuildTrailer(t, decoded.data() + 5), 1);
    DocumentTrailer got;
    std::span<const uint8_t> document;
    ASSERT_EQ(SplitDecoded(decoded, &got, &document), 1);
    EXPECT_EQ(std::string(document.begin(), document.end()), "hello");
    EXPECT_EQ(got.fileName, "x.txt");

    ASSERT_EQ(SplitDecoded(std::span(decoded).subspan(5), &got, &document), 1); /* exactly 80: empty */
    EXPECT_TRUE(document.empty());
    EXPECT_EQ(SplitDecoded(std::span(decoded).subspan(6), &got, &document), -4); /* 79 bytes */
    EXPECT_EQ(SplitDecoded({}, &got, &document), -4);
}

TEST(IsPlainFileName, RefusesWhatCouldLeaveTheDirectory) {
    // The NUL case needs its explicit length of 5, or the string would be built as just three
    // letters. Names may be 64 bytes long, the width of the trailer's name field, and bytes above
    // 0x7F pass.
    const struct {
        std::string name;
        bool plain;
    } cases[] = {{"report.pdf", true},
                 {".hidden", true},
                 {"a b~c-d_e", true},
                 {"\xE9t\xE9.txt", true},
                 {std::string(64, 'x'), true},
                 {std::string(65, 'x'), false},
                 {"", false},
                 {".", false},
                 {"..", false},
                 {"../up", false},
                 {"a/b", false},
                 {"/etc/passwd", false},
                 {"a\\b", false},
                 {"C:evil", false},
                 {"x:", false},
                 {"line\nbreak", false},
                 {"tab\t", false},
                 {std::string("nul\0x", 5), false},
                 {"del\x7F", false},
                 {"...", true}};
    for (const auto &c : cases) EXPECT_EQ(IsPlainFileName(c.name), c.plain) << c.name;
}

} // namespace
} // namespace dw
