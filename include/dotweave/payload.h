/* Payload packing shared by the writer (libdwwr32n) and the reader (libdwrd32n):
 * compression into a CompressedBlock, password encryption with a 12-byte check value,
 * and their inverses. */
#ifndef DOTWEAVE_PAYLOAD_H
#define DOTWEAVE_PAYLOAD_H

#include "dotweave/dotweave.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A CompressedBlock: magic (bytes 0C 3B FA 45), uncompressed length (u32, 1..327680),
 * then a zlib stream (deflate, 4096-byte window, with its Adler-32 trailer). */
#define DW_BLOCK_MAGIC 0x45FA3B0Cu
#define DW_BLOCK_HEADER_BYTES 8u

/* Size of the check value that EncryptData hands back and DecryptData compares. */
#define DW_CHECK_VALUE_BYTES 12u

/* The constant that starts the cipher; DWSTART accepts no other. */
#define DW_CIPHER_VARIANT 68

/* The cipher state between DWSTART and DWRESULT, owned by the caller. It holds key
 * material: clear it (explicit_bzero) when done. Its size is ours, not a fixed 148. */
typedef struct DwCipherContext {
    uint8_t hashState[384] __attribute__((aligned(64))); /* keyed BLAKE2b of the plaintext */
    uint8_t streamKey[32];                               /* XChaCha20 key */
    uint64_t offset;                                     /* bytes processed since DWSTART */
    uint8_t checkValue[DW_CHECK_VALUE_BYTES];            /* filled by DWRESULT */
    uint32_t started;                                    /* 1 after a successful DWSTART */
} DwCipherContext;

/* Compresses length bytes in place into a CompressedBlock; *blockLength gets its size.
 * 1 block written; 0 no gain (buffer unchanged); -1 memory; -5 bad argument;
 * -7 cancelled (event 100); -24 longer than 327680. mode is accepted and not examined. */
DW_API int32_t CompressData(uint8_t *buffer, uint32_t length, uint32_t mode, uint32_t *blockLength,
                            ProgressCallback progress);

/* Encrypts length bytes in place and stores the 12-byte check value of the plaintext.
 * 1 done; -1 key derivation failed; -5 bad argument; -7 cancelled (event 101). */
DW_API int32_t EncryptData(uint8_t *data, uint32_t length, const char *password,
                           uint8_t checkValue[DW_CHECK_VALUE_BYTES], ProgressCallback progress);

/* The cipher, for callers that drive it chunk by chunk. Any chunking gives the same bytes.
 * DWSTART: 1 ready; -5 no password, no context or variant not 68; -1 key derivation failed. */
DW_API int32_t DWSTART(const char *password, int32_t variant, DwCipherContext *context);
/* Encrypt or decrypt count bytes in place, continuing the context: 1, or -5 when not started. */
DW_API int32_t DWENCRYPT(uint8_t *buffer, uint32_t count, DwCipherContext *context);
DW_API int32_t DWDECRYPT(uint8_t *buffer, uint32_t count, DwCipherContext *context);
/* The 12-byte check value of all plaintext processed since DWSTART (inside the context),
 * or null when the context was not started. */
DW_API const uint8_t *DWRESULT(DwCipherContext *context);

/* When block starts with the magic and holds a length of 1..327680: *size = that length + 8,
 * the room to give each area of DecompressData, result 1. No magic: 2. Other length: -6. */
DW_API int32_t GetDecompressedSize(const uint8_t *block, uint32_t *size);

/* Expands a CompressedBlock of blockLength bytes into output and over the start of block;
 * both must hold the size GetDecompressedSize gave. *uncompressedLength gets the length.
 * 1 done; 2 not a block (8 bytes or fewer, or no magic); -1 no output area or memory;
 * -5 no block or no length pointer; -6 damaged or lying block; -7 cancelled (event 110). */
DW_API int32_t DecompressData(uint8_t *block, uint8_t *output, uint32_t blockLength, uint32_t *uncompressedLength,
                              ProgressCallback progress);

/* Decrypts length bytes in place; with an expected check value, compares it.
 * 1 done (and matching); -1 key derivation failed; -5 bad argument;
 * -7 cancelled (event 111); -10 check value differs: wrong password or altered data. */
DW_API int32_t DecryptData(uint8_t *data, uint32_t length, const char *password,
                           const uint8_t expectedCheck[DW_CHECK_VALUE_BYTES], ProgressCallback progress);

#ifdef __cplusplus
}
#endif

#endif
