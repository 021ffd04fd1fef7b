/*
 * Packs documents into payloads and unpacks them again, checking the bytes, the name and the two
 * flags that come back. A payload is a body, compressed or encrypted or neither, followed by a
 * trailer of kTrailerBytes. Unpacking asks a callback for a password when the body is encrypted;
 * the Passwords helper plays that callback and logs how it was used. The remaining tests cover the
 * size limits, the cap of three attempts, the wiping of passwords and payloads whose trailer and
 * body disagree.
 */
#include "document/pack.h"
#include "dotweave/payload.h"
#include "tests/payload/corpus.h"
#include "tests/payload/wipe_watch.h"

#include <gtest/gtest.h>

#include <vector>

namespace dw {
namespace {

/* Hands out the given passwords in turn and records each attempt number, and where each
 * password was stored. */
struct Passwords {
    std::vector<std::string> answers;
    std::vector<int> attempts;
    // Has a default so that the tests can initialise the struct with two braces, answers and
    // attempts. The addresses are kept for comparison only and are not read through.
    std::vector<const char *> stored = {};
    PasswordSource Source() {
        // The callback holds this, so the Passwords object must outlive the unpacking it serves.
        return [this](int attempt, std::string *password) {
            attempts.push_back(attempt);
            // Attempts count from 1. Once the answers run out the source returns -7, which
            // UnpackDocument hands on as its own result.
            if (size_t(attempt) > answers.size()) return int32_t{-7};
            *password = answers[size_t(attempt) - 1];
            // Taken after the assignment, which may move the string's storage.
            stored.push_back(password->data());
            return int32_t{1};
        };
    }
};

// A null password packs in the clear; an empty one is an error, not another way to say none.
PackedDocument Pack(const std::vector<uint8_t> &document, const char *password, bool compress = true) {
    PackOptions options;
    options.compress = compress;
    options.password = password;
    options.fileName = "doc.bin";
    PackedDocument packed;
    EXPECT_EQ(PackDocument(document, options, &packed), 1);
    return packed;
}

TEST(PackDocument, RoundTripsByteExact) {
    const struct {
        const char *what;
        std::vector<uint8_t> bytes;
        bool compresses;
    } documents[] = {{"text", test::Text(5000), true},
                     {"binary", test::Binary(8192), true},
                     {"incompressible", test::Random(3000), false},
                     {"one byte", {0x42}, false},
                     {"empty", {}, false},
                     {"60 KB", test::Text(60000, 3), true}};
    for (const auto &d : documents) {
        // The cast gives both list entries one type, without which the loop's initializer list
        // would not deduce.
        for (const char *password : {static_cast<const char *>(nullptr), "pa55 word"}) {
            SCOPED_TRACE(std::string(d.what) + (password ? " with a password" : " in the clear"));
            PackedDocument packed = Pack(d.bytes, password);
            EXPECT_EQ(packed.compressed, d.compresses);
            // An empty document has no body to encrypt, so it stays in the clear even when a
            // password is given.
            EXPECT_EQ(packed.encrypted, password != nullptr && !d.bytes.empty());
            if (!packed.compressed && !packed.encrypted) {
                ASSERT_EQ(packed.payload.size(), d.bytes.size() + kTrailerBytes);
                EXPECT_TRUE(std::equal(d.bytes.begin(), d.bytes.end(), packed.payload.begin()));
            }
            Passwords passwords{{"pa55 word"}, {}};
            UnpackedDocument out;
            ASSERT_EQ(UnpackDocument(packed.payload, passwords.Source(), nullptr, &out), 1);
            EXPECT_EQ(out.bytes, d.bytes);
            EXPECT_EQ(out.fileName, "doc.bin");
            EXPECT_EQ(out.compressed, packed.compressed);
            EXPECT_EQ(out.encrypted, packed.encrypted);
            // A payload in the clear must be unpacked without asking for a password at all.
            EXPECT_EQ(passwords.attempts.size(), packed.encrypted ? 1u : 0u);
        }
    }
}

TEST(PackDocument, CompressionCanBeTurnedOff) {
    const std::vector<uint8_t> text = test::Text(5000);
    PackedDocument packed = Pack(text, nullptr, false);
    EXPECT_FALSE(packed.compressed);
    // Compares only as many bytes as the text has; the trailer behind them is left out.
    EXPECT_TRUE(std::equal(text.begin(), text.end(), packed.payload.begin()));
}

TEST(PackDocument, RefusesBadNamesPasswordsAndSizes) {
    PackedDocument packed;
    PackOptions options;
    options.fileName = "../x";
    EXPECT_EQ(PackDocument(test::Text(100), options, &packed), -5);
    // One character more than the 64 that a stored name may have.
    options.fileName = std::string(65, 'n');
    EXPECT_EQ(PackDocument(test::Text(100), options, &packed), -5);
    options.fileName = "x";
    options.password = "";
    EXPECT_EQ(PackDocument(test::Text(100), options, &packed), -5);
    options.password = nullptr;
    EXPECT_EQ(PackDocument(test::Text(327681), options, &packed), -24);
    /* incompressible: the body stays 327,620 bytes and the trailer does not fit behind it */
    EXPECT_EQ(PackDocument(test::Random(327620), options, &packed), -24);
    // The largest body that fits unshrunk: 327,600 bytes and an 80-byte trailer make exactly
    // 327,680. A document of 327,680 bytes is still accepted below because its text compresses and
    // leaves room for the trailer.
    EXPECT_EQ(PackDocument(test::Random(327600), options, &packed), 1);
    EXPECT_EQ(packed.payload.size(), 327680u);
    EXPECT_EQ(PackDocument(test::Text(327680), options, &packed), 1);
    EXPECT_TRUE(packed.compressed);
}

TEST(UnpackDocument, ThreePasswordsAtMost) {
    const std::vector<uint8_t> text = test::Text(2000);
    const PackedDocument packed = Pack(text, "right");
    struct Case {
        std::vector<std::string> answers;
        int32_t result;
        std::vector<int> attempts;
    };
    // In the second case the right password stands fourth and is never asked for: three wrong
    // answers end in -10. An attempt at which the source gives up is still recorded, hence {1, 2}
    // for a single answer.
    const Case cases[] = {{{"wrong", "longer wrong one", "right"}, 1, {1, 2, 3}},
                          {{"wrong", "wrong", "wrong", "right"}, -10, {1, 2, 3}},
                          {{"wrong"}, -7, {1, 2}}, /* the source gives up at the second prompt */
                          {{}, -7, {1}}};
    for (const Case &c : cases) {
        Passwords passwords{c.answers, {}};
        UnpackedDocument out;
        EXPECT_EQ(UnpackDocument(packed.payload, passwords.Source(), nullptr, &out), c.result);
        EXPECT_EQ(passwords.attempts, c.attempts);
        if (c.result == 1) {
            EXPECT_EQ(out.bytes, text);
        } else {
            EXPECT_TRUE(out.bytes.empty()); /* nothing handed out to be written */
            EXPECT_TRUE(out.fileName.empty());
        }
    }
    // Without a source, an encrypted payload ends like one whose source gave up.
    UnpackedDocument out;
    EXPECT_EQ(UnpackDocument(packed.payload, nullptr, nullptr, &out), -7);
}

TEST(UnpackDocument, EveryPasswordCopyIsWiped) {
    const std::string wrong = "Wr0ng#H0rse!", right = "R1ght~Stap1e?";
    const std::vector<uint8_t> text = test::Text(500);
    Passwords passwords{{wrong, right}, {}};
    PackedDocument packed;
    UnpackedDocument out;
    test::WipeWatch watch({wrong, right});
    packed = Pack(text, right.c_str()); /* packing makes no copy of its own */
    ASSERT_EQ(UnpackDocument(packed.payload, passwords.Source(), nullptr, &out), 1);
    EXPECT_EQ(out.bytes, text);
    // The wrong password and the right one are each stored once, so both addresses must be
    // checked, not just the one that opened the document.
    ASSERT_EQ(passwords.stored.size(), 2u);
    for (size_t k = 0; k < 2; ++k)
        EXPECT_TRUE(watch.Covered(passwords.stored[k], passwords.answers[k].size())) << "attempt " << k + 1;
    EXPECT_EQ(watch.Leaks(), 0u);
}

TEST(UnpackDocument, DamagedOrInconsistentPayloads) {
    const std::vector<uint8_t> text = test::Text(3000);
    const PackedDocument packed = Pack(text, nullptr);
    ASSERT_TRUE(packed.compressed);
    std::vector<uint8_t> damaged = packed.payload;
    damaged[100] ^= 0x40;
    std::vector<uint8_t> badFlag = packed.payload;
    // Trailer offset 12 holds the encrypted flag and offset 14 the compressed flag; 2 is neither
    // off nor on.
    badFlag[badFlag.size() - kTrailerBytes + 12] = 2;
    std::vector<uint8_t> notABlock = Pack(test::Random(500), nullptr).payload;
    notABlock[notABlock.size() - kTrailerBytes + 14] = 1; /* says compressed, is not */
    // Three zero bytes of body and a trailer that is zero but for the compressed flag and a
    // one-letter name, so the flag is what the body contradicts.
    std::vector<uint8_t> tinyBlock(3 + kTrailerBytes, 0);
    tinyBlock[3 + 14] = 1;
    tinyBlock[3 + 16] = 'x';
    // With no body the trailer starts at index 0, and its offsets serve as indexes directly.
    std::vector<uint8_t> encryptedEmpty(kTrailerBytes, 0);
    encryptedEmpty[12] = 1;
    encryptedEmpty[16] = 'x';
    // The results tell the faults apart: a compressed body that is damaged gives -6, while a body
    // that was never compressed gives 2. That 2 is positive but no success, since no bytes are
    // handed out. The 79 bytes are one short of a trailer.
    const struct {
        const char *what;
        std::vector<uint8_t> payload;
        int32_t result;
    } cases[] = {{"damaged stream", damaged, -6},
                 {"invalid flag", badFlag, -4},
                 {"too short for a trailer", std::vector<uint8_t>(79, 1), -4},
                 {"compressed flag on a plain body", notABlock, 2},
                 {"compressed flag on three bytes", tinyBlock, 2},
                 {"encrypted empty body", encryptedEmpty, -5}};
    for (const auto &c : cases) {
        Passwords passwords{{"pw"}, {}};
        UnpackedDocument out;
        EXPECT_EQ(UnpackDocument(c.payload, passwords.Source(), nullptr, &out), c.result) << c.what;
        EXPECT_TRUE(out.bytes.empty()) << c.what;
    }
}

} // namespace
} // namespace dw
