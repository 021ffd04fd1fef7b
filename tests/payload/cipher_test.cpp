/*
 * Checks the password cipher on two levels: EncryptData and DecryptData, which change a whole
 * buffer in place, and the DWSTART, DWENCRYPT, DWDECRYPT and DWRESULT calls, which carry a context
 * from piece to piece. Expected bytes are computed separately with libsodium, since a round trip
 * alone would not notice a mistake made alike in both directions. A context has to be started
 * before data goes through it, and its check value is read after the last piece. Because the
 * buffers are overwritten, the tests keep copies of the plain or encrypted bytes to compare with
 * and to start again from.
 */
#include "dotweave/payload.h"
#include "tests/payload/corpus.h"
#include "tests/payload/progress_log.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <array>
#include <cstring>
#include <vector>

namespace dw {
namespace {

using test::ProgressLog;
using Check = std::array<uint8_t, 12>;

/* The documented construction, rebuilt from libsodium's primitives: Argon2id (2 passes,
 * 64 MiB) with the salt BLAKE2b-128 of the label gives a 64-byte key; its first half keys
 * XChaCha20 (zero nonce), its second half a BLAKE2b-256 whose first 12 bytes are the check. */
std::vector<uint8_t> ReferenceEncrypt(std::vector<uint8_t> data, const char *password, Check *check) {
    // Must come before the other libsodium calls. It returns 1 when the library is already
    // initialised, so only a negative value is a failure.
    EXPECT_GE(sodium_init(), 0);
    const char label[] = "Dotweave password cipher, variant 68";
    unsigned char salt[16], keys[64], nonce[24] = {}, hash[32];
    // sizeof label - 1 leaves out the terminating zero, which is not part of the hashed label. The
    // null key of length 0 makes this a plain, unkeyed hash.
    crypto_generichash(salt, 16, reinterpret_cast<const unsigned char *>(label), sizeof label - 1, nullptr, 0);
    EXPECT_EQ(crypto_pwhash(keys, 64, password, std::strlen(password), salt, 2, size_t{64} << 20,
                            crypto_pwhash_ALG_ARGON2ID13),
              0);
    // The check value covers the plain bytes, so it has to be taken before the next call encrypts
    // them in place.
    crypto_generichash(hash, 32, data.data(), data.size(), keys + 32, 32);
    std::memcpy(check->data(), hash, 12);
    crypto_stream_xchacha20_xor(data.data(), data.data(), data.size(), nonce, keys);
    return data;
}

TEST(EncryptData, MatchesTheDocumentedConstruction) {
    const std::vector<uint8_t> plain = test::Text(1000);
    Check expectedCheck{};
    const std::vector<uint8_t> expected = ReferenceEncrypt(plain, "correct horse", &expectedCheck);
    std::vector<uint8_t> data = plain;
    Check check{};
    ASSERT_EQ(EncryptData(data.data(), 1000, "correct horse", check.data(), nullptr), DW_OK);
    EXPECT_EQ(data, expected);
    EXPECT_EQ(check, expectedCheck);
}

TEST(EncryptData, RoundTripAndWrongPasswords) {
    const std::vector<uint8_t> plain = test::Binary(3000);
    std::vector<uint8_t> data = plain;
    Check check{};
    ASSERT_EQ(EncryptData(data.data(), 3000, "secret", check.data(), nullptr), DW_OK);
    // Kept because each decryption below overwrites `data`.
    const std::vector<uint8_t> cipher = data;
    EXPECT_NE(cipher, plain);

    EXPECT_EQ(DecryptData(data.data(), 3000, "secret", check.data(), nullptr), DW_OK);
    EXPECT_EQ(data, plain);

    // Near misses of the right password: another case, a trailing blank, nothing at all and the
    // password doubled.
    for (const char *wrong : {"Secret", "secret ", "", "secretsecret"}) {
        data = cipher;
        EXPECT_EQ(DecryptData(data.data(), 3000, wrong, check.data(), nullptr), DW_ERR_CHECK_VALUE) << wrong;
        // Without a check value a wrong password cannot be noticed: the call succeeds and leaves
        // bytes that are not the plain text.
        data = cipher;
        EXPECT_EQ(DecryptData(data.data(), 3000, wrong, nullptr, nullptr), DW_OK) << wrong; /* nothing to compare */
        EXPECT_NE(data, plain);
    }

    data = cipher;
    // In a stream cipher one flipped bit changes just that bit of the plain text, so only the
    // check value can show the damage.
    data[1500] ^= 1;
    EXPECT_EQ(DecryptData(data.data(), 3000, "secret", check.data(), nullptr), DW_ERR_CHECK_VALUE);
}

TEST(EncryptData, SamePasswordGivesSameKeystream) {
    std::vector<uint8_t> a = test::Text(64), b = a, c = a;
    Check ca{}, cb{}, cc{};
    ASSERT_EQ(EncryptData(a.data(), 64, "pw", ca.data(), nullptr), DW_OK);
    ASSERT_EQ(EncryptData(b.data(), 64, "pw", cb.data(), nullptr), DW_OK);
    // A password one character longer must change both the bytes and the check value.
    ASSERT_EQ(EncryptData(c.data(), 64, "pw2", cc.data(), nullptr), DW_OK);
    EXPECT_EQ(a, b); /* no salt, no nonce: the format has no room for them */
    EXPECT_EQ(ca, cb);
    EXPECT_NE(a, c);
    EXPECT_NE(ca, cc);
}

TEST(EncryptData, BadArguments) {
    uint8_t data[4] = {1, 2, 3, 4};
    Check check{};
    EXPECT_EQ(EncryptData(nullptr, 4, "pw", check.data(), nullptr), DW_ERR_BAD_REQUEST);
    EXPECT_EQ(EncryptData(data, 0, "pw", check.data(), nullptr), DW_ERR_BAD_REQUEST);
    EXPECT_EQ(EncryptData(data, 4, nullptr, check.data(), nullptr), DW_ERR_BAD_REQUEST);
    // Encrypting needs somewhere to store the check value, so null is refused here, while
    // decrypting accepts null and skips the comparison.
    EXPECT_EQ(EncryptData(data, 4, "pw", nullptr, nullptr), DW_ERR_BAD_REQUEST);
    EXPECT_EQ(DecryptData(data, 0, "pw", check.data(), nullptr), DW_ERR_BAD_REQUEST);
    EXPECT_EQ(DecryptData(nullptr, 4, "pw", check.data(), nullptr), DW_ERR_BAD_REQUEST);
    EXPECT_EQ(DecryptData(data, 4, nullptr, check.data(), nullptr), DW_ERR_BAD_REQUEST);
    const uint8_t untouched[4] = {1, 2, 3, 4};
    // None of the refused calls may have changed the buffer.
    EXPECT_EQ(std::memcmp(data, untouched, 4), 0);
}

/* Chunks of (length + 24) / 25 bytes, the last one shortened; progress after each chunk. */
TEST(EncryptData, ChunkCountsAndProgressValues) {
    struct Case {
        uint32_t length, chunks, chunkBytes;
    };
    // Lengths around the points where the chunk grows: 26 gives (26 + 24) / 25 = 2 bytes and 13
    // chunks; 101 gives 5 bytes, so 20 full chunks and one of a single byte.
    const Case cases[] = {{1, 1, 1}, {10, 10, 1}, {26, 13, 2}, {51, 17, 3}, {100, 25, 4}, {101, 21, 5}};
    for (const Case &c : cases) {
        std::vector<int32_t> expected;
        for (uint32_t done = 0; done < c.length;) {
            // The minimum shortens the last chunk: with 101 bytes, 100 is followed by 101 and not
            // 105. Percentages are rounded down, so 2 of 26 bytes report 7.
            done = std::min(done + c.chunkBytes, c.length);
            expected.push_back(int32_t(done * 100 / c.length));
        }
        ASSERT_EQ(expected.size(), c.chunks);
        const std::vector<uint8_t> plain = test::Text(c.length);
        std::vector<uint8_t> data = plain;
        Check check{};
        {
            ProgressLog log;
            ASSERT_EQ(EncryptData(data.data(), c.length, "pw", check.data(), ProgressLog::Callback), DW_OK);
            EXPECT_EQ(log.values, expected) << c.length;
            // Encrypting reports event 101 for each chunk, decrypting 111.
            EXPECT_EQ(log.events, std::vector<int32_t>(c.chunks, 101)) << c.length;
        }
        {
            // A new log in its own block, made after the encrypting one is gone, so the values of
            // the two runs do not mix.
            ProgressLog log;
            ASSERT_EQ(DecryptData(data.data(), c.length, "pw", check.data(), ProgressLog::Callback), DW_OK);
            EXPECT_EQ(log.values, expected) << c.length;
            EXPECT_EQ(log.events, std::vector<int32_t>(c.chunks, 111)) << c.length;
            EXPECT_EQ(data, plain);
        }
    }
    // Written out by hand as a check on the formula above: 5 × 100 / 101 is 4 and 25 × 100 / 101
    // is 24, both rounded down.
    std::vector<int32_t> values101 = {4, 9, 14, 19, 24}; /* 5, 10, 15, 20, 25 of 101 bytes */
    std::vector<uint8_t> data(101, 0);
    Check check{};
    ProgressLog log;
    ASSERT_EQ(EncryptData(data.data(), 101, "pw", check.data(), ProgressLog::Callback), DW_OK);
    EXPECT_EQ(std::vector<int32_t>(log.values.begin(), log.values.begin() + 5), values101);
    EXPECT_EQ(log.values.back(), 100);
}

TEST(EncryptData, CancelStopsAtOnceAndStoresNoCheckValue) {
    const std::vector<uint8_t> plain = test::Text(100);
    std::vector<uint8_t> data = plain;
    Check check, untouched;
    // Filled with a known pattern, so that anything stored by the cancelled run would show.
    check.fill(0xAA);
    untouched.fill(0xAA);
    ProgressLog log;
    log.refuseAt = 2; /* after the third 4-byte chunk */
    ASSERT_EQ(EncryptData(data.data(), 100, "pw", check.data(), ProgressLog::Callback), DW_ERR_CANCELLED);
    EXPECT_EQ(log.events.size(), 3u);
    EXPECT_EQ(check, untouched);
    // Three chunks of 4 bytes were done before the refusal took effect, so the first 12 bytes are
    // changed and the other 88 are still plain. A cancelled call does not restore the buffer.
    EXPECT_FALSE(std::equal(plain.begin(), plain.begin() + 12, data.begin()));
    EXPECT_TRUE(std::equal(plain.begin() + 12, plain.end(), data.begin() + 12));

    // The log is used again for decrypting, now refusing at the first call and with the answer 2,
    // which must cancel too.
    log.events.clear();
    log.refuseAt = 0;
    log.refusal = 2;
    EXPECT_EQ(DecryptData(data.data(), 100, "pw", nullptr, ProgressLog::Callback), DW_ERR_CANCELLED);
    EXPECT_EQ(log.events, std::vector<int32_t>{111});
}

/* The keystream is addressed by byte offset: any split into DWENCRYPT calls, and any other
 * split into DWDECRYPT calls, gives the same bytes and the same check value. */
TEST(CipherFunctions, AnyChunkingGivesTheSameResult) {
    const std::vector<uint8_t> plain = test::Random(1000);
    DwCipherContext whole;
    ASSERT_EQ(DWSTART("pw", DW_CIPHER_VARIANT, &whole), DW_OK);
    std::vector<uint8_t> reference = plain;
    // One call over all 1000 bytes sets the result that each split has to match.
    ASSERT_EQ(DWENCRYPT(reference.data(), 1000, &whole), DW_OK);
    Check referenceCheck;
    std::memcpy(referenceCheck.data(), DWRESULT(&whole), 12);

    // Each list adds up to 1000. The pieces fall on and beside the cipher's 64-byte block
    // boundaries, and the 0 checks that an empty piece does not move the position.
    const std::vector<std::vector<uint32_t>> splits = {{1, 63, 64, 65, 807}, {7, 0, 993}, {64, 64, 872}, {999, 1}};
    DwCipherContext context;
    ASSERT_EQ(DWSTART("pw", DW_CIPHER_VARIANT, &context), DW_OK);
    const DwCipherContext started = context; /* the key derivation is the slow part: start once */
    for (size_t s = 0; s < splits.size(); ++s) {
        std::vector<uint8_t> data = plain;
        // Assigning the saved context goes back to offset 0 with the same key, so a plain copy
        // must carry the whole state.
        context = started;
        uint32_t at = 0;
        for (uint32_t n : splits[s]) {
            ASSERT_EQ(DWENCRYPT(data.data() + at, n, &context), DW_OK);
            at += n;
        }
        ASSERT_EQ(at, 1000u);
        EXPECT_EQ(data, reference) << "split " << s;
        EXPECT_EQ(std::memcmp(DWRESULT(&context), referenceCheck.data(), 12), 0) << "split " << s;

        // Decrypts with the next list, the last one wrapping round to the first, so the two
        // directions never use the same split.
        const std::vector<uint32_t> &other = splits[(s + 1) % splits.size()];
        // Decrypting needs the keystream from its start again; going on with the used context
        // would continue at offset 1000.
        context = started;
        at = 0;
        for (uint32_t n : other) {
            ASSERT_EQ(DWDECRYPT(data.data() + at, n, &context), DW_OK);
            at += n;
        }
        EXPECT_EQ(data, plain) << "split " << s;
        // Both directions hash the plain bytes, so decrypting ends with the same check value as
        // encrypting.
        EXPECT_EQ(std::memcmp(DWRESULT(&context), referenceCheck.data(), 12), 0) << "split " << s;
    }
    explicit_bzero(&context, sizeof context);
    explicit_bzero(&whole, sizeof whole);
}

TEST(CipherFunctions, RefuseWhatIsNotStarted) {
    DwCipherContext context;
    // Filled with non-zero bytes, so the 0 expected in `started` must come from DWSTART.
    std::memset(&context, 0x5A, sizeof context);
    EXPECT_EQ(DWSTART("pw", 67, &context), DW_ERR_BAD_REQUEST);
    EXPECT_EQ(context.started, 0u); /* zeroed even when refused */
    EXPECT_EQ(DWSTART(nullptr, DW_CIPHER_VARIANT, &context), DW_ERR_BAD_REQUEST);
    EXPECT_EQ(DWSTART("pw", DW_CIPHER_VARIANT, nullptr), DW_ERR_BAD_REQUEST);
    uint8_t byte = 7;
    // The context is still not started after the refusals above, so both directions refuse it, no
    // result is given and the byte keeps its value.
    EXPECT_EQ(DWENCRYPT(&byte, 1, &context), DW_ERR_BAD_REQUEST);
    EXPECT_EQ(DWDECRYPT(&byte, 1, &context), DW_ERR_BAD_REQUEST);
    EXPECT_EQ(DWRESULT(&context), nullptr);
    EXPECT_EQ(byte, 7);
}

} // namespace
} // namespace dw
