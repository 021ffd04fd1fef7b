/*
 * Encrypts or decrypts a buffer in place under a password, with a check value over the plaintext.
 * Both directions start a cipher context, pass the data through RunChunks and then ask DWRESULT
 * for the check value; they differ in the step function and the event number reported. The context
 * lives in a ScopedCipher for the length of one call, so nothing of the key is carried over to the
 * next.
 */
#include "dotweave/payload.h"
#include "payload/block.h"
#include "payload/wipe.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>

namespace dw {
namespace {

/* A started cipher context that is wiped whatever way the call ends. */
struct ScopedCipher {
    DwCipherContext context;
    // Runs on the early returns too, after a failed start or a cancel.
    ~ScopedCipher() { WipeSecret(&context, sizeof context); }
};

using CipherStep = int32_t (*)(uint8_t *, uint32_t, DwCipherContext *);

/* Runs the cipher over data in at most 25 chunks of (length + 24) / 25 bytes, reporting
 * event after each. 1, or -7 when progress answers other than 1. */
int32_t RunChunks(uint8_t *data, uint32_t length, DwCipherContext *context, CipherStep step, int32_t event,
                  ProgressCallback progress) {
    // Rounded up, so 25 chunks always suffice: 100 bytes go in 25 chunks of 4, 101 bytes in 20
    // chunks of 5 and one of 1. The sum is made in 64 bits because a length near the top of the
    // range would wrap.
    const uint32_t chunk = uint32_t((uint64_t(length) + 24) / 25);
    for (uint32_t offset = 0; offset < length;) {
        uint32_t n = std::min(chunk, length - offset);
        // The step refuses only a null buffer or a context not started, and both callers have
        // ruled these out.
        step(data + offset, n, context);
        offset += n;
        // A cancel leaves the chunks up to offset already transformed and the rest as it was, so
        // the buffer is then of no use to the caller.
        if (progress && progress(event, Percent(offset, length), 0) != 1) return DW_ERR_CANCELLED;
    }
    return DW_OK;
}

} // namespace
} // namespace dw

extern "C" DW_API int32_t EncryptData(uint8_t *data, uint32_t length, const char *password,
                                      uint8_t checkValue[DW_CHECK_VALUE_BYTES], ProgressCallback progress) {
    using namespace dw;
    if (!data || length == 0 || !password || !checkValue) return DW_ERR_BAD_REQUEST;
    ScopedCipher cipher;
    int32_t result = DWSTART(password, DW_CIPHER_VARIANT, &cipher.context);
    if (result != DW_OK) return result;
    result = RunChunks(data, length, &cipher.context, DWENCRYPT, 101, progress);
    if (result != DW_OK) return result;
    // The result lies inside the context, which is wiped on return, so it must be copied out here.
    std::memcpy(checkValue, DWRESULT(&cipher.context), DW_CHECK_VALUE_BYTES);
    return DW_OK;
}

// The check value can be compared only after all the data is decrypted, so with a wrong password
// the buffer has already been overwritten when DW_ERR_CHECK_VALUE is returned.
extern "C" DW_API int32_t DecryptData(uint8_t *data, uint32_t length, const char *password,
                                      const uint8_t expectedCheck[DW_CHECK_VALUE_BYTES], ProgressCallback progress) {
    using namespace dw;
    if (length == 0 || !data || !password) return DW_ERR_BAD_REQUEST;
    ScopedCipher cipher;
    int32_t result = DWSTART(password, DW_CIPHER_VARIANT, &cipher.context);
    if (result != DW_OK) return result;
    result = RunChunks(data, length, &cipher.context, DWDECRYPT, 111, progress);
    // A null expectedCheck asks for decryption without the comparison.
    if (result != DW_OK || !expectedCheck) return result;
    const uint8_t *check = DWRESULT(&cipher.context);
    // sodium_memcmp takes the same time wherever the first difference lies.
    return sodium_memcmp(check, expectedCheck, DW_CHECK_VALUE_BYTES) == 0 ? DW_OK : DW_ERR_CHECK_VALUE;
}
