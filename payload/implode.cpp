/*
 * Compresses and expands zlib streams between two caller callbacks. The caller's work area is
 * split into an input part with the output part right behind it. Both directions run the same
 * loop: refill the input once zlib has used it up, run zlib, and pass the output on when its part
 * is full or the stream ends. A result of 0 can come after earlier pieces have already gone to the
 * write function.
 */
#include "payload/implode.h"

#include <zlib.h>

namespace dw {
namespace {

/* Level 9 with zlib's largest window and hash: deflate's best setting. */
constexpr int kLevel = 9;
constexpr int kWindowBits = 15;
constexpr int kMemLevel = 9;

constexpr uint32_t kImplodeInBytes = 16384;
constexpr uint32_t kImplodeOutBytes = 16384;
// 16384 + 16384 = 32768 bytes, within the 36312 the caller provides; enlarging either buffer must
// keep this true.
static_assert(kImplodeInBytes + kImplodeOutBytes <= kImplodeWorkBytes);

constexpr uint32_t kExplodeInBytes = 4096;
constexpr uint32_t kExplodeOutBytes = 8192;
static_assert(kExplodeInBytes + kExplodeOutBytes <= kExplodeWorkBytes);

/* Hands the filled part of the output buffer to the write function and empties it. */
void Flush(z_stream &zs, WriteFunction write, uint8_t *out, uint32_t outBytes, void *user) {
    // avail_out counts the free bytes, so with 16384 in all and 16000 free, 384 are written.
    uint32_t count = outBytes - zs.avail_out;
    if (count > 0) write(out, &count, user);
    zs.next_out = out;
    zs.avail_out = outBytes;
}

} // namespace

uint32_t Implode(ReadFunction read, WriteFunction write, uint8_t *workArea, void *user, const uint32_t *mode,
                 const uint32_t *dictionarySize) {
    (void)mode; /* deflate adapts to text and binary data by itself */
    if (!read || !write || !workArea || !dictionarySize || *dictionarySize != kDictionaryBytes) return 0;
    uint8_t *in = workArea;
    uint8_t *out = workArea + kImplodeInBytes;

    z_stream zs{};
    if (deflateInit2(&zs, kLevel, Z_DEFLATED, kWindowBits, kMemLevel, Z_DEFAULT_STRATEGY) != Z_OK) return 0;
    zs.next_out = out;
    zs.avail_out = kImplodeOutBytes;
    int flush = Z_NO_FLUSH;
    int status = Z_OK;
    while (status == Z_OK) {
        // After read has returned 0, flush stays Z_FINISH and read is not called again; the loop
        // then only drains deflate until Z_STREAM_END.
        if (zs.avail_in == 0 && flush == Z_NO_FLUSH) {
            uint32_t want = kImplodeInBytes;
            uint32_t got = read(in, &want, user);
            // A callback that claims more than it was offered is cut to the buffer size, or zlib
            // would read on into the output part.
            if (got > want) got = want;
            zs.next_in = in;
            zs.avail_in = got;
            if (got == 0) flush = Z_FINISH;
        }
        status = deflate(&zs, flush);
        if (status == Z_BUF_ERROR) status = Z_OK; /* no progress possible until more room or input */
        if (zs.avail_out == 0 || status == Z_STREAM_END) Flush(zs, write, out, kImplodeOutBytes, user);
    }
    deflateEnd(&zs);
    return status == Z_STREAM_END ? 1 : 0;
}

uint32_t Explode(ReadFunction read, WriteFunction write, uint8_t *workArea, uint32_t streamLength, void *user) {
    if (!read || !write || !workArea) return 0;
    uint8_t *in = workArea;
    uint8_t *out = workArea + kExplodeInBytes;

    z_stream zs{};
    if (inflateInit2(&zs, kWindowBits) != Z_OK) return 0;
    zs.next_out = out;
    zs.avail_out = kExplodeOutBytes;
    uint32_t consumed = 0; /* stream bytes handed to inflate so far */
    int status = Z_OK;
    while (status == Z_OK) {
        if (zs.avail_in == 0) {
            uint32_t want = kExplodeInBytes;
            uint32_t got = read(in, &want, user);
            if (got > want) got = want;
            // status is still Z_OK here, so the exact test below fails and the result is 0.
            if (got == 0) break; /* the input ended inside the stream */
            zs.next_in = in;
            zs.avail_in = got;
            consumed += got;
        }
        status = inflate(&zs, Z_NO_FLUSH);
        if (status == Z_BUF_ERROR) status = Z_OK;
        if (zs.avail_out == 0 || status == Z_STREAM_END) Flush(zs, write, out, kExplodeOutBytes, user);
    }
    // avail_in finds extra bytes already read, consumed those never read: if the stream ends at
    // byte 4096 but streamLength is 4100, avail_in is 0 after one full read, yet 4096 != 4100
    // fails.
    bool exact = status == Z_STREAM_END && zs.avail_in == 0 && consumed == streamLength;
    inflateEnd(&zs);
    return exact ? 1 : 0;
}

} // namespace dw
