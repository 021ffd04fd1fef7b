#pragma once
#include <cstddef>
#include <cstdint>

namespace dw {

/* The compressor's calling convention: the read function fills destination with up to *count
 * bytes and returns how many (0 = end of input); the write function takes *count bytes. */
using ReadFunction = uint32_t (*)(uint8_t *destination, uint32_t *count, void *user);
using WriteFunction = void (*)(const uint8_t *source, uint32_t *count, void *user);

inline constexpr size_t kImplodeWorkBytes = 36312;
inline constexpr size_t kExplodeWorkBytes = 12596;
inline constexpr uint32_t kDictionaryBytes = 4096;

/* Reads all input and writes one zlib stream (deflate at level 9, 32 KB window, Adler-32
 * trailer). The work area holds the input and output buffers. mode is not examined; a
 * dictionary size other than 4096 fails. Not 0 on success. */
uint32_t Implode(ReadFunction read, WriteFunction write, uint8_t *workArea, void *user, const uint32_t *mode,
                 const uint32_t *dictionarySize);

/* Expands one zlib stream of streamLength bytes. Fails (0) on a damaged stream, on input
 * that ends before the stream does, and on bytes left behind the stream's end. */
uint32_t Explode(ReadFunction read, WriteFunction write, uint8_t *workArea, uint32_t streamLength, void *user);

} // namespace dw
