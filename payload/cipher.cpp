/* The password cipher. The key comes from Argon2id over the password with a fixed salt, since
 * the symbol has no room for one: the same password always gives the same keystream. The
 * stream is XChaCha20 addressed by byte offset, so any chunking gives the same bytes; the
 * check value is the first 12 bytes of a BLAKE2b of the plaintext under a second key. */
#include "dotweave/payload.h"
#include "payload/wipe.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>

namespace dw {
namespace {

/* Argon2id cost, fixed forever: a printed symbol cannot say which cost made it. These are
 * libsodium's "interactive" limits: 2 passes over 64 MiB. */
constexpr unsigned long long kOpsLimit = 2;
constexpr size_t kMemLimit = size_t{64} << 20;

/* The salt is the first 16 bytes of BLAKE2b over this text. */
constexpr char kSaltLabel[] = "Dotweave password cipher, variant 68";

constexpr size_t kKeyBytes = 32;
constexpr size_t kHashBytes = 32; /* the check value is its first 12 bytes */

static_assert(sizeof(crypto_generichash_state) <= sizeof(DwCipherContext::hashState));
static_assert(alignof(crypto_generichash_state) <= 64);
static_assert(crypto_pwhash_SALTBYTES == 16);

/* XORs the keystream from byte offset on over count bytes. */
void XorKeystream(uint8_t *buffer, uint32_t count, uint64_t offset, const uint8_t *key) {
    constexpr unsigned char kNonce[crypto_stream_xchacha20_NONCEBYTES] = {}; /* one key, one stream */
    uint64_t block = offset / 64;
    uint32_t skip = uint32_t(offset % 64);
    if (skip != 0 && count > 0) {
        uint8_t pad[64] = {};
        uint32_t n = std::min(count, 64 - skip);
        std::memcpy(pad + skip, buffer, n);
        crypto_stream_xchacha20_xor_ic(pad, pad, sizeof pad, kNonce, block, key);
        std::memcpy(buffer, pad + skip, n);
        WipeSecret(pad, sizeof pad);
        buffer += n;
        count -= n;
        ++block;
    }
    if (count > 0) crypto_stream_xchacha20_xor_ic(buffer, buffer, count, kNonce, block, key);
}

/* Folds plaintext into the context's keyed hash. */
void HashPlaintext(DwCipherContext *context, const uint8_t *data, uint32_t count) {
    crypto_generichash_state state;
    std::memcpy(&state, context->hashState, sizeof state);
    crypto_generichash_update(&state, data, count);
    std::memcpy(context->hashState, &state, sizeof state);
    WipeSecret(&state, sizeof state);
}

bool Ready(const uint8_t *buffer, uint32_t count, const DwCipherContext *context) {
    return context && context->started == 1 && (buffer || count == 0);
}

} // namespace
} // namespace dw

extern "C" DW_API int32_t DWSTART(const char *password, int32_t variant, DwCipherContext *context) {
    using namespace dw;
    if (!context) return DW_ERR_BAD_REQUEST;
    WipeSecret(context, sizeof *context);
    if (!password || variant != DW_CIPHER_VARIANT) return DW_ERR_BAD_REQUEST;
    if (sodium_init() < 0) return DW_ERR_MEMORY;

    unsigned char salt[crypto_pwhash_SALTBYTES];
    crypto_generichash(salt, sizeof salt, reinterpret_cast<const unsigned char *>(kSaltLabel), sizeof kSaltLabel - 1,
                       nullptr, 0);
    unsigned char keys[2 * kKeyBytes]; /* stream key, then hash key */
    if (crypto_pwhash(keys, sizeof keys, password, std::strlen(password), salt, kOpsLimit, kMemLimit,
                      crypto_pwhash_ALG_ARGON2ID13) != 0) {
        WipeSecret(keys, sizeof keys);
        return DW_ERR_MEMORY; /* Argon2id could not get its 64 MiB */
    }
    crypto_generichash_state state;
    crypto_generichash_init(&state, keys + kKeyBytes, kKeyBytes, kHashBytes);
    std::memcpy(context->hashState, &state, sizeof state);
    std::memcpy(context->streamKey, keys, kKeyBytes);
    WipeSecret(&state, sizeof state);
    WipeSecret(keys, sizeof keys);
    context->started = 1;
    return DW_OK;
}

extern "C" DW_API int32_t DWENCRYPT(uint8_t *buffer, uint32_t count, DwCipherContext *context) {
    using namespace dw;
    if (!Ready(buffer, count, context)) return DW_ERR_BAD_REQUEST;
    HashPlaintext(context, buffer, count);
    XorKeystream(buffer, count, context->offset, context->streamKey);
    context->offset += count;
    return DW_OK;
}

extern "C" DW_API int32_t DWDECRYPT(uint8_t *buffer, uint32_t count, DwCipherContext *context) {
    using namespace dw;
    if (!Ready(buffer, count, context)) return DW_ERR_BAD_REQUEST;
    XorKeystream(buffer, count, context->offset, context->streamKey);
    HashPlaintext(context, buffer, count);
    context->offset += count;
    return DW_OK;
}

/* Finishes a copy of the hash, so the context can go on and be asked again. */
extern "C" DW_API const uint8_t *DWRESULT(DwCipherContext *context) {
    using namespace dw;
    if (!context || context->started != 1) return nullptr;
    crypto_generichash_state state;
    std::memcpy(&state, context->hashState, sizeof state);
    unsigned char hash[kHashBytes];
    crypto_generichash_final(&state, hash, sizeof hash);
    std::memcpy(context->checkValue, hash, DW_CHECK_VALUE_BYTES);
    WipeSecret(&state, sizeof state);
    WipeSecret(hash, sizeof hash);
    return context->checkValue;
}
