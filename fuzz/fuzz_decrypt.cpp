/* The cipher on any bytes in any chunking. Argon2id takes 64 MiB a call, so the key is made
 * once at start-up and every input continues a copy of that started context. Decrypting in
 * chunks must give the same bytes and check value as in one call, and encrypting the result
 * must give back the input with the same check value. */
#include "dotweave/payload.h"
#include "fuzz/fuzz_input.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

DwCipherContext started;

void Fail(const char *why) {
    std::fprintf(stderr, "fuzz_decrypt: %s\n", why);
    std::abort();
}

/* Runs the cipher over the buffer in the given chunk lengths (the last takes what is left). */
const uint8_t *RunChunks(int32_t (*cipher)(uint8_t *, uint32_t, DwCipherContext *), std::vector<uint8_t> &buffer,
                         const std::vector<uint16_t> &chunks, DwCipherContext *context) {
    *context = started;
    size_t at = 0;
    for (uint16_t chunk : chunks) {
        const size_t n = std::min<size_t>(chunk, buffer.size() - at);
        if (cipher(buffer.data() + at, uint32_t(n), context) != DW_OK) Fail("a started context refused a chunk");
        at += n;
    }
    if (cipher(buffer.data() + at, uint32_t(buffer.size() - at), context) != DW_OK) Fail("a started context refused");
    return DWRESULT(context);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    if (DWSTART("fuzz", DW_CIPHER_VARIANT, &started) != DW_OK) Fail("DWSTART failed");
    return 0;
}

/* Layout: u8 number of chunks (0..7), u16 each chunk's length, then the bytes to decrypt. */
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    dw::fuzz::FuzzInput in(data, size);
    std::vector<uint16_t> chunks(in.Take<uint8_t>() % 8);
    for (uint16_t &chunk : chunks) chunk = in.Take<uint16_t>();
    const std::vector<uint8_t> input(in.Rest(), in.Rest() + in.RestSize());

    DwCipherContext whole, chunked, back;
    std::vector<uint8_t> one = input, many = input;
    const uint8_t *checkOne = RunChunks(DWDECRYPT, one, {}, &whole);
    const uint8_t *checkMany = RunChunks(DWDECRYPT, many, chunks, &chunked);
    if (!checkOne || !checkMany) Fail("no check value from a started context");
    if (one != many) Fail("the chunking changed the bytes");
    if (std::memcmp(checkOne, checkMany, DW_CHECK_VALUE_BYTES) != 0) Fail("the chunking changed the check value");
    const uint8_t *checkBack = RunChunks(DWENCRYPT, many, chunks, &back);
    if (many != input) Fail("encrypting the decryption did not give the input back");
    if (std::memcmp(checkOne, checkBack, DW_CHECK_VALUE_BYTES) != 0) Fail("encrypting gave another check value");
    explicit_bzero(&whole, sizeof whole);
    explicit_bzero(&chunked, sizeof chunked);
    explicit_bzero(&back, sizeof back);
    return 0;
}
