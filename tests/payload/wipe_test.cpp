/* The cipher clears every buffer that held key material before it lets go of it. */
#include "dotweave/payload.h"
#include "tests/payload/corpus.h"
#include "tests/payload/wipe_watch.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace dw {
namespace {

using test::WipeWatch;

constexpr size_t kDerivedKeys = 64; /* the stream key and the hash key from Argon2id */
constexpr size_t kHashState = sizeof(crypto_generichash_state);
constexpr size_t kContext = sizeof(DwCipherContext);

void ExpectAllZero(const WipeWatch &watch) {
    for (const test::Wipe &w : watch.Wipes()) EXPECT_TRUE(w.zero) << w.size << " bytes not cleared";
}

TEST(CipherWipes, EachCallWipesTheKeyMaterialItHeld) {
    DwCipherContext context;
    uint8_t data[100] = {};
    const struct {
        const char *call;
        std::function<bool()> run;
        std::vector<size_t> sizes; /* wipes expected, by size */
    } steps[] = {
        /* the caller's context first (it may hold an earlier key), then the derived keys and
         * the copy of the hash state */
        {"DWSTART",
         [&] { return DWSTART("pw", DW_CIPHER_VARIANT, &context) == DW_OK; },
         {kContext, kDerivedKeys, kHashState}},
        {"DWENCRYPT", [&] { return DWENCRYPT(data, 3, &context) == DW_OK; }, {kHashState}},
        /* from offset 3, inside a keystream block: the padded block too */
        {"DWENCRYPT within a block", [&] { return DWENCRYPT(data + 3, 90, &context) == DW_OK; }, {kHashState, 64}},
        {"DWDECRYPT within a block", [&] { return DWDECRYPT(data + 93, 7, &context) == DW_OK; }, {kHashState, 64}},
        /* the finished copy of the hash state and the whole hash */
        {"DWRESULT", [&] { return DWRESULT(&context) != nullptr; }, {kHashState, 32}}};
    for (const auto &step : steps) {
        WipeWatch watch;
        ASSERT_TRUE(step.run()) << step.call;
        std::vector<size_t> seen;
        for (const test::Wipe &w : watch.Wipes()) seen.push_back(w.size);
        for (size_t size : step.sizes) {
            auto at = std::find(seen.begin(), seen.end(), size);
            EXPECT_NE(at, seen.end()) << step.call << ": no wipe of " << size << " bytes";
            if (at != seen.end()) seen.erase(at);
        }
        ExpectAllZero(watch);
        if (step.sizes[0] == kContext) {
            EXPECT_TRUE(watch.Covered(&context, sizeof context)) << step.call;
        }
    }
    sodium_memzero(&context, sizeof context);
}

TEST(CipherWipes, EncryptAndDecryptWipeTheirContextOnEveryPath) {
    /* 1600 bytes go in 25 chunks of 64: every chunk starts a keystream block, so the only
     * wipe of 64 bytes is the derived keys */
    const std::vector<uint8_t> plain = test::Text(1600);
    std::vector<uint8_t> cipher = plain;
    uint8_t check[DW_CHECK_VALUE_BYTES];
    ASSERT_EQ(EncryptData(cipher.data(), 1600, "pw", check, nullptr), DW_OK);
    const ProgressCallback cancel = [](int32_t, int32_t, intptr_t) { return int32_t{0}; };
    const struct {
        const char *what;
        const std::vector<uint8_t> &input;
        std::function<int32_t(uint8_t *)> run;
        int32_t result;
    } cases[] = {{"encrypt", plain, [&](uint8_t *d) { return EncryptData(d, 1600, "pw", check, nullptr); }, DW_OK},
                 {"encrypt cancelled", plain, [&](uint8_t *d) { return EncryptData(d, 1600, "pw", check, cancel); },
                  DW_ERR_CANCELLED},
                 {"decrypt", cipher, [&](uint8_t *d) { return DecryptData(d, 1600, "pw", check, nullptr); }, DW_OK},
                 {"decrypt, wrong password", cipher,
                  [&](uint8_t *d) { return DecryptData(d, 1600, "wp", check, nullptr); }, DW_ERR_CHECK_VALUE}};
    for (const auto &c : cases) {
        std::vector<uint8_t> data = c.input;
        WipeWatch watch;
        EXPECT_EQ(c.run(data.data()), c.result) << c.what;
        ASSERT_FALSE(watch.Wipes().empty()) << c.what;
        /* the last thing the call does is wipe its context, which its start cleared too */
        const test::Wipe &last = watch.Wipes().back();
        EXPECT_EQ(last.size, kContext) << c.what;
        EXPECT_EQ(std::count_if(watch.Wipes().begin(), watch.Wipes().end(),
                                [&](const test::Wipe &w) { return w.at == last.at && w.size == kContext; }),
                  2)
            << c.what;
        EXPECT_EQ(watch.CountOfSize(kDerivedKeys), 1u) << c.what;
        ExpectAllZero(watch);
    }
}

} // namespace
} // namespace dw
