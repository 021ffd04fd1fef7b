/*
 * XORs a buffer in place with a repeating ten-byte key.
 */
#include "symbol/scramble.h"

namespace dw {

void Scramble(uint8_t *data, size_t length) {
    for (size_t i = 0; i < length; ++i) data[i] ^= static_cast<uint8_t>(kScrambleKey[i % 10]);
}

} // namespace dw
